// Statistics and diagnostic operations: register and EEPROM access by their exact request bytes, the
// counters and how they are read, and the few messages these operations show.
#include "platform/ndis/Oids.h"
#include "tests/adapter/OpsTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace ops {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Register and EEPROM access ------------------------------------------------------------------------------

struct RegisterCase {
    const char* name;
    std::uint32_t oid;
    Bytes reply; // the register's answer to a query
    std::function<BOOL(CCardAdapter&, std::uint32_t*)> call;
    std::vector<Req> sent;
    std::uint32_t value; // what the operation read; 0xEEEE when it reads nothing
};

void PrintTo(const RegisterCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegisterAccess : public OpsTest, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterAccess, SendsTheSelectorBytesAndReadsTheReply)
{
    const RegisterCase& c = GetParam();
    card->Answer(c.oid, c.reply);
    std::uint32_t value = 0xEEEE;
    EXPECT_TRUE(c.call(*adapter, &value));
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(value, c.value);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

const Bytes kMcrRead2F4 = {0x01, 0, 0, 0, 0xF4, 0x02, 0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Registers, RegisterAccess,
    ::testing::Values(
        RegisterCase{"read bbcr",
                     ndis::OID_PRIV_BBCR,
                     {0x01, 0x05, 0x3C},
                     [](CCardAdapter& a, std::uint32_t* v) {
                         BYTE b = 0xEE;
                         BOOL ok = a.ReadBBCR(5, &b);
                         *v = b;
                         return ok;
                     },
                     {Set(ndis::OID_PRIV_BBCR, {1, 5, 0}), Query(ndis::OID_PRIV_BBCR, {1, 5, 0})},
                     0x3C},
        RegisterCase{"write bbcr",
                     ndis::OID_PRIV_BBCR,
                     {},
                     [](CCardAdapter& a, std::uint32_t*) { return a.WriteBBCR(5, 0x3C); },
                     {Set(ndis::OID_PRIV_BBCR, {0, 5, 0x3C})},
                     0xEEEE},
        RegisterCase{"read mcr value",
                     ndis::OID_PRIV_MCR,
                     Cat({Bytes{1, 0, 0, 0, 0xF4, 2, 0, 0}, Le32(0x12345678)}),
                     [](CCardAdapter& a, std::uint32_t* v) { return a.ReadMCR(0x2F4, v); },
                     {Set(ndis::OID_PRIV_MCR, kMcrRead2F4), Query(ndis::OID_PRIV_MCR, kMcrRead2F4)},
                     0x12345678},
        RegisterCase{"write mcr",
                     ndis::OID_PRIV_MCR,
                     {},
                     [](CCardAdapter& a, std::uint32_t*) {
                         DWORD value = 0xDEADBEEF;
                         return a.WriteMCR(0x00010000, &value);
                     },
                     {Set(ndis::OID_PRIV_MCR, Cat({Bytes{0, 0, 0, 0}, Le32(0x00010000), Le32(0xDEADBEEF)}))},
                     0xEEEE},
        RegisterCase{"hardware flag bit 30",
                     ndis::OID_PRIV_MCR,
                     Cat({Zeros(8), Le32(0x40000000)}),
                     [](CCardAdapter& a, std::uint32_t* v) {
                         int flag = 7;
                         BOOL ok = a.GetHardwareFlag(&flag);
                         *v = static_cast<std::uint32_t>(flag);
                         return ok;
                     },
                     {Set(ndis::OID_PRIV_MCR, kMcrRead2F4), Query(ndis::OID_PRIV_MCR, kMcrRead2F4)},
                     1},
        RegisterCase{"hardware flag bit 31",
                     ndis::OID_PRIV_MCR,
                     Cat({Zeros(8), Le32(0x80000000)}),
                     [](CCardAdapter& a, std::uint32_t* v) {
                         int flag = 7;
                         BOOL ok = a.GetHardwareFlag(&flag);
                         *v = static_cast<std::uint32_t>(flag);
                         return ok;
                     },
                     {Set(ndis::OID_PRIV_MCR, kMcrRead2F4), Query(ndis::OID_PRIV_MCR, kMcrRead2F4)},
                     0},
        RegisterCase{"eeprom size",
                     ndis::OID_PRIV_EEPROM,
                     {1, 0, 0, 0, 0x00, 0x02},
                     [](CCardAdapter& a, std::uint32_t* v) {
                         WORD size = 0xEEEE;
                         BOOL ok = a.GetEepromSize(&size);
                         *v = size;
                         return ok;
                     },
                     {Set(ndis::OID_PRIV_EEPROM, {1, 0, 0, 0, 0, 0}), Query(ndis::OID_PRIV_EEPROM, {1, 0, 0, 0, 0, 0})},
                     512},
        RegisterCase{"read eeprom",
                     ndis::OID_PRIV_EEPROM,
                     {1, 1, 7, 0, 0x34, 0x12},
                     [](CCardAdapter& a, std::uint32_t* v) {
                         WORD word = 0xEEEE;
                         BOOL ok = a.ReadEeprom(7, &word);
                         *v = word;
                         return ok;
                     },
                     {Set(ndis::OID_PRIV_EEPROM, {1, 1, 7, 0, 0, 0}), Query(ndis::OID_PRIV_EEPROM, {1, 1, 7, 0, 0, 0})},
                     0x1234},
        RegisterCase{"eeprom word 19",
                     ndis::OID_PRIV_EEPROM,
                     {1, 1, 19, 0, 0xCD, 0xAB},
                     [](CCardAdapter& a, std::uint32_t* v) {
                         WORD word = 0xEEEE;
                         BOOL ok = a.ReadEepromWord19(&word);
                         *v = word;
                         return ok;
                     },
                     {Set(ndis::OID_PRIV_EEPROM, {1, 1, 19, 0, 0, 0}),
                      Query(ndis::OID_PRIV_EEPROM, {1, 1, 19, 0, 0, 0})},
                     0xABCD},
        RegisterCase{"write eeprom",
                     ndis::OID_PRIV_EEPROM,
                     {},
                     [](CCardAdapter& a, std::uint32_t*) { return a.WriteEeprom(0x10, 0x1C); },
                     {Set(ndis::OID_PRIV_EEPROM, {0, 1, 0x10, 0, 0x1C, 0})},
                     0xEEEE},
        RegisterCase{"write aux",
                     ndis::OID_PRIV_AUX_REGISTER,
                     {},
                     [](CCardAdapter& a, std::uint32_t*) { return a.WriteAuxRegister(0x21, 0x01020304, FALSE); },
                     {Set(ndis::OID_PRIV_AUX_REGISTER, {0x21, 0, 0, 0, 4, 3, 2, 1})},
                     0xEEEE},
        RegisterCase{"write aux skipped",
                     ndis::OID_PRIV_AUX_REGISTER,
                     {},
                     [](CCardAdapter& a, std::uint32_t*) { return a.WriteAuxRegister(0x21, 5, TRUE); },
                     {},
                     0xEEEE},
        RegisterCase{"read aux",
                     ndis::OID_PRIV_AUX_REGISTER,
                     Zeros(8),
                     [](CCardAdapter& a, std::uint32_t*) { return a.ReadAuxRegister(0x21, FALSE); },
                     {Query(ndis::OID_PRIV_AUX_REGISTER, {0x21, 0, 0, 0, 0, 0, 0, 0})},
                     0xEEEE},
        RegisterCase{"read aux skipped",
                     ndis::OID_PRIV_AUX_REGISTER,
                     {},
                     [](CCardAdapter& a, std::uint32_t*) { return a.ReadAuxRegister(0x21, TRUE); },
                     {},
                     0xEEEE}));

struct BbcrFaultCase {
    bool read;
    test::Kind failing;
    std::size_t requests;
    const char16_t* message;
};

class BbcrFault : public OpsTest, public ::testing::WithParamInterface<BbcrFaultCase> {};

TEST_P(BbcrFault, NamesTheStepThatFailed)
{
    const BbcrFaultCase& c = GetParam();
    card->Answer(ndis::OID_PRIV_BBCR, {1, 5, 0x3C});
    auto fault = card->Fail(ndis::OID_PRIV_BBCR, ndis::NDIS_STATUS_FAILURE, 1, c.failing);
    BYTE value = 0xEE;
    EXPECT_FALSE(c.read ? adapter->ReadBBCR(5, &value) : adapter->WriteBBCR(5, 1));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(value, 0xEE);
    EXPECT_EQ(Sent().size(), c.requests);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(c.message)));
}

