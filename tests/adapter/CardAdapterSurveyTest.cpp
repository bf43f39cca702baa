// Site-survey and association operations: the exact requests they send, how they read the replies, and
// what they persist and when.
#include "platform/ndis/Oids.h"
#include "tests/adapter/OpsTest.h"
#include "tests/support/CardRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace ops {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint32_t kRole = ndis::OID_PRIV_DEVICE_ROLE;
constexpr std::uint32_t kMode = ndis::OID_PRIV_INFRASTRUCTURE_MODE;

// ---- SetNetworkType --------------------------------------------------------------------------------------

struct SetTypeCase {
    int type;
    std::vector<Req> sent;
    BOOL result;
    const char16_t* bssType;
    const char16_t* deviceType;
};

class SetNetworkType : public OpsTest, public ::testing::WithParamInterface<SetTypeCase> {};

TEST_P(SetNetworkType, SendsRoleThenModeAndStoresBothTypes)
{
    const SetTypeCase& c = GetParam();
    EXPECT_EQ(adapter->SetNetworkType(c.type), c.result);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Stored(u"BssType"), c.bssType);
    EXPECT_EQ(Stored(u"DeviceType"), c.deviceType);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Types, SetNetworkType,
                         ::testing::Values(SetTypeCase{0, {Set(kRole, Le32(1)), Set(kMode, Le32(1))}, TRUE, u"1", u"1"},
                                           SetTypeCase{1, {Set(kRole, Le32(1)), Set(kMode, Le32(0))}, TRUE, u"2", u"1"},
                                           SetTypeCase{2, {Set(kRole, Le32(2)), Set(kMode, Le32(1))}, TRUE, u"1", u"2"},
                                           SetTypeCase{3, {}, FALSE, u"<missing>", u"<missing>"},
                                           SetTypeCase{-1, {}, FALSE, u"<missing>", u"<missing>"}));

struct SetTypeFaultCase {
    std::uint32_t failingOid;
    std::size_t requestsSent;
};

class SetNetworkTypeFault : public OpsTest, public ::testing::WithParamInterface<SetTypeFaultCase> {};

TEST_P(SetNetworkTypeFault, StopsAtTheFailedRequestAndStoresNothing)
{
    auto fault = card->Fail(GetParam().failingOid);
    EXPECT_FALSE(adapter->SetNetworkType(1));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Sent().size(), GetParam().requestsSent);
    EXPECT_EQ(Stored(u"BssType"), u"<missing>");
    EXPECT_EQ(Stored(u"DeviceType"), u"<missing>");
}

INSTANTIATE_TEST_SUITE_P(Faults, SetNetworkTypeFault,
                         ::testing::Values(SetTypeFaultCase{kRole, 1}, SetTypeFaultCase{kMode, 2}));

// An adapter of kind 1 numbers the BSS types 1 to 3; the kind is asked through the interface.
class KindOneAdapter : public CCardAdapter {
public:
    using CCardAdapter::CCardAdapter;
    BOOL GetAdapterKind(int* kind) override
    {
        *kind = 1;
        return TRUE;
    }
};

TEST_F(OpsTest, SetNetworkTypeAsksTheAdapterKindThroughTheInterface)
{
    KindOneAdapter kindOne(test::kTestBinding);
    EXPECT_TRUE(kindOne.SetNetworkType(2));
    EXPECT_EQ(Stored(u"BssType"), u"3");
    EXPECT_EQ(Stored(u"DeviceType"), u"2");
}

// ---- GetNetworkType --------------------------------------------------------------------------------------

struct GetTypeCase {
    std::optional<std::uint32_t> role; // nullopt: the role query fails
    std::optional<std::uint32_t> mode; // nullopt: the mode query fails
    int code;
    int type; // 99: left as preset
    std::size_t requests;
};

class GetNetworkType : public OpsTest, public ::testing::WithParamInterface<GetTypeCase> {};

