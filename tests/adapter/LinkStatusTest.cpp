// Link status operations of the card adapter, checked by the exact requests they send and by how they
// read the replies.
#include "platform/ndis/Oids.h"
#include "tests/support/AdapterTest.h"
#include "tests/support/CardRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using test::Bytes;
using test::SsidRecord;

class LinkStatusTest : public test::AdapterTest {
protected:
    // The one request the operation sent must be a query of oid with a buffer of length bytes.
    void ExpectOneQuery(std::uint32_t oid, std::uint32_t length)
    {
        const auto requests = card->Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].IsQuery());
        EXPECT_EQ(requests[0].oid, oid);
        EXPECT_EQ(requests[0].bufferLength, length);
    }
};

// ---- Signal strength --------------------------------------------------------------------------------

struct SignalCase {
    std::int32_t dbm;
    int percent;
};

class SignalStrength : public LinkStatusTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalStrength, MapsMinus80ToMinus40DbmOntoOneToHundred)
{
    card->AnswerWord(ndis::OID_PRIV_RSSI, static_cast<std::uint32_t>(GetParam().dbm));
    int percent = -1;
    EXPECT_TRUE(adapter->GetSignalStrength(&percent));
    EXPECT_EQ(percent, GetParam().percent);
    ExpectOneQuery(ndis::OID_PRIV_RSSI, 4);
}

INSTANTIATE_TEST_SUITE_P(Dbm, SignalStrength,
                         ::testing::Values(SignalCase{-100, 1}, SignalCase{-80, 1}, SignalCase{-79, 2},
                                           SignalCase{-60, 50}, SignalCase{-41, 97}, SignalCase{-40, 100},
                                           SignalCase{-30, 100}, SignalCase{INT_MIN, 1}, SignalCase{INT_MAX, 100}));

// ---- Link speed --------------------------------------------------------------------------------------

struct SpeedCase {
    std::uint32_t hundredsOfBits;
    const char16_t* text;
};

class LinkSpeed : public LinkStatusTest, public ::testing::WithParamInterface<SpeedCase> {};

// The four 802.11b rates keep their names; any other rate is named by its megabits, to a tenth.
TEST_P(LinkSpeed, NamesEveryRate)
{
    card->AnswerWord(ndis::OID_GEN_LINK_SPEED, GetParam().hundredsOfBits);
    CString text(u"as before");
    EXPECT_TRUE(adapter->GetLinkSpeedText(&text));
    EXPECT_EQ(text, CString(GetParam().text));
    ExpectOneQuery(ndis::OID_GEN_LINK_SPEED, 4);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LinkSpeed,
                         ::testing::Values(SpeedCase{10000, u"1 Mbps"}, SpeedCase{19999, u"1 Mbps"},
                                           SpeedCase{20000, u"2 Mbps"}, SpeedCase{55000, u"5.5 Mbps"},
                                           SpeedCase{110000, u"11 Mbps"}, SpeedCase{540000, u"54 Mbps"},
                                           SpeedCase{60000, u"6 Mbps"}, SpeedCase{65000, u"6.5 Mbps"},
                                           SpeedCase{8666000, u"866.6 Mbps"}, SpeedCase{0, u"as before"},
                                           SpeedCase{9999, u"as before"}, SpeedCase{0xFFFFFFFF, u"429496.7 Mbps"}));

// ---- Desired and supported rates ----------------------------------------------------------------------

struct DesiredCase {
    const char* name;
    Bytes list;
    int rate; // -9: left as preset
};

class DesiredRate : public LinkStatusTest, public ::testing::WithParamInterface<DesiredCase> {};

TEST_P(DesiredRate, IsTheHighestRateOrAutomaticForAllFour)
{
    card->Answer(ndis::OID_PRIV_DESIRED_RATES, GetParam().list);
    int rate = -9;
    EXPECT_TRUE(adapter->GetDesiredRate(&rate));
    EXPECT_EQ(rate, GetParam().rate);
    ExpectOneQuery(ndis::OID_PRIV_DESIRED_RATES, 8);
}