INSTANTIATE_TEST_SUITE_P(Steps, BbcrFault,
                         ::testing::Values(BbcrFaultCase{true, test::Kind::Set, 1, u"Failed to set configuration"},
                                           BbcrFaultCase{true, test::Kind::Query, 2, u"Failed to read configuration"},
                                           BbcrFaultCase{false, test::Kind::Set, 1, u"Failed to set configuration"}));

TEST_F(OpsTest, SelectThenReadOperationsStopAtAFailedSelectorAndKeepTheirValue)
{
    for (std::uint32_t oid : {ndis::OID_PRIV_MCR, ndis::OID_PRIV_EEPROM})
        card->Fail(oid, ndis::NDIS_STATUS_FAILURE, 1, test::Kind::Set);
    DWORD reg = 5;
    WORD size = 5;
    EXPECT_FALSE(adapter->ReadMCR(0x2F4, &reg));
    EXPECT_FALSE(adapter->GetEepromSize(&size));
    EXPECT_EQ(reg, 5u);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(Sent().size(), 2u); // no read-back after either refused selector
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// ---- Traffic statistics -------------------------------------------------------------------------------------

Bytes StatisticsBlock(std::uint64_t duplicates, std::uint64_t received)
{
    Bytes block = Cat({Le32(104), Zeros(4)});
    for (std::uint64_t i = 1; i <= 12; ++i) {
        std::uint64_t counter = 0x100000000ULL * i + i; // high halves that must be dropped
        if (i == 9)
            counter = duplicates;
        if (i == 10)
            counter = received;
        block = Cat({block, Le64(counter)});
    }
    return block;
}

struct Traffic {
    std::uint64_t bytesSent = 111;
    std::uint64_t bytesReceived = 111;
    int sentOk = 111;
    int sendErrors = 111;
    int receivedOk = 111;
    int receivedGood = 111;
    int receiveErrors = 111;

    BOOL Read(CCardAdapter& a)
    {
        return a.GetTrafficStatistics(&bytesSent, &bytesReceived, &sentOk, &sendErrors, &receivedOk, &receivedGood,
                                      &receiveErrors);
    }
};

class TrafficStatistics : public OpsTest {
protected:
    TrafficStatistics()
    {
        card->Answer(ndis::OID_PRIV_BYTES_SENT, Le64(0x0000000500000001ULL));
        card->Answer(ndis::OID_PRIV_BYTES_RECEIVED, Le64(0x0000000600000002ULL));
        card->AnswerWord(ndis::OID_GEN_XMIT_OK, 10);
        card->AnswerWord(ndis::OID_GEN_XMIT_ERROR, 11);
        card->AnswerWord(ndis::OID_GEN_RCV_OK, 12);
        card->AnswerWord(ndis::OID_GEN_RCV_ERROR, 13);
        card->Answer(ndis::OID_PRIV_STATISTICS, StatisticsBlock(0x700000020ULL, 0x800000030ULL));
        card->Answer(ndis::OID_PRIV_RX_ERROR_COUNTS, Cat({Le32(0xFFFF), Le32(1), Le32(2), Le32(0xFFFFFFFF)}));
    }

    static constexpr std::uint32_t kOrder[] = {ndis::OID_PRIV_BYTES_SENT, ndis::OID_PRIV_BYTES_RECEIVED,
                                               ndis::OID_GEN_XMIT_OK,     ndis::OID_GEN_XMIT_ERROR,
                                               ndis::OID_GEN_RCV_OK,      ndis::OID_GEN_RCV_ERROR,
                                               ndis::OID_PRIV_STATISTICS, ndis::OID_PRIV_RX_ERROR_COUNTS};
};

TEST_F(TrafficStatistics, ReadsEightCountersInOrderAndSumsTheGoodFrames)
{
    Traffic t;
    EXPECT_TRUE(t.Read(*adapter));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), std::size(kOrder));
    const std::uint32_t lengths[] = {8, 8, 4, 4, 4, 4, 104, 16};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i], Query(kOrder[i], Zeros(lengths[i]))) << "request " << i;
    }
    EXPECT_EQ(t.bytesSent, 0x0000000500000001ULL);
    EXPECT_EQ(t.bytesReceived, 0x0000000600000002ULL);
    EXPECT_EQ(t.sentOk, 10);
    EXPECT_EQ(t.sendErrors, 11);
    EXPECT_EQ(t.receivedOk, 12);
    EXPECT_EQ(t.receiveErrors, 13);
    // 1 + 2 + 0xFFFFFFFF + 0x20 + 0x30 wraps in 32 bits; the high halves of the 64-bit counters are dropped.
    EXPECT_EQ(t.receivedGood, 0x52);
}