TEST_P(GetNetworkType, ReportsWhatItLearntInTheStatusCode)
{
    const GetTypeCase& c = GetParam();
    auto answer = [this](std::uint32_t oid, std::optional<std::uint32_t> word) {
        if (word)
            card->AnswerWord(oid, *word);
        else
            card->Fail(oid);
    };
    answer(kRole, c.role);
    answer(kMode, c.mode);
    int type = 99;
    EXPECT_EQ(adapter->GetNetworkType(&type), c.code);
    EXPECT_EQ(type, c.type);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), c.requests);
    EXPECT_EQ(sent[0], Query(kRole, Zeros(4)));
    if (c.requests > 1) {
        EXPECT_EQ(sent[1], Query(kMode, Zeros(4)));
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, GetNetworkType,
                         ::testing::Values(GetTypeCase{2, std::nullopt, 2, 2, 1}, // access point: mode not asked
                                           GetTypeCase{1, 1, 8, 0, 2}, GetTypeCase{1, 0, 8, 1, 2},
                                           GetTypeCase{1, 7, 8, 99, 2}, // unknown mode
                                           GetTypeCase{std::nullopt, 1, 9, 0, 2}, GetTypeCase{std::nullopt, 0, 9, 1, 2},
                                           GetTypeCase{1, std::nullopt, 4, 99, 2},
                                           GetTypeCase{std::nullopt, std::nullopt, 5, 99, 2}));

// ---- SetSsid ---------------------------------------------------------------------------------------------

struct SsidCase {
    std::u16string ssid;
    BOOL persist;
    Bytes sent;
    const char16_t* stored;
};

class SetSsid : public OpsTest, public ::testing::WithParamInterface<SsidCase> {};

