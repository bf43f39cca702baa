// CNdisChannel: a request succeeds only when the miniport completed it with success, immediately or
// after being pending, and reports the bytes moved; every failure gives FALSE with 0 bytes.
#include "adapter/CNdisChannel.h"

#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/W32N.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Bytes;

// Members are built in the order they are declared: the card first, then the driver that binds it
// to WLAN1, then the channel that opens that name. Moving the channel above the driver would leave
// it nothing to open. The constructor body runs after all three, so the clearing drops whatever
// opening caused, and a test that counts requests sees only its own.
class NdisChannelTest : public ::testing::Test {
protected:
    NdisChannelTest() { card->ClearRequests(); }

    std::shared_ptr<test::ScriptedMiniport> card = std::make_shared<test::ScriptedMiniport>();
    test::InProcessDriver driver{{{u"WLAN1", card}}};
    CNdisChannel channel{u"WLAN1"};
};

TEST_F(NdisChannelTest, OpensTheNamedBinding)
{
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_NE(channel.GetAdapterHandle(), INVALID_HANDLE_VALUE);
}

TEST_F(NdisChannelTest, QueryGivesTheBytesTheMiniportWrote)
{
    card->Answer(ndis::OID_PRIV_BSSID, {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E});
    BYTE buffer[8] = {};
    // Preset to a number the call cannot produce here, so that a matching count proves the channel
    // wrote it.
    DWORD written = 99;
    EXPECT_TRUE(channel.QueryOid(ndis::OID_PRIV_BSSID, buffer, sizeof buffer, &written));
    EXPECT_EQ(written, 6u);
    // The reply fills six of the eight bytes, and the last two keep the zeros they started with.
    EXPECT_THAT(buffer, ElementsAre(0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0, 0));

    const auto requests = card->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].IsQuery());
    EXPECT_EQ(requests[0].oid, ndis::OID_PRIV_BSSID);
    // The card is told the room the caller offered, 8, and not the 6 bytes it went on to write.
    EXPECT_EQ(requests[0].bufferLength, 8u);
}

TEST_F(NdisChannelTest, SetCarriesTheCallersBytes)
{
    BYTE word[4] = {1, 2, 3, 4};
    DWORD read = 0;
    EXPECT_TRUE(channel.SetOid(ndis::OID_PRIV_RADIO_SWITCH, word, sizeof word, &read));
    EXPECT_EQ(read, 4u);
    const auto requests = card->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].IsSet());
    EXPECT_EQ(requests[0].data, (Bytes{1, 2, 3, 4}));
}

TEST_F(NdisChannelTest, SetWithANullBufferIsCarriedLikeAnyOther)
{
    DWORD read = 99;
    EXPECT_TRUE(channel.SetOid(ndis::OID_PRIV_BSSID_LIST_SCAN, nullptr, 0, &read));
    EXPECT_EQ(read, 0u);
    const auto requests = card->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].IsSet());
    EXPECT_EQ(requests[0].oid, ndis::OID_PRIV_BSSID_LIST_SCAN);
    EXPECT_EQ(requests[0].bufferLength, 0u);
    EXPECT_THAT(requests[0].data, IsEmpty());
}

struct StatusCase {
    const char* name;
    std::uint32_t status;
    BOOL result;
    DWORD bytes;
};

// Both tests below run for each status, so immediate and pending completion are held to the same
// table.
class ChannelStatus : public NdisChannelTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ChannelStatus, AnImmediateCompletionIsJudgedByItsStatus)
{
    // The four bytes are scripted whatever the status is, so the failing cases show that the count
    // is 0 because of the status and not for want of a reply.
    card->Answer(ndis::OID_PRIV_RSSI, test::Le32(0xFFFFFFC4), GetParam().status);
    BYTE word[4] = {};
    DWORD written = 99;
    EXPECT_EQ(channel.QueryOid(ndis::OID_PRIV_RSSI, word, sizeof word, &written), GetParam().result);
    EXPECT_EQ(written, GetParam().bytes);
}

TEST_P(ChannelStatus, APendingRequestIsWaitedForAndJudgedTheSameWay)
{
    card->Answer(ndis::OID_PRIV_RSSI, test::Le32(0xFFFFFFC4), GetParam().status);
    // The hold and the completing thread must both be in place before the query, because the query
    // blocks this thread until the request is completed or the wait gives up.
    card->Hold(ndis::OID_PRIV_RSSI);
    auto completer = card->CompleteHeldFromAnotherThread();
    BYTE word[4] = {};
    DWORD written = 99;
    EXPECT_EQ(channel.QueryOid(ndis::OID_PRIV_RSSI, word, sizeof word, &written), GetParam().result);
    EXPECT_EQ(written, GetParam().bytes);
    // Joined before the held count is read, so the other thread can no longer change it.
    completer.join();
    EXPECT_EQ(card->HeldCount(), 0u);
    if (GetParam().result) {
        // 0xFFFFFFC4 in little-endian order. The contents are checked only on success, since a
        // failed request promises nothing about the buffer.
        EXPECT_THAT(word, ElementsAre(0xC4, 0xFF, 0xFF, 0xFF));
    }
}