TEST_F(TrafficStatistics, AFailureKeepsWhatWasAlreadyReadAndStops)
{
    for (std::size_t failing = 0; failing < std::size(kOrder); ++failing) {
        SCOPED_TRACE(failing);
        card->ClearRequests();
        auto fault = card->Fail(kOrder[failing], ndis::NDIS_STATUS_FAILURE, 1);
        Traffic t;
        EXPECT_FALSE(t.Read(*adapter));
        EXPECT_TRUE(card->Fired(fault));
        EXPECT_EQ(Sent().size(), failing + 1);
        EXPECT_EQ(t.bytesSent, failing > 0 ? 0x0000000500000001ULL : 111u);
        EXPECT_EQ(t.receiveErrors, failing > 5 ? 13 : 111);
        EXPECT_EQ(t.receivedGood, 111);
    }
}

TEST_F(TrafficStatistics, WantsTheWholeStatisticsAndCountBlocks)
{
    card->Answer(ndis::OID_PRIV_STATISTICS, Zeros(100));
    Traffic t;
    EXPECT_FALSE(t.Read(*adapter));
    EXPECT_EQ(Sent().size(), 7u);
    EXPECT_EQ(t.receivedGood, 111);

    card->Answer(ndis::OID_PRIV_STATISTICS, StatisticsBlock(0, 0));
    card->Answer(ndis::OID_PRIV_RX_ERROR_COUNTS, Zeros(12));
    EXPECT_FALSE(t.Read(*adapter));
    EXPECT_EQ(t.receivedGood, 111);
}

