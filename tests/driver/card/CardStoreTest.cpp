// The card's parameters in the driver-parameter store: installed on an empty store, read at every start.
#include "CardFixture.h"

#include "driver/card/CardParameters.h"
#include "platform/win/Registry.h"
#include "tests/support/TempStore.h"

namespace {

using cardtest::Bytes;
using cardtest::CardFixture;
using test::TempStore;

// Puts values under the parameter key, starts the card, and reads back by OID which of them took
// effect. The tests cover an empty store that gets filled, a key that already exists, values that
// are rejected, and a restart; a table runs one setting per row through the same steps. Values
// have to be written before `StartOnStore`, because a running card does not pick up a change until
// it is removed and inserted again.
constexpr const char16_t* kParms = driver::CardParameters::kKey;

// Builds the exact bytes expected of a stored string: UTF-16 units, low byte first, then a
// two-byte null. "6" becomes 36 00 00 00 in hexadecimal.
std::vector<std::uint8_t> Text(const std::u16string& text)
{
    std::vector<std::uint8_t> data;
    for (char16_t c : text) {
        data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    data.insert(data.end(), {0, 0});
    return data;
}

class CardStoreTest : public CardFixture {
protected:
    void StartOnStore() { Start(driver::DefaultScenario().value(), true, false); }
    TempStore store;
};

TEST_F(CardStoreTest, TheFirstStartOnAnEmptyStoreInstallsTheDefaults)
{
    StartOnStore();
    // Numbers are installed as text too, so these rows share one check of type and bytes;
    // `DebugModule` is the exception, a four-byte `REG_DWORD`, and is checked apart.
    const std::pair<const char16_t*, std::u16string> expected[] =
        {{u"Ssid", u"HomeNet"},      {u"RadioOn", u"1"},
         {u"Channel", u"6"},         {u"PowerMode", u"0"},
         {u"Rate", u"15"},           {u"BssType", u"1"},
         {u"DeviceType", u"1"},      {u"AuthType", u"0"},
         {u"PreambleType", u"0"},    {u"FragThreshold", u"2346"},
         {u"RtsThreshold", u"2347"}, {u"EnvironmentCondition", u"0"},
         {u"RxAntennaNumber", u"0"}, {u"DriverVersion", u"1.2.3.45"}};
    for (const auto& [name, text] : expected) {
        const auto value = TempStore::Read(kParms, name);
        ASSERT_TRUE(value) << CString(name).ToUtf8();
        EXPECT_EQ(value->type, REG_SZ) << CString(name).ToUtf8();
        EXPECT_EQ(value->data, Text(text)) << CString(name).ToUtf8();
    }
    const auto debug = TempStore::Read(kParms, u"DebugModule");
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->type, REG_DWORD);
    EXPECT_EQ(debug->data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(CardStoreTest, AnExistingKeyIsNotRefilledAndItsValuesApply)
{
    // Writing a single value is enough to make the key exist. The install step is then skipped as
    // a whole, which is why `RadioOn` stays absent from the store.
    ASSERT_TRUE(TempStore::WriteText(kParms, u"Rate", u"2"));
    StartOnStore();
    EXPECT_FALSE(TempStore::Read(kParms, u"RadioOn"));
    // `Rate` is a bit set. The value 2 has bit 1 alone, which selects the rate byte 4; the other
    // seven places of the reply stay zero.
    EXPECT_EQ(Query(ndis::OID_PRIV_DESIRED_RATES).data, (Bytes{4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u); // the other values keep their defaults
}

// One row: the values to store before the start, the OID that shows their effect, and the reply
// expected from it.
struct ParameterCase {
    const char* name;
    // A list, because some settings need a partner: ad hoc mode is stored together with the SSID
    // of an ad hoc cell, and the own cell's channel with an SSID that no network has.
    std::vector<std::pair<const char16_t*, std::u16string>> values;
    std::uint32_t oid;
    Bytes expected; // the reply's first bytes
};

class CardParameterTest : public CardStoreTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(CardParameterTest, IsAppliedWhenTheCardStarts)
{
    for (const auto& [name, text] : GetParam().values)
        ASSERT_TRUE(TempStore::WriteText(kParms, name, text));
    StartOnStore();
    const driver::MiniportReply reply = Query(GetParam().oid);
    ASSERT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
    // Compares just as many bytes as the row gives, so a row can check the length word of an SSID
    // reply without spelling out the text. A row must not list more bytes than its OID returns.
    EXPECT_EQ(Bytes(reply.data.begin(), reply.data.begin() + GetParam().expected.size()), GetParam().expected);
}

// Some rows convert the stored text: power mode index 1 becomes word 2, " 512 " loses its blanks,
// and "-1" becomes 0xFFFFFFFF. Channel 11 appears in the last four bytes of its row as 0x00259130,
// which is 2462000 kHz. Text that is empty, not wholly numeric or too large for a number leaves
// the default in force. A 40-character SSID is cut to 32, but one of 300 characters is dropped
// altogether, so the length is the 7 of "HomeNet".
INSTANTIATE_TEST_SUITE_P(
    Table, CardParameterTest,
    ::testing::Values(
        ParameterCase{"SsidChoosesTheNetwork",
                      {{u"Ssid", u"Office-WEP"}},
                      ndis::OID_PRIV_BSSID,
                      {0x00, 0x14, 0x6C, 0x11, 0x22, 0x33}},
        ParameterCase{"RadioOff", {{u"RadioOn", u"0"}}, ndis::OID_PRIV_LINK_STATE, cardtest::Word(0)},
        ParameterCase{"PowerModeIndexToWord", {{u"PowerMode", u"1"}}, ndis::OID_PRIV_POWER_MODE, cardtest::Word(2)},
        ParameterCase{"RateBitSet", {{u"Rate", u"8"}}, ndis::OID_PRIV_DESIRED_RATES, {22, 0}},
        ParameterCase{"AdHocWithItsCell",
                      {{u"BssType", u"2"}, {u"Ssid", u"LabCell"}},
                      ndis::OID_PRIV_INFRASTRUCTURE_MODE,
                      cardtest::Word(0)},
        ParameterCase{"AccessPointRole", {{u"DeviceType", u"2"}}, ndis::OID_PRIV_DEVICE_ROLE, cardtest::Word(2)},
        ParameterCase{"SharedKey", {{u"AuthType", u"1"}}, ndis::OID_PRIV_AUTH_MODE, cardtest::Word(1)},
        ParameterCase{"Thresholds", {{u"FragThreshold", u" 512 "}}, ndis::OID_PRIV_FRAG_THRESHOLD, cardtest::Word(512)},
        ParameterCase{"Diversity",
                      {{u"RxAntennaNumber", u"-1"}},
                      ndis::OID_PRIV_RX_ANTENNA,
                      cardtest::Word(0xFFFFFFFF)},
        ParameterCase{"ChannelOfTheOwnCell",
                      {{u"Ssid", u"Nowhere"}, {u"Channel", u"11"}},
                      ndis::OID_PRIV_CONFIGURATION,
                      {32, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x91, 0x25, 0}},
        ParameterCase{"NotANumberKeepsTheDefault",
                      {{u"FragThreshold", u"12x"}},
                      ndis::OID_PRIV_FRAG_THRESHOLD,
                      cardtest::Word(2346)},
        ParameterCase{"OutOfRangeKeepsTheDefault",
                      {{u"RtsThreshold", u"99999999999999999999"}},
                      ndis::OID_PRIV_RTS_THRESHOLD,
                      cardtest::Word(2347)},
        ParameterCase{"EmptyKeepsTheDefault", {{u"PowerMode", u""}}, ndis::OID_PRIV_POWER_MODE, cardtest::Word(0)},
        ParameterCase{"SsidLongerThan32IsCut",
                      {{u"Ssid", std::u16string(40, u'x')}},
                      ndis::OID_PRIV_SSID,
                      cardtest::Word(32)},
        ParameterCase{"OversizedSsidIsIgnored",
                      {{u"Ssid", std::u16string(300, u'x')}},
                      ndis::OID_PRIV_SSID,
                      cardtest::Word(7)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CardStoreTest, AWrongTypeOrAnOversizedValueIsIgnored)
{
    // As a number this zero would mean radio off, but `RadioOn` is read as text, so the type
    // mismatch leaves the radio on and the card connected.
    ASSERT_TRUE(TempStore::Write(kParms, u"RadioOn", REG_DWORD, {0, 0, 0, 0}));
    // The text is all digits, so it is its length of 200 characters that gets it ignored, and the
    // power mode stays 0.
    std::u16string huge(200, u'1');
    ASSERT_TRUE(TempStore::WriteText(kParms, u"PowerMode", huge));
    StartOnStore();
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_POWER_MODE), 0u);
}

TEST_F(CardStoreTest, ARestartReadsTheStoreAgain)
{
    StartOnStore();
    // Written while the card runs. The first query below still gives the address of the network
    // joined at the start; the one after reinsertion gives that of "Office-WEP".
    ASSERT_TRUE(TempStore::WriteText(kParms, u"Ssid", u"Office-WEP"));
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, (Bytes{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));
    card->RemoveCard();
    card->InsertCard();
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, (Bytes{0x00, 0x14, 0x6C, 0x11, 0x22, 0x33}));
}

} // namespace