INSTANTIATE_TEST_SUITE_P(Lists, DesiredRate,
                         ::testing::Values(DesiredCase{"AllFour", {2, 4, 11, 22, 0, 0, 0, 0}, 0},
                                           DesiredCase{"OneAndEleven", {2, 22, 0, 0, 0, 0, 0, 0}, 4},
                                           DesiredCase{"TwoOnly", {4, 0, 0, 0, 0, 0, 0, 0}, 2},
                                           DesiredCase{"FivePointFiveFirst", {11, 2, 0, 0, 0, 0, 0, 0}, 3},
                                           DesiredCase{"OneOnly", {2, 0, 0, 0, 0, 0, 0, 0}, 1},
                                           DesiredCase{"StopsAtFirstZero", {4, 0, 22, 0, 0, 0, 0, 0}, 2},
                                           DesiredCase{"UnknownCodesSkipped", {0x82, 4, 0x96, 0, 0, 0, 0, 0}, 2},
                                           DesiredCase{"AllFourAmongOthers", {22, 0x0C, 11, 4, 2, 0x12, 0x18, 0x24}, 0},
                                           DesiredCase{"Empty", {0, 0, 0, 0, 0, 0, 0, 0}, -9},
                                           DesiredCase{"OnlyUnknown", {0x0C, 0x12, 0, 0, 0, 0, 0, 0}, -9},
                                           DesiredCase{"ShortReply", {22}, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SupportedCase {
    const char* name;
    Bytes list;
    BOOL result;
    int mask;
};

class SupportedRates : public LinkStatusTest, public ::testing::WithParamInterface<SupportedCase> {};

TEST_P(SupportedRates, CollectsTheRateBitsOrMarksAnUnknownCode)
{
    card->Answer(ndis::OID_PRIV_SUPPORTED_RATES, GetParam().list);
    int mask = 12345;
    EXPECT_EQ(adapter->GetSupportedRates(&mask), GetParam().result);
    EXPECT_EQ(mask, GetParam().mask);
    ExpectOneQuery(ndis::OID_PRIV_SUPPORTED_RATES, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SupportedRates,
    ::testing::Values(SupportedCase{"AllFour", {2, 4, 11, 22, 0, 0, 0, 0}, TRUE, 15},
                      SupportedCase{"BasicRateFlag", {2, 0x82, 0, 0, 0, 0, 0, 0}, FALSE, static_cast<int>(0x80000000U)},
                      SupportedCase{"AllZero", {0, 0, 0, 0, 0, 0, 0, 0}, TRUE, 0},
                      SupportedCase{"ElevenOnly", {22, 0, 0, 0, 0, 0, 0, 0}, TRUE, 8},
                      SupportedCase{"StopsAtFirstZero", {2, 0, 0x82, 0, 0, 0, 0, 0}, TRUE, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LinkStatusTest, SupportedRatesClearsTheMaskEvenWhenTheQueryFails)
{
    const auto fault = card->Fail(ndis::OID_PRIV_SUPPORTED_RATES);
    int mask = 7;
    EXPECT_FALSE(adapter->GetSupportedRates(&mask));
    EXPECT_EQ(mask, 0);
    EXPECT_TRUE(card->Fired(fault));
}

// ---- SetDesiredRate --------------------------------------------------------------------------------------

struct SetRateCase {
    int rate;
    Bytes sent;
    const char16_t* stored;
};

class SetDesiredRate : public LinkStatusTest, public ::testing::WithParamInterface<SetRateCase> {};

TEST_P(SetDesiredRate, SendsTheRateListAndStoresTheRateBits)
{
    EXPECT_TRUE(adapter->SetDesiredRate(GetParam().rate));
    const auto requests = card->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].IsSet());
    EXPECT_EQ(requests[0].oid, ndis::OID_PRIV_DESIRED_RATES);
    EXPECT_EQ(requests[0].data, GetParam().sent);
    EXPECT_EQ(StoredText(u"Rate"), std::u16string(GetParam().stored));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rates, SetDesiredRate,
                         ::testing::Values(SetRateCase{0, {2, 4, 11, 22, 0, 0, 0, 0}, u"15"},
                                           SetRateCase{1, {2, 0, 0, 0, 0, 0, 0, 0}, u"1"},
                                           SetRateCase{2, {4, 0, 0, 0, 0, 0, 0, 0}, u"2"},
                                           SetRateCase{3, {11, 0, 0, 0, 0, 0, 0, 0}, u"4"},
                                           SetRateCase{4, {22, 0, 0, 0, 0, 0, 0, 0}, u"8"}));

TEST_F(LinkStatusTest, SetDesiredRateOutsideTheListSendsAndStoresNothing)
{
    for (int rate : {5, -1, 100}) {
        EXPECT_FALSE(adapter->SetDesiredRate(rate)) << rate;
    }
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_FALSE(StoredText(u"Rate").has_value());
}

TEST_F(LinkStatusTest, SetDesiredRateRefusedByTheDriverStoresNothing)
{
    const auto fault = card->Fail(ndis::OID_PRIV_DESIRED_RATES, ndis::NDIS_STATUS_INVALID_DATA);
    EXPECT_FALSE(adapter->SetDesiredRate(3));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_FALSE(StoredText(u"Rate").has_value());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// ---- Addresses, SSID, state ----------------------------------------------------------------------------

TEST_F(LinkStatusTest, BssidTextIsUpperCaseHexJoinedByDashes)
{
    card->Answer(ndis::OID_PRIV_BSSID, {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E});
    CString text;
    EXPECT_TRUE(adapter->GetBssidText(&text));
    EXPECT_EQ(text, CString(u"00-0A-1B-2C-3D-4E"));
    ExpectOneQuery(ndis::OID_PRIV_BSSID, 6);
}

TEST_F(LinkStatusTest, MacAddressTextUsesTheCurrentAddress)
{
    card->Answer(ndis::OID_802_3_CURRENT_ADDRESS, {0xab, 0xcd, 0xef, 0x01, 0x23, 0xff});
    CString text;
    EXPECT_TRUE(adapter->GetMacAddressText(&text));
    EXPECT_EQ(text, CString(u"AB-CD-EF-01-23-FF"));
    ExpectOneQuery(ndis::OID_802_3_CURRENT_ADDRESS, 6);
}

TEST_F(LinkStatusTest, BssidAndApRecordAreCopiedUnchanged)
{
    card->Answer(ndis::OID_PRIV_BSSID, {1, 2, 3, 4, 5, 6});
    BYTE bssid[6] = {};
    EXPECT_TRUE(adapter->GetBssid(bssid));
    EXPECT_THAT(bssid, ElementsAre(1, 2, 3, 4, 5, 6));

    Bytes record(20);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(0xA0 + i);
    card->Answer(ndis::OID_PRIV_AP_INFO, record);
    BYTE info[20] = {};
    EXPECT_TRUE(adapter->GetApModeInfo(info));
    EXPECT_THAT(info, ElementsAreArray(record));
    EXPECT_EQ(card->Requests(ndis::OID_PRIV_AP_INFO).at(0).bufferLength, 20u);
}

struct SsidCase {
    const char* name;
    Bytes record;
    std::u16string ssid;
};

class Ssid : public LinkStatusTest, public ::testing::WithParamInterface<SsidCase> {};

TEST_P(Ssid, IsTheReportedBytesUpToTheFirstZeroAsText)
{
    card->Answer(ndis::OID_PRIV_SSID, GetParam().record);
    CString ssid(u"previous");
    EXPECT_TRUE(adapter->GetSsid(&ssid));
    EXPECT_EQ(ssid, CString(GetParam().ssid));
    ExpectOneQuery(ndis::OID_PRIV_SSID, 36);
}

INSTANTIATE_TEST_SUITE_P(Records, Ssid,
                         ::testing::Values(SsidCase{"Plain", SsidRecord(4, "Home"), u"Home"},
                                           SsidCase{"LengthCutsTheBytes", SsidRecord(2, "Home"), u"Ho"},
                                           SsidCase{"Empty", SsidRecord(0, "Home"), u""},
                                           SsidCase{"EmbeddedZero", SsidRecord(5, std::string("ab\0cd", 5)), u"ab"},
                                           SsidCase{"Cp1252", SsidRecord(5, "Caf\xe9\x80"), u"Caf\u00e9\u20ac"},
                                           SsidCase{"Utf8", SsidRecord(5, "Caf\xc3\xa9"), u"Caf\u00e9"},
                                           SsidCase{"FullLength", SsidRecord(32, std::string(32, 'n')),
                                                    std::u16string(32, u'n')},
                                           SsidCase{"LengthBeyond32", SsidRecord(0xFFFFFFFF, std::string(32, 'q')),
                                                    std::u16string(32, u'q')}),
                         [](const auto& p) { return std::string(p.param.name); });

// A name shown and sent back reaches the same network: the card is sent the bytes it reported.
TEST_F(LinkStatusTest, SsidShownAndSetAgainKeepsItsBytes)
{
    for (const std::string bytes : {"Caf\xc3\xa9", "Caf\xe9"}) {
        card->Answer(ndis::OID_PRIV_SSID, SsidRecord(bytes));
        CString ssid;
        ASSERT_TRUE(adapter->GetSsid(&ssid));
        ASSERT_TRUE(adapter->SetSsid(ssid, FALSE));
        const auto sets = card->Requests(ndis::OID_PRIV_SSID);
        EXPECT_EQ(sets.back().data, SsidRecord(bytes));
    }
}

struct StateCase {
    std::int32_t code;
    const char16_t* text;
};

class LinkState : public LinkStatusTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LinkState, PassesTheCodeAndNamesScanning)
{
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, static_cast<std::uint32_t>(GetParam().code));
    CString text;
    int state = -99;
    EXPECT_TRUE(adapter->GetLinkState(&text, &state));
    EXPECT_EQ(state, GetParam().code);
    EXPECT_EQ(text, CString(GetParam().text));
    ExpectOneQuery(ndis::OID_PRIV_LINK_STATE, 4);
}

INSTANTIATE_TEST_SUITE_P(Codes, LinkState,
                         ::testing::Values(StateCase{1, u"Disconnected. Scanning..."}, StateCase{0, u"Disconnected."},
                                           StateCase{8, u"Disconnected."}, StateCase{-1, u"Disconnected."}));

TEST_F(LinkStatusTest, ConnectStatusAndQualityComeFromTheirWords)
{
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 2);
    card->AnswerWord(ndis::OID_PRIV_LINK_QUALITY, 0x12345678);
    int status = -1;
    int quality = -1;
    EXPECT_TRUE(adapter->GetConnectStatus(&status));
    EXPECT_TRUE(adapter->GetLinkQuality(&quality));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(quality, 0x78);
}

TEST_F(LinkStatusTest, AdapterKindIsTwoAndAsksNothing)
{
    int kind = 0;
    EXPECT_TRUE(adapter->GetAdapterKind(&kind));
    EXPECT_EQ(kind, 2);
    EXPECT_THAT(card->Requests(), IsEmpty());
}

// ---- Failures leave every out-value alone -----------------------------------------------------------

struct FailureCase {
    const char* name;
    std::uint32_t oid;
    std::function<bool(CCardAdapter&)> callLeavesOutsAlone; // false when the call touched an out-value
};

class FailedQuery : public LinkStatusTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedQuery, ReturnsFalseAndLeavesOutValuesUnchanged)
{
    // A reply is scripted so that only the injected fault can make the call fail.
    card->Answer(GetParam().oid, Bytes(36, 0x16));
    const auto fault = card->Fail(GetParam().oid, ndis::NDIS_STATUS_FAILURE);
    EXPECT_TRUE(GetParam().callLeavesOutsAlone(*adapter));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

template <typename T>
bool Unchanged(BOOL result, const T& value, const T& preset)
{
    return result == FALSE && value == preset;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FailedQuery,
    ::testing::Values(FailureCase{"LinkState", ndis::OID_PRIV_LINK_STATE,
                                  [](CCardAdapter& a) {
                                      CString txt(u"txt");
                                      int s = 5;
                                      BOOL r = a.GetLinkState(&txt, &s);
                                      return Unchanged(r, txt, CString(u"txt")) && s == 5;
                                  }},
                      FailureCase{"ConnectStatus", ndis::OID_GEN_MEDIA_CONNECT_STATUS,
                                  [](CCardAdapter& a) {
                                      int v = 5;
                                      return Unchanged(a.GetConnectStatus(&v), v, 5);
                                  }},
                      FailureCase{"BssidText", ndis::OID_PRIV_BSSID,
                                  [](CCardAdapter& a) {
                                      CString txt(u"txt");
                                      return Unchanged(a.GetBssidText(&txt), txt, CString(u"txt"));
                                  }},
                      FailureCase{"Bssid", ndis::OID_PRIV_BSSID,
                                  [](CCardAdapter& a) {
                                      BYTE b[6] = {9, 9, 9, 9, 9, 9};
                                      BOOL r = a.GetBssid(b);
                                      return r == FALSE && std::all_of(b, b + 6, [](BYTE x) { return x == 9; });
                                  }},
                      FailureCase{"Ssid", ndis::OID_PRIV_SSID,
                                  [](CCardAdapter& a) {
                                      CString txt(u"txt");
                                      return Unchanged(a.GetSsid(&txt), txt, CString(u"txt"));
                                  }},
                      FailureCase{"DesiredRate", ndis::OID_PRIV_DESIRED_RATES,
                                  [](CCardAdapter& a) {
                                      int v = 5;
                                      return Unchanged(a.GetDesiredRate(&v), v, 5);
                                  }},
                      FailureCase{"LinkSpeed", ndis::OID_GEN_LINK_SPEED,
                                  [](CCardAdapter& a) {
                                      CString txt(u"txt");
                                      return Unchanged(a.GetLinkSpeedText(&txt), txt, CString(u"txt"));
                                  }},
                      FailureCase{"SignalStrength", ndis::OID_PRIV_RSSI,
                                  [](CCardAdapter& a) {
                                      int v = 5;
                                      return Unchanged(a.GetSignalStrength(&v), v, 5);
                                  }},
                      FailureCase{"LinkQuality", ndis::OID_PRIV_LINK_QUALITY,
                                  [](CCardAdapter& a) {
                                      int v = 5;
                                      return Unchanged(a.GetLinkQuality(&v), v, 5);
                                  }},
                      FailureCase{"MacAddressText", ndis::OID_802_3_CURRENT_ADDRESS,
                                  [](CCardAdapter& a) {
                                      CString txt(u"txt");
                                      return Unchanged(a.GetMacAddressText(&txt), txt, CString(u"txt"));
                                  }},
                      FailureCase{"ApModeInfo", ndis::OID_PRIV_AP_INFO,
                                  [](CCardAdapter& a) {
                                      BYTE b[20];
                                      std::memset(b, 9, sizeof b);
                                      BOOL r = a.GetApModeInfo(b);
                                      return r == FALSE && std::all_of(b, b + 20, [](BYTE x) { return x == 9; });
                                  }}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