TEST_P(SetSsid, SendsLengthAndCodePageBytesAndPersistsOnlyWhenAsked)
{
    const SsidCase& c = GetParam();
    EXPECT_TRUE(adapter->SetSsid(CString(c.ssid), c.persist));
    EXPECT_THAT(Sent(), ElementsAre(Set(ndis::OID_PRIV_SSID, c.sent)));
    EXPECT_EQ(Stored(u"Ssid"), c.stored);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SetSsid,
    ::testing::Values(SsidCase{u"HomeNet", TRUE, test::SsidRecord("HomeNet"), u"HomeNet"},
                      SsidCase{u"", TRUE, test::SsidRecord(""), u""},
                      SsidCase{u"HomeNet", FALSE, test::SsidRecord("HomeNet"), u"<missing>"},
                      // Longer than 32 characters: cut on the card, and stored as sent.
                      SsidCase{std::u16string(40, u'x'), TRUE, test::SsidRecord(std::string(32, 'x')),
                               u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                      // The card speaks code page 1252: the euro sign is byte 0x80, not the low byte of U+20AC.
                      SsidCase{u"Caf\u00e9\u20ac", FALSE, test::SsidRecord("Caf\xe9\x80"), u"<missing>"},
                      // The store keeps the bytes sent, one a unit, as the driver reads them back.
                      SsidCase{u"Caf\u00e9\u20ac", TRUE, test::SsidRecord("Caf\xe9\x80"), u"Caf\u00e9\u0080"}));

TEST_F(OpsTest, SetSsidRefusedByTheDriverShowsItsMessageAndStoresNothing)
{
    auto fault = card->Fail(ndis::OID_PRIV_SSID);
    EXPECT_FALSE(adapter->SetSsid(CString(u"HomeNet"), TRUE));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Failed to set SSID")));
    EXPECT_EQ(Stored(u"Ssid"), u"<missing>");
}

// ---- Authentication and WEP ---------------------------------------------------------------------------------

struct WordReadCase {
    const char* name;
    std::uint32_t oid;
    Bytes reply;
    std::function<BOOL(CCardAdapter&, int*)> read;
    BOOL result;
    int value; // 99: left as preset
};

void PrintTo(const WordReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class SecurityWordRead : public OpsTest, public ::testing::WithParamInterface<WordReadCase> {};

TEST_P(SecurityWordRead, MapsTheDriverWordAndWantsFourBytes)
{
    const WordReadCase& c = GetParam();
    card->Answer(c.oid, c.reply);
    int value = 99;
    EXPECT_EQ(c.read(*adapter, &value), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_THAT(Sent(), ElementsAre(Query(c.oid, Zeros(4))));
}

BOOL AuthMode(CCardAdapter& a, int* v)
{
    return a.GetAuthMode(v);
}
BOOL WepEnabled(CCardAdapter& a, int* v)
{
    return a.IsWepEnabled(v);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SecurityWordRead,
    ::testing::Values(WordReadCase{"auth 0", ndis::OID_PRIV_AUTH_MODE, Le32(0), AuthMode, TRUE, 0},
                      WordReadCase{"auth 2", ndis::OID_PRIV_AUTH_MODE, Le32(2), AuthMode, TRUE, 2},
                      WordReadCase{"auth 3", ndis::OID_PRIV_AUTH_MODE, Le32(3), AuthMode, TRUE, -1},
                      WordReadCase{"auth short", ndis::OID_PRIV_AUTH_MODE, {1, 0}, AuthMode, FALSE, 99},
                      WordReadCase{"wep 0", ndis::OID_PRIV_WEP_STATUS, Le32(0), WepEnabled, TRUE, 1},
                      WordReadCase{"wep 1", ndis::OID_PRIV_WEP_STATUS, Le32(1), WepEnabled, TRUE, 0},
                      WordReadCase{"wep 2", ndis::OID_PRIV_WEP_STATUS, Le32(2), WepEnabled, TRUE, 0},
                      WordReadCase{"wep 3", ndis::OID_PRIV_WEP_STATUS, Le32(3), WepEnabled, TRUE, -1},
                      WordReadCase{"wep short", ndis::OID_PRIV_WEP_STATUS, {0, 0, 0}, WepEnabled, FALSE, 99}));

struct CommandCase {
    const char* name;
    std::function<BOOL(CCardAdapter&)> call;
    std::vector<Req> sent;
    const char16_t* authType;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class SurveyCommand : public OpsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SurveyCommand, SendsExactlyItsRequest)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(c.call(*adapter), c.sent.empty() ? FALSE : TRUE);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Stored(u"AuthType"), c.authType);
    EXPECT_THAT(prompts.texts, IsEmpty()); // StartScan no longer says "Decice Test"
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SurveyCommand,
    ::testing::Values(CommandCase{"scan",
                                  [](CCardAdapter& a) { return a.StartScan(); },
                                  {Set(ndis::OID_PRIV_BSSID_LIST_SCAN)},
                                  u"<missing>"},
                      CommandCase{"disassociate",
                                  [](CCardAdapter& a) { return a.Disassociate(); },
                                  {Set(ndis::OID_PRIV_DISASSOCIATE)},
                                  u"<missing>"},
                      CommandCase{"wep on",
                                  [](CCardAdapter& a) { return a.EnableWep(TRUE); },
                                  {Set(ndis::OID_PRIV_WEP_SWITCH, Le32(0))},
                                  u"<missing>"},
                      CommandCase{"wep off",
                                  [](CCardAdapter& a) { return a.EnableWep(FALSE); },
                                  {Set(ndis::OID_PRIV_WEP_SWITCH, Le32(1))},
                                  u"<missing>"},
                      CommandCase{"auth 2",
                                  [](CCardAdapter& a) { return a.SetAuthMode(2); },
                                  {Set(ndis::OID_PRIV_AUTH_MODE, Le32(2))},
                                  u"2"},
                      CommandCase{"auth 3", [](CCardAdapter& a) { return a.SetAuthMode(3); }, {}, u"<missing>"},
                      CommandCase{"auth -1", [](CCardAdapter& a) { return a.SetAuthMode(-1); }, {}, u"<missing>"},
                      CommandCase{"flags 5 0",
                                  [](CCardAdapter& a) { return a.SetOptionFlags(5, 0); },
                                  {Set(ndis::OID_PRIV_OPTION_FLAGS, Cat({Le32(1), Le32(0)}))},
                                  u"<missing>"},
                      CommandCase{"flags 0 -1",
                                  [](CCardAdapter& a) { return a.SetOptionFlags(0, -1); },
                                  {Set(ndis::OID_PRIV_OPTION_FLAGS, Cat({Le32(0), Le32(1)}))},
                                  u"<missing>"}));

TEST_F(OpsTest, SetAuthModeRefusedStoresNothing)
{
    auto fault = card->Fail(ndis::OID_PRIV_AUTH_MODE);
    EXPECT_FALSE(adapter->SetAuthMode(1));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Stored(u"AuthType"), u"<missing>");
}