TEST_F(OpsTest, CountBlocksGiveTheThreeWordsAfterTheFirst)
{
    Bytes block = Cat({Le32(9), Le32(1), Le32(2), Le32(3)});
    card->Answer(ndis::OID_PRIV_RX_ERROR_COUNTS, block);
    card->Answer(ndis::OID_PRIV_DIAG_COUNTS, block);
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(adapter->GetRxErrorCounts(&a, &b, &c));
    EXPECT_EQ((std::array{a, b, c}), (std::array{1, 2, 3}));
    a = b = c = 0;
    EXPECT_TRUE(adapter->GetDiagCounts(&a, &b, &c));
    EXPECT_EQ((std::array{a, b, c}), (std::array{1, 2, 3}));
    card->Answer(ndis::OID_PRIV_DIAG_COUNTS, Zeros(15));
    a = b = c = 0;
    EXPECT_FALSE(adapter->GetDiagCounts(&a, &b, &c));
    EXPECT_EQ((std::array{a, b, c}), (std::array{0, 0, 0}));
}

TEST_F(OpsTest, WlanCountersReportTheLowHalvesAndZeroTheUnwantedOnes)
{
    card->Answer(ndis::OID_PRIV_STATISTICS, StatisticsBlock(9, 10));
    std::array<int, 12> c{};
    c.fill(-1);
    EXPECT_TRUE(
        adapter->GetWlanCounters(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11]));
    // Preset to -1, only frames sent, ACK failures, frames received and FCS errors are read.
    EXPECT_EQ(c, (std::array{1, 0, 0, 0, 0, 0, 0, 8, 0, 10, 0, 12}));

    c.fill(5);
    EXPECT_TRUE(
        adapter->GetWlanCounters(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11]));
    EXPECT_EQ(c, (std::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Sent().back(), Query(ndis::OID_PRIV_STATISTICS, Zeros(104)));
}

// Operations built on others call them through the interface, so an adapter that overrides the inner
// operation changes the outer one.
class InnerOverrides : public CCardAdapter {
public:
    using CCardAdapter::CCardAdapter;
    BOOL GetRxErrorCounts(int* managementReceived, int* controlReceived, int* nullDataReceived) override
    {
        *managementReceived = 1000;
        *controlReceived = 200;
        *nullDataReceived = 30;
        return TRUE;
    }
    BOOL ReadMCR(DWORD address, DWORD* value) override
    {
        *value = address == 0x2F4 ? 0x40000000u : 0u;
        return TRUE;
    }
    BOOL ReadEeprom(BYTE index, WORD* value) override
    {
        *value = static_cast<WORD>(index * 100);
        return TRUE;
    }
};

