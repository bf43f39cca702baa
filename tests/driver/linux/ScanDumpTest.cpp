#include "driver/linux/ScanDump.h"

#include "KernelMessages.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <gtest/gtest.h>

#include <linux/nl80211.h>

namespace {

using driver::kernel::BssStatus;
using driver::kernel::ParseScanEntry;
using driver::kernel::ScanEntry;
using nlbuild::Bss;
using nlbuild::Elements;
using nlbuild::NewBss;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

ScanEntry Parse(const Bss& bss)
{
    const auto entry = ParseScanEntry(nlbuild::ScanAttributes(bss));
    EXPECT_TRUE(entry.has_value());
    return entry.value_or(ScanEntry{});
}

struct ElementCase {
    const char* name;
    std::vector<std::uint8_t> elements;
    std::vector<std::uint8_t> ssid;
    std::array<std::uint8_t, 8> rates;
};

class ScanElementsTest : public testing::TestWithParam<ElementCase> {};

TEST_P(ScanElementsTest, SsidAndRatesComeFromTheElementsThatFit)
{
    Bss bss = NewBss({1, 2, 3, 4, 5, 6}, GetParam().elements);
    const ScanEntry entry = Parse(bss);
    EXPECT_EQ(entry.ssid, GetParam().ssid);
    EXPECT_EQ(entry.rates, GetParam().rates);
}

std::vector<std::uint8_t> CutShort()
{
    auto elements = Elements("cut", {0x82, 0x84, 0x8B, 0x96});
    elements.resize(elements.size() - 2); // the rates element claims 4 bytes and has 2
    return elements;
}

std::vector<std::uint8_t> LongSsid()
{
    std::vector<std::uint8_t> elements{0, 33};
    elements.insert(elements.end(), 33, 'x');
    const auto rates = Elements("", {0x82});
    elements.insert(elements.end(), rates.begin() + 2, rates.end());
    return elements;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanElementsTest,
    testing::Values(
        ElementCase{"Plain",
                    Elements("home", {0x82, 0x84, 0x0B, 0x16}),
                    Bytes("home"),
                    {0x82, 0x84, 0x0B, 0x16, 0, 0, 0, 0}},
        ElementCase{"HiddenZeroLength", Elements("", {0x82}), {}, {0x82, 0, 0, 0, 0, 0, 0, 0}},
        ElementCase{"HiddenZeroBytes", Elements(std::string(5, '\0'), {0x82}), {}, {0x82, 0, 0, 0, 0, 0, 0, 0}},
        ElementCase{"NoRates", Elements("bare", {}), Bytes("bare"), {}},
        ElementCase{"ExtendedRatesFillTheRecord",
                    Elements("g", {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48}),
                    Bytes("g"),
                    {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24}},
        ElementCase{"ExtendedRatesAfterAShortList",
                    {1, 2, 0x82, 0x84, 50, 2, 0x30, 0x48},
                    {},
                    {0x82, 0x84, 0x30, 0x48, 0, 0, 0, 0}},
        ElementCase{"CutShortListStopsAtTheCut", CutShort(), Bytes("cut"), {}},
        ElementCase{"SsidOf33BytesIsSkipped", LongSsid(), {}, {0x82, 0, 0, 0, 0, 0, 0, 0}},
        ElementCase{"LoneIdByte", {0, 3, 'a', 'b', 'c', 7}, Bytes("abc"), {}}, ElementCase{"Empty", {}, {}, {}}),
    [](const testing::TestParamInfo<ElementCase>& c) { return c.param.name; });

// ---- Security: the RSN and WPA elements, and the privacy bit ------------------------------------------
constexpr std::uint8_t kPsk = 2;
constexpr std::uint8_t k8021X = 1;
constexpr std::uint8_t kSae = 8;
constexpr std::uint8_t kSaeExtendedKey = 24;
constexpr std::uint8_t kOwe = 18;
constexpr std::uint8_t kFils = 14; // a key management without a name of its own in the record
constexpr std::uint8_t kTold = ndis::BSS_SECURITY_TOLD;

struct SecurityCase {
    const char* name;
    std::vector<std::uint8_t> elements; // after an SSID and a rate
    bool privacy;
    std::uint8_t security;
};

std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> element, std::size_t at, std::uint8_t value)
{
    element.at(at) = value;
    return element;
}

// The element as long as its header says, its header saying `length`.
std::vector<std::uint8_t> CutTo(std::vector<std::uint8_t> element, std::uint8_t length)
{
    element.resize(2 + length);
    element[1] = length;
    return element;
}