TEST_F(OpsTest, GetOptionFlagsWantsEightBytesAndNormalisesEachWord)
{
    card->Answer(ndis::OID_PRIV_OPTION_FLAGS, Cat({Le32(7), Le32(0)}));
    BOOL first = 5;
    BOOL second = 5;
    EXPECT_TRUE(adapter->GetOptionFlags(&first, &second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    card->Answer(ndis::OID_PRIV_OPTION_FLAGS, Le32(1));
    first = second = 5;
    EXPECT_FALSE(adapter->GetOptionFlags(&first, &second));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 5);
}

// The base class sends these requests itself; without a channel they fail instead of claiming success.
TEST(BareAdapter, OptionFlagsNeedAChannel)
{
    CWlanAdapter bare;
    BOOL first = 5;
    BOOL second = 5;
    EXPECT_FALSE(bare.SetOptionFlags(1, 1));
    EXPECT_FALSE(bare.GetOptionFlags(&first, &second));
    EXPECT_EQ(first, 5);
}

// ---- HexToBytes ------------------------------------------------------------------------------------------

struct HexCase {
    std::u16string text;
    int count;
    Bytes bytes;
};

class HexToBytes : public OpsTest, public ::testing::WithParamInterface<HexCase> {};

TEST_P(HexToBytes, ReadsPairsLikeTheRuntimeAndStopsAtItsCount)
{
    const HexCase& c = GetParam();
    Bytes out(c.bytes.size() + 1, 0xEE);
    EXPECT_TRUE(adapter->HexToBytes(CString(c.text), out.data(), c.count));
    Bytes expected = c.bytes;
    expected.push_back(0xEE); // nothing written past count
    EXPECT_EQ(out, expected);
    EXPECT_THAT(Sent(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexToBytes,
    ::testing::Values(HexCase{u"0a1B", 3, {0x0A, 0x1B, 0x00}}, HexCase{u" f9", 2, {0x0F, 0x09}},
                      HexCase{u"1g2h", 2, {0x01, 0x02}}, HexCase{u"zz", 1, {0x00}}, HexCase{u"abc", 2, {0xAB, 0x0C}},
                      HexCase{u"", 2, {0, 0}},
                      // Only the first 49 characters count: the 25th pair is the lone character 48.
                      HexCase{std::u16string(60, u'1'), 26, Cat({Bytes(24, 0x11), Bytes{0x01, 0x00}})}));

// ---- Key block ----------------------------------------------------------------------------------------------

Bytes KeyReply()
{
    Bytes reply;
    for (std::uint8_t i = 0; i < 16; ++i)
        reply.push_back(static_cast<std::uint8_t>(0xA0 + i));
    reply.push_back(0);
    return reply;
}

struct KeyCase {
    const char* name;
    bool read;
    std::u16string hex;
    int count;
    Bytes sent;
    std::u16string result;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyBlock : public OpsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBlock, SetsTheBlockThenReadsItBackAsHex)
{
    const KeyCase& c = GetParam();
    card->Answer(ndis::OID_PRIV_KEY_BLOCK, KeyReply());
    CString result(u"old");
    CString hex(c.hex);
    BOOL ok = c.read ? adapter->ReadKeyBlock(hex, c.count, &result) : adapter->WriteKeyBlock(hex, c.count, &result);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Sent(),
              (std::vector<Req>{Set(ndis::OID_PRIV_KEY_BLOCK, c.sent), Query(ndis::OID_PRIV_KEY_BLOCK, c.sent)}));
    EXPECT_EQ(result.str(), c.result);
}

const std::u16string kAllSixteen = u"a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";

INSTANTIATE_TEST_SUITE_P(
    Blocks, KeyBlock,
    ::testing::Values(KeyCase{"write 2", false, u"0102030405", 2, Cat({Bytes{1, 2}, Zeros(14), Bytes{0}}), kAllSixteen},
                      KeyCase{"write 40", false, u"0102", 40, Cat({Bytes{1, 2}, Zeros(14), Bytes{0}}), kAllSixteen},
                      KeyCase{"read 5", true, u"0102030405", 5, Cat({Bytes{1, 2, 3, 4, 5}, Zeros(11), Bytes{1}}),
                              u"a0a1a2a3a4"},
                      KeyCase{"read 0", true, u"", 0, Cat({Zeros(16), Bytes{1}}), u""},
                      KeyCase{"read 99", true, u"", 99, Cat({Zeros(16), Bytes{1}}), kAllSixteen}));

TEST_F(OpsTest, KeyBlockFailureEmptiesTheResultAndStopsThere)
{
    card->Answer(ndis::OID_PRIV_KEY_BLOCK, KeyReply());
    for (auto [kind, requests] : {std::pair{test::Kind::Set, 1u}, std::pair{test::Kind::Query, 2u}}) {
        card->ClearRequests();
        auto fault = card->Fail(ndis::OID_PRIV_KEY_BLOCK, ndis::NDIS_STATUS_FAILURE, 1, kind);
        CString result(u"old");
        EXPECT_FALSE(adapter->WriteKeyBlock(CString(u"01"), 1, &result));
        EXPECT_TRUE(card->Fired(fault));
        EXPECT_EQ(Sent().size(), requests);
        EXPECT_TRUE(result.IsEmpty());
    }
}

// ---- Network list and indexed records ------------------------------------------------------------------------

TEST_F(OpsTest, GetBssidListZeroesTheWholeBufferAndQueriesIntoIt)
{
    // A count of 1 and the start of one record; the rest of the 3332 bytes stays zero.
    Bytes reply = Cat({Le32(1), Le32(104), Bytes{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}});
    card->Answer(ndis::OID_PRIV_BSSID_LIST, reply);
    std::vector<BYTE> list(ndis::BSSID_LIST_LENGTH, 0xAA);
    EXPECT_TRUE(adapter->GetBssidList(list.data()));
    EXPECT_EQ(Sent(), std::vector<Req>{Query(ndis::OID_PRIV_BSSID_LIST, Zeros(3332))});
    Bytes expected = reply;
    expected.resize(3332, 0);
    EXPECT_EQ(list, expected);
}

TEST_F(OpsTest, GetBssidListFailsOnAnOversizedOrRefusedReply)
{
    std::vector<BYTE> list(ndis::BSSID_LIST_LENGTH, 0xAA);
    card->Answer(ndis::OID_PRIV_BSSID_LIST, Zeros(3333));
    EXPECT_FALSE(adapter->GetBssidList(list.data()));
    auto fault = card->Fail(ndis::OID_PRIV_BSSID_LIST, ndis::NDIS_STATUS_FAILURE, 2);
    EXPECT_FALSE(adapter->GetBssidList(list.data()));
    EXPECT_TRUE(card->Fired(fault));
}

TEST_F(OpsTest, ReadIndexedRecordSelectsByIndexThenReadsTheRecord)
{
    Bytes record(48);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i * 3);
    card->Answer(ndis::OID_PRIV_INDEXED_RECORD, record);
    std::vector<BYTE> out(48, 0xAA);
    EXPECT_TRUE(adapter->ReadIndexedRecord(0x01020304, out.data()));
    Bytes selector = Cat({Bytes{4, 3, 2, 1, 0, 0, 0, 0, 0, 0xFF}, Zeros(38)});
    EXPECT_EQ(Sent(),
              (std::vector<Req>{Set(ndis::OID_PRIV_INDEXED_RECORD, selector),
                                Query(ndis::OID_PRIV_INDEXED_RECORD, selector)}));
    EXPECT_EQ(out, record);
}

TEST_F(OpsTest, WriteIndexedRecordSendsTheCallersBytes)
{
    Bytes record(48, 0x5A);
    record[0] = 7;
    EXPECT_TRUE(adapter->WriteIndexedRecord(record.data()));
    EXPECT_EQ(Sent(), std::vector<Req>{Set(ndis::OID_PRIV_INDEXED_RECORD, record)});
}

} // namespace
} // namespace ops