TEST_F(TrafficStatistics, BuiltOnOperationsCalledThroughTheInterface)
{
    InnerOverrides inner(test::kTestBinding);
    card->ClearRequests();
    Traffic t;
    EXPECT_TRUE(t.Read(inner));
    EXPECT_EQ(t.receivedGood, 1000 + 200 + 30 + 0x20 + 0x30);
    EXPECT_TRUE(card->Requests(ndis::OID_PRIV_RX_ERROR_COUNTS).empty());
    int flag = 0;
    EXPECT_TRUE(inner.GetHardwareFlag(&flag));
    EXPECT_EQ(flag, 1);
    WORD word = 0;
    EXPECT_TRUE(inner.ReadEepromWord19(&word));
    EXPECT_EQ(word, 1900);
    EXPECT_TRUE(card->Requests(ndis::OID_PRIV_MCR).empty());
    EXPECT_TRUE(card->Requests(ndis::OID_PRIV_EEPROM).empty());
}

// ---- Driver version ---------------------------------------------------------------------------------------

TEST_F(OpsTest, DriverVersionTextIsMajorDotMinor)
{
    card->AnswerWord(ndis::OID_GEN_VENDOR_DRIVER_VERSION, (3u << 16) | 20u);
    CString text(u"old");
    EXPECT_TRUE(adapter->GetDriverVersionText(&text));
    EXPECT_EQ(text, CString(u"3.20"));
    card->AnswerWord(ndis::OID_GEN_VENDOR_DRIVER_VERSION, 0xFFFF0001u);
    EXPECT_TRUE(adapter->GetDriverVersionText(&text));
    EXPECT_EQ(text, CString(u"65535.1"));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(OpsTest, DriverVersionFailureSaysSoAndKeepsTheText)
{
    auto fault = card->Fail(ndis::OID_GEN_VENDOR_DRIVER_VERSION);
    CString text(u"old");
    EXPECT_FALSE(adapter->GetDriverVersionText(&text));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(text, CString(u"old"));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Failed to read driver version")));
}

// ---- Raw diagnostic requests ----------------------------------------------------------------------------

struct DiagCase {
    const char* name;
    std::function<BOOL(CCardAdapter&)> call;
    Req sent;
};

void PrintTo(const DiagCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiagRequest : public OpsTest, public ::testing::WithParamInterface<DiagCase> {};

TEST_P(DiagRequest, SendsItsOneRequest)
{
    const DiagCase& c = GetParam();
    EXPECT_TRUE(c.call(*adapter));
    EXPECT_THAT(Sent(), ElementsAre(c.sent));
    auto fault = card->Fail(c.sent.oid, ndis::NDIS_STATUS_FAILURE, 2);
    EXPECT_FALSE(c.call(*adapter));
    EXPECT_TRUE(card->Fired(fault));
}

Bytes FrameBlock()
{
    Bytes block = Cat({Le32(3), Bytes{0xA, 0xB, 0xC}});
    block.resize(2352, 0);
    return Cat({block, Le32(0x22), Le32(0x11)});
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DiagRequest,
    ::testing::Values(
        DiagCase{"A", [](CCardAdapter& a) { return a.SendDiagCommandA(); }, Set(ndis::OID_PRIV_DIAG_COMMAND_A)},
        DiagCase{"B", [](CCardAdapter& a) { return a.SendDiagCommandB(); }, Set(ndis::OID_PRIV_DIAG_COMMAND_B)},
        DiagCase{"C", [](CCardAdapter& a) { return a.SendDiagCommandC(); }, Set(ndis::OID_PRIV_DIAG_COMMAND_C)},
        DiagCase{"D", [](CCardAdapter& a) { return a.SendDiagCommandD(); }, Set(ndis::OID_PRIV_DIAG_COMMAND_D)},
        DiagCase{"E", [](CCardAdapter& a) { return a.SendDiagCommandE(); }, Set(ndis::OID_PRIV_DIAG_COMMAND_E)},
        DiagCase{"F", [](CCardAdapter& a) { return a.SendDiagCommandF(); }, Set(ndis::OID_PRIV_DIAG_COMMAND_F)},
        DiagCase{"parameters", [](CCardAdapter& a) { return a.SetDiagParameters(-1, 2); },
                 Set(ndis::OID_PRIV_DIAG_PARAMETERS, Cat({Le32(0xFFFFFFFF), Le32(2)}))},
        DiagCase{"frame block",
                 [](CCardAdapter& a) {
                     const BYTE data[] = {0xA, 0xB, 0xC};
                     return a.SendFrameBlock(data, 3, 0x11, 0x22);
                 },
                 Set(ndis::OID_PRIV_FRAME_BLOCK, FrameBlock())}));

TEST_F(OpsTest, FrameBlockLongerThanItsRoomIsRefusedUnsent)
{
    Bytes data(ndis::FRAME_BLOCK_MAX_DATA + 1, 0x5A);
    EXPECT_FALSE(adapter->SendFrameBlock(data.data(), static_cast<DWORD>(data.size()), 0, 0));
    EXPECT_FALSE(adapter->SendFrameBlock(nullptr, 4, 0, 0));
    EXPECT_TRUE(adapter->SendFrameBlock(data.data(), static_cast<DWORD>(ndis::FRAME_BLOCK_MAX_DATA), 0, 0));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].data[ndis::FRAME_BLOCK_MAX_DATA + 3], 0x5A);
}