// The case name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Statuses, ChannelStatus,
                         ::testing::Values(StatusCase{"Success", ndis::NDIS_STATUS_SUCCESS, TRUE, 4},
                                           StatusCase{"Failure", ndis::NDIS_STATUS_FAILURE, FALSE, 0},
                                           StatusCase{"NotSupported", ndis::NDIS_STATUS_NOT_SUPPORTED, FALSE, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NdisChannelTest, ARequestThatNeverCompletesFailsOnceTheLibrarysBoundRunsOut)
{
    // The outcome does not depend on timing: the request is held until after the wait has given up.
    W32N_SetWaitBound(1);
    card->AnswerWord(ndis::OID_PRIV_RSSI, 0xFFFFFFC4);
    card->Hold(ndis::OID_PRIV_RSSI);
    BYTE word[4] = {};
    DWORD written = 99;
    EXPECT_FALSE(channel.QueryOid(ndis::OID_PRIV_RSSI, word, sizeof word, &written));
    EXPECT_EQ(written, 0u);
    // The bound belongs to the library and not to this channel, so it is put back before the
    // follow-up query, which has to be given time to succeed.
    W32N_SetWaitBound(0);
    // Giving up did not take the request away from the miniport: it is still held, and exactly one
    // is released here.
    EXPECT_EQ(card->CompleteHeld(), 1u);
    // The channel goes on working after the abandoned request.
    EXPECT_TRUE(channel.QueryOid(ndis::OID_PRIV_RSSI, word, sizeof word, &written));
    EXPECT_EQ(written, 4u);
}

TEST_F(NdisChannelTest, AReplyTooLongForTheBufferIsInvalidLengthAndFails)
{
    // Eight bytes for a buffer of four: the reply is not cut down to fit, and the count is 0
    // rather than 4 or 8.
    card->Answer(ndis::OID_PRIV_RSSI, Bytes(8, 0x11));
    BYTE word[4] = {};
    DWORD written = 99;
    EXPECT_FALSE(channel.QueryOid(ndis::OID_PRIV_RSSI, word, sizeof word, &written));
    EXPECT_EQ(written, 0u);
}

TEST_F(NdisChannelTest, AnInjectedFaultFailsTheRequest)
{
    // The fault is tied to sets of this OID. The identical call further down goes through, so one
    // failure leaves no mark on the channel.
    const auto fault = card->Fail(ndis::OID_PRIV_DESIRED_RATES, ndis::NDIS_STATUS_ADAPTER_NOT_READY, 1,
                                  test::Kind::Set);
    BYTE rates[8] = {2};
    DWORD read = 99;
    EXPECT_FALSE(channel.SetOid(ndis::OID_PRIV_DESIRED_RATES, rates, sizeof rates, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(card->Fired(fault));
    // Only the chosen request fails.
    EXPECT_TRUE(channel.SetOid(ndis::OID_PRIV_DESIRED_RATES, rates, sizeof rates, &read));
    EXPECT_EQ(read, 8u);
}

TEST_F(NdisChannelTest, AfterCloseEveryRequestFails)
{
    // Closing gives up the handle, and later requests fail before they reach the miniport, which
    // is why its record stays empty.
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.GetAdapterHandle(), INVALID_HANDLE_VALUE);
    DWORD read = 99;
    EXPECT_FALSE(channel.SetOid(ndis::OID_PRIV_BSSID_LIST_SCAN, nullptr, 0, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_THAT(card->Requests(), IsEmpty());
}

TEST_F(NdisChannelTest, AChannelOnAnUnknownBindingStaysClosedAndFailsQuietly)
{
    // Construction does not report the failure itself; a caller learns of it from IsOpen or from
    // the first request.
    CNdisChannel missing(u"NOSUCH");
    EXPECT_FALSE(missing.IsOpen());
    BYTE word[4] = {};
    DWORD written = 99;
    EXPECT_FALSE(missing.QueryOid(ndis::OID_GEN_LINK_SPEED, word, sizeof word, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_THAT(card->Requests(), IsEmpty());
}

} // namespace