// Offsets in an element built by nlbuild: header 2, version 2, group cipher 4, then the pairwise count.
constexpr std::size_t kPairwiseCountAt = 8;
constexpr std::size_t kKeyManagementCountAt = 14;
constexpr std::size_t kWpaPrefix = 4; // the vendor's OUI and type before the version

class ScanSecurityTest : public testing::TestWithParam<SecurityCase> {};

TEST_P(ScanSecurityTest, SecurityComesFromTheElementsThatAreWholeAndThePrivacyBit)
{
    Bss bss = NewBss({1, 2, 3, 4, 5, 6}, nlbuild::Concat({Elements("net", {0x82}), GetParam().elements}));
    bss.capability = GetParam().privacy ? 0x0011 : 0x0001;
    const ScanEntry entry = Parse(bss);
    EXPECT_EQ(static_cast<int>(entry.security), static_cast<int>(GetParam().security));
    EXPECT_EQ(entry.ssid, Bytes("net")); // the elements before a bad one are still read
    std::vector<std::uint8_t> record(ndis::BSSID_RECORD_LENGTH);
    driver::kernel::PutBssidRecord(record, entry);
    EXPECT_EQ(record[ndis::BSS_SECURITY_AT], GetParam().security);
}

using nlbuild::RsnElement;
using nlbuild::WpaElement;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanSecurityTest,
    testing::Values(
        SecurityCase{"Open", {}, false, kTold}, SecurityCase{"Wep", {}, true, kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"WpaPsk", WpaElement({kPsk}), true, kTold | ndis::BSS_SECURITY_WPA1},
        SecurityCase{"WpaEap", WpaElement({k8021X}), true, kTold | ndis::BSS_SECURITY_WPA1 | ndis::BSS_SECURITY_8021X},
        SecurityCase{"Wpa2Psk", RsnElement({kPsk}), true, kTold | ndis::BSS_SECURITY_WPA2},
        SecurityCase{"Wpa2Eap", RsnElement({k8021X}), true, kTold | ndis::BSS_SECURITY_WPA2 | ndis::BSS_SECURITY_8021X},
        SecurityCase{"Wpa3Sae", RsnElement({kSae}), true, kTold | ndis::BSS_SECURITY_WPA3},
        SecurityCase{"Wpa3SaeExtendedKey", RsnElement({kSaeExtendedKey}), true, kTold | ndis::BSS_SECURITY_WPA3},
        SecurityCase{"Wpa2Wpa3Transition", RsnElement({kPsk, kSae}), true,
                     kTold | ndis::BSS_SECURITY_WPA2 | ndis::BSS_SECURITY_WPA3},
        SecurityCase{"WpaAndWpa2", nlbuild::Concat({WpaElement({kPsk}), RsnElement({kPsk})}), true,
                     kTold | ndis::BSS_SECURITY_WPA1 | ndis::BSS_SECURITY_WPA2},
        SecurityCase{"Owe", RsnElement({kOwe}), true, kTold | ndis::BSS_SECURITY_OWE},
        SecurityCase{"UnnamedKeyManagementIsWpa2", RsnElement({kFils}), true, kTold | ndis::BSS_SECURITY_WPA2},
        SecurityCase{"NoKeyManagementIsWpa2", RsnElement({}), true, kTold | ndis::BSS_SECURITY_WPA2},
        SecurityCase{"RsnWithoutPrivacyBit", RsnElement({kPsk}), false, kTold | ndis::BSS_SECURITY_WPA2},
        SecurityCase{"TruncatedRsnIsNotTrusted", CutTo(RsnElement({kPsk}), 16), true, kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"RsnWithoutItsKeyManagementsIsNotTrusted", CutTo(RsnElement({kPsk}), 12), true,
                     kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"PairwiseCountPastTheEnd", WithByte(RsnElement({kPsk}), kPairwiseCountAt, 5), true,
                     kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"KeyManagementCountPastTheEnd", WithByte(RsnElement({kPsk}), kKeyManagementCountAt, 3), true,
                     kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"WpaCountPastTheEnd", WithByte(WpaElement({kPsk}), kWpaPrefix + kKeyManagementCountAt, 2), true,
                     kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"ElementLengthPastTheEnd", WithByte(RsnElement({kPsk}), 1, 40), true,
                     kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"RsnOfAnotherVersion", WithByte(RsnElement({kPsk}), 2, 2), true, kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"WmmIsNoWpaElement", WithByte(WpaElement({kPsk}), 5, 2), true, kTold | ndis::BSS_SECURITY_WEP},
        SecurityCase{"AWholeElementAfterACutOne", nlbuild::Concat({CutTo(RsnElement({kPsk}), 9), WpaElement({kPsk})}),
                     true, kTold | ndis::BSS_SECURITY_WPA1}),
    [](const testing::TestParamInfo<SecurityCase>& c) { return c.param.name; });