TEST_F(OpsTest, BlockQueriesHandOverTheReplyOnlyOnSuccess)
{
    Bytes info(ndis::INFO_BLOCK_LENGTH, 0x42);
    Bytes result(ndis::DIAG_RESULT_LENGTH, 0x24);
    card->Answer(ndis::OID_PRIV_INFO_BLOCK, info);
    card->Answer(ndis::OID_PRIV_DIAG_RESULT, result);
    card->AnswerWord(ndis::OID_PRIV_STATUS_WORD, 0xFFFFFFFE);
    Bytes infoOut(ndis::INFO_BLOCK_LENGTH, 0);
    Bytes resultOut(ndis::DIAG_RESULT_LENGTH, 0);
    int status = 0;
    EXPECT_TRUE(adapter->ReadInfoBlock(infoOut.data()));
    EXPECT_TRUE(adapter->ReadDiagResult(resultOut.data()));
    EXPECT_TRUE(adapter->GetStatusWord(&status));
    EXPECT_EQ(infoOut, info);
    EXPECT_EQ(resultOut, result);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(Sent(),
              (std::vector<Req>{Query(ndis::OID_PRIV_INFO_BLOCK, Zeros(724)),
                                Query(ndis::OID_PRIV_DIAG_RESULT, Zeros(48)),
                                Query(ndis::OID_PRIV_STATUS_WORD, Zeros(4))}));

    card->AnswerStatus(ndis::OID_PRIV_INFO_BLOCK, ndis::NDIS_STATUS_FAILURE);
    card->AnswerStatus(ndis::OID_PRIV_DIAG_RESULT, ndis::NDIS_STATUS_FAILURE);
    card->AnswerStatus(ndis::OID_PRIV_STATUS_WORD, ndis::NDIS_STATUS_FAILURE);
    std::fill(infoOut.begin(), infoOut.end(), 0x99);
    std::fill(resultOut.begin(), resultOut.end(), 0x99);
    EXPECT_FALSE(adapter->ReadInfoBlock(infoOut.data()));
    EXPECT_FALSE(adapter->ReadDiagResult(resultOut.data()));
    EXPECT_FALSE(adapter->GetStatusWord(&status));
    EXPECT_EQ(infoOut, Bytes(ndis::INFO_BLOCK_LENGTH, 0x99));
    EXPECT_EQ(resultOut, Bytes(ndis::DIAG_RESULT_LENGTH, 0x99));
    EXPECT_EQ(status, -2);
}

// ---- Without a channel ----------------------------------------------------------------------------------

TEST(AdapterWithoutChannel, EveryRequestFailsAndTheRegisterPagesStillHearOfIt)
{
    win::PromptRecorder prompts;
    CCardAdapter adapter(static_cast<CNdisChannel*>(nullptr));
    BYTE value = 7;
    DWORD reg = 7;
    std::uint64_t bytes = 7;
    int word = 7;
    CString text(u"old");
    EXPECT_FALSE(adapter.ReadBBCR(1, &value));
    EXPECT_FALSE(adapter.ReadMCR(1, &reg));
    EXPECT_FALSE(adapter.GetTrafficStatistics(&bytes, &bytes, &word, &word, &word, &word, &word));
    EXPECT_FALSE(adapter.GetDriverVersionText(&text));
    EXPECT_FALSE(adapter.SetNetworkType(0));
    EXPECT_FALSE(adapter.SetSsid(CString(u"x"), FALSE));
    EXPECT_FALSE(adapter.SetRadioState(1));
    EXPECT_EQ(adapter.GetNetworkType(&word), 5);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(reg, 7u);
    EXPECT_EQ(word, 7);
    EXPECT_THAT(prompts.texts,
                ElementsAre(CString(u"Failed to set configuration"), CString(u"Failed to read driver version"),
                            CString(u"Failed to set SSID")));
}

} // namespace
} // namespace ops