TEST(ScanDumpTest, CapabilitySignalAndFrequencyAreRead)
{
    Bss adhoc = NewBss({2, 0, 0, 0, 0, 1}, Elements("lab", {0x82, 0x84, 0x0B, 0x16}));
    adhoc.capability = 0x0012; // IBSS, privacy
    adhoc.signalUnspec = 50;
    adhoc.frequencyMhz = 2412;
    adhoc.beaconInterval = 200;
    adhoc.beaconElements = true;
    const ScanEntry entry = Parse(adhoc);
    EXPECT_FALSE(entry.infrastructure);
    EXPECT_TRUE(entry.privacy);
    EXPECT_EQ(entry.rssiDbm, -65);
    EXPECT_EQ(entry.frequencyKhz, 2412000u);
    EXPECT_EQ(entry.beaconPeriod, 200u);
    EXPECT_EQ(entry.networkType, 1u);
    EXPECT_EQ(entry.ssid, Bytes("lab"));

    Bss office = NewBss({0, 0, 0, 0, 0, 2}, Elements("five", {0x8C, 0x12}));
    office.signalMbm = -6450;
    office.frequencyMhz = 5180;
    office.status = NL80211_BSS_STATUS_ASSOCIATED;
    const ScanEntry five = Parse(office);
    EXPECT_TRUE(five.infrastructure);
    EXPECT_FALSE(five.privacy);
    EXPECT_EQ(five.rssiDbm, -64);
    EXPECT_EQ(five.networkType, 2u);
    EXPECT_EQ(five.status, BssStatus::Associated);

    Bss g = NewBss({0, 0, 0, 0, 0, 3}, Elements("g", {0x82, 0x6C}));
    EXPECT_EQ(Parse(g).networkType, 3u);
}

TEST(ScanDumpTest, MessageWithoutABssOrBssidGivesNoEntry)
{
    EXPECT_FALSE(ParseScanEntry({}).has_value());
    const std::vector<std::uint8_t> garbage{0xFF, 0xFF, 0x01, 0x00, 0x00};
    EXPECT_FALSE(ParseScanEntry(garbage).has_value());
    auto attributes = nlbuild::ScanAttributes(nlbuild::NewBss({1, 2, 3, 4, 5, 6}, Elements("x", {})));
    attributes.resize(8); // the interface index alone
    EXPECT_FALSE(ParseScanEntry(attributes).has_value());
}

TEST(ScanDumpTest, RecordHasTheCardsLayout)
{
    ScanEntry entry;
    entry.bssid = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    entry.ssid = Bytes("Caf\xC3\xA9");
    entry.privacy = true;
    entry.rssiDbm = -52;
    entry.frequencyKhz = 2437000;
    entry.beaconPeriod = 100;
    entry.networkType = 3;
    entry.rates = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24};
    entry.security = ndis::BSS_SECURITY_TOLD | ndis::BSS_SECURITY_WPA2;
    std::vector<std::uint8_t> record(ndis::BSSID_RECORD_LENGTH, 0xEE);
    driver::kernel::PutBssidRecord(record, entry);

    std::vector<std::uint8_t> expected(ndis::BSSID_RECORD_LENGTH, 0);
    ndis::put_le32(expected, 0, 104);
    std::copy(entry.bssid.begin(), entry.bssid.end(), expected.begin() + 4);
    expected[10] = 0x09;
    ndis::put_le32(expected, 12, 5);
    std::copy(entry.ssid.begin(), entry.ssid.end(), expected.begin() + 16);
    ndis::put_le32(expected, 48, 1);
    ndis::put_le32(expected, 52, static_cast<std::uint32_t>(-52));
    ndis::put_le32(expected, 56, 3);
    ndis::put_le32(expected, 60, 32);
    ndis::put_le32(expected, 64, 100);
    ndis::put_le32(expected, 72, 2437000);
    ndis::put_le32(expected, 76, 16);
    ndis::put_le32(expected, 92, 1);
    std::copy(entry.rates.begin(), entry.rates.end(), expected.begin() + 96);
    EXPECT_EQ(record, expected);
}

TEST(ScanDumpTest, ListCountsEveryEntryAndHoldsThirtyTwo)
{
    std::vector<ScanEntry> entries(40);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].bssid[5] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> list(ndis::BSSID_LIST_LENGTH);
    driver::kernel::PutBssidList(list, entries);
    EXPECT_EQ(ndis::get_le32(list, 0), 40u);
    EXPECT_EQ(list[4 + 31 * 104 + 4 + 5], 31);
}

} // namespace
