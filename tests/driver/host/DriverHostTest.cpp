#include "RecordingMiniport.h"

#include "driver/host/DriverHost.h"
#include "driver/host/StandInMiniport.h"
#include "driver/setup/DefaultSetup.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/win/WinTypes.h"
#include "tests/support/BindingNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using test::Utf16List;

using pcandis4::Call;
using pcandis4::Op;
using pcandis4::Reply;
using testing_support::RecordingMiniport;

constexpr std::uint32_t kPrivateOid = 0xFFA0C001;

// Collects the reply, whenever it comes; counts how often it came.
struct Catcher {
    std::optional<Reply> reply;
    int calls = 0;
    pcandis4::ReplyFn Fn()
    {
        return [this](Reply r) {
            reply = std::move(r);
            ++calls;
        };
    }
};

class DriverHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.AddBinding(u"WLAN1", card);
        host.AddBinding(u"ETHER1", std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wired));
    }

    Reply Now(const Call& call)
    {
        Catcher c;
        host.Handle(call, c.Fn());
        EXPECT_EQ(c.calls, 1) << "the host should have answered at once";
        return c.reply.value_or(Reply{});
    }

    std::uint32_t Open(const std::u16string& name)
    {
        Call call;
        call.op = Op::OpenAdapter;
        call.name = name;
        return Now(call).value;
    }

    static Call Query(std::uint32_t adapter, std::uint32_t oid, std::uint32_t length)
    {
        return pcandis4::QueryCall(adapter, oid, length);
    }

    std::shared_ptr<RecordingMiniport> card = std::make_shared<RecordingMiniport>();
    driver::DriverHost host;
};

TEST_F(DriverHostTest, ReportsItsApiVersionAndItsBindingsInTheOrderBound)
{
    Call version;
    version.op = Op::GetApiVersion;
    EXPECT_EQ(Now(version).value, 0x040Eu);

    Call list;
    list.op = Op::EnumBindings;
    EXPECT_EQ(Now(list).data, Utf16List({u"WLAN1", u"ETHER1"}));
}

TEST_F(DriverHostTest, OpeningAnAdapterSendsTheTwoStandardQueriesToItsMiniport)
{
    EXPECT_NE(Open(u"WLAN1"), 0u);

    const auto requests = card->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].type, ndis::NDIS_REQUEST_QUERY);
    EXPECT_EQ(requests[0].oid, ndis::OID_GEN_MAXIMUM_TOTAL_SIZE);
    EXPECT_EQ(requests[0].bufferLength, 4u);
    EXPECT_EQ(requests[1].type, ndis::NDIS_REQUEST_QUERY);
    EXPECT_EQ(requests[1].oid, ndis::OID_802_3_CURRENT_ADDRESS);
    EXPECT_EQ(requests[1].bufferLength, 8u);
}

TEST_F(DriverHostTest, OpeningAnUnknownBindingFailsWithFileNotFound)
{
    Call call;
    call.op = Op::OpenAdapter;
    call.name = u"wlan1"; // names compare exactly
    const Reply reply = Now(call);
    EXPECT_EQ(reply.result, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(reply.value, 0u);
}

TEST_F(DriverHostTest, ASetReachesTheMiniportWithTheCallersBytes)
{
    const std::uint32_t adapter = Open(u"WLAN1");
    card->Reply(kPrivateOid, {ndis::NDIS_STATUS_SUCCESS, {}, 3, 0});
    const Call set = pcandis4::RequestCall(adapter, ndis::NDIS_REQUEST_SET, kPrivateOid, {7, 8, 9});

    const Reply reply = Now(set);

    EXPECT_EQ(reply.ndisStatus, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(reply.bytesDone, 3u);
    EXPECT_TRUE(reply.data.empty()) << "a set returns no data";
    const auto seen = card->Requests().back();
    EXPECT_EQ(seen.type, ndis::NDIS_REQUEST_SET);
    EXPECT_EQ(seen.oid, kPrivateOid);
    EXPECT_EQ(seen.data, (std::vector<std::uint8_t>{7, 8, 9}));
}

TEST_F(DriverHostTest, RequestsOnAnUnknownOrClosedAdapterAreRefusedAsInvalidHandles)
{
    const std::uint32_t adapter = Open(u"WLAN1");
    Call close;
    close.op = Op::CloseAdapter;
    close.adapter = adapter;
    EXPECT_EQ(Now(close).result, 0u);

    for (std::uint32_t bad : {adapter, adapter + 100, 0u}) {
        EXPECT_EQ(Now(Query(bad, kPrivateOid, 4)).result, static_cast<std::uint32_t>(ERROR_INVALID_HANDLE)) << bad;
        close.adapter = bad;
        EXPECT_EQ(Now(close).result, static_cast<std::uint32_t>(ERROR_INVALID_HANDLE)) << bad;
    }
}

TEST_F(DriverHostTest, AMiniportNeverHandsBackMoreThanTheCallersBuffer)
{
    const std::uint32_t adapter = Open(u"WLAN1");
    card->Reply(kPrivateOid, {ndis::NDIS_STATUS_SUCCESS, std::vector<std::uint8_t>(16, 0xAB), 16, 0});

    const Reply reply = Now(Query(adapter, kPrivateOid, 4));

    EXPECT_EQ(reply.data.size(), 4u);
    EXPECT_EQ(reply.bytesDone, 4u);
}

TEST_F(DriverHostTest, RemovingABindingAnswersItsKeptRequestsAndFailsItsOpenAdapters)
{
    const std::uint32_t adapter = Open(u"WLAN1");
    card->Keep(kPrivateOid);
    Catcher kept;
    host.Handle(Query(adapter, kPrivateOid, 4), kept.Fn());
    ASSERT_EQ(card->KeptCount(), 1u);
    ASSERT_EQ(kept.calls, 0);

    EXPECT_TRUE(host.RemoveBinding(u"WLAN1"));

    ASSERT_EQ(kept.calls, 1);
    EXPECT_EQ(kept.reply->ndisStatus, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_TRUE(card->CompleteKept({}));
    EXPECT_EQ(kept.calls, 1) << "the miniport's late completion must not answer twice";
    EXPECT_EQ(Now(Query(adapter, kPrivateOid, 4)).ndisStatus, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(host.Bindings(), std::vector<std::u16string>{u"ETHER1"});
    EXPECT_FALSE(host.RemoveBinding(u"WLAN1"));
}

TEST_F(DriverHostTest, AKeptRequestMayBeCompletedFromAnotherThread)
{
    const std::uint32_t adapter = Open(u"WLAN1");
    card->Keep(kPrivateOid);
    Catcher kept;
    host.Handle(Query(adapter, kPrivateOid, 4), kept.Fn());
    ASSERT_EQ(card->KeptCount(), 1u);

    std::thread([&] { card->CompleteKept({ndis::NDIS_STATUS_SUCCESS, {1, 2, 3, 4}, 4, 0}); }).join();

    ASSERT_EQ(kept.calls, 1);
    EXPECT_EQ(kept.reply->data, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(DriverHostTest, AHeldOidNeverReachesTheMiniportUntilTheCardGoes)
{
    const std::uint32_t adapter = Open(u"WLAN1");
    const std::size_t before = card->Requests().size();
    host.HoldOid(kPrivateOid);
    Catcher held;
    host.Handle(Query(adapter, kPrivateOid, 4), held.Fn());

    EXPECT_EQ(held.calls, 0);
    EXPECT_EQ(card->Requests().size(), before);
    host.RemoveBinding(u"WLAN1");
    EXPECT_EQ(held.calls, 1);
}

struct StandInCase {
    const char* name;
    driver::StandInMiniport::Medium medium;
    std::uint32_t oid;
    std::uint32_t length;
    std::uint32_t status;
    std::uint32_t bytesDone;
    std::uint32_t bytesNeeded;
    std::uint32_t word; // the answer of a 4-byte query
};

class StandInMiniportTest : public ::testing::TestWithParam<StandInCase> {};

TEST_P(StandInMiniportTest, AnswersOnlyTheQueriesOfAnAdapterOpenAndAWirelessOneTheNetworkType)
{
    const StandInCase& c = GetParam();
    driver::StandInMiniport miniport(c.medium);
    driver::MiniportReply got;
    miniport.Request({ndis::NDIS_REQUEST_QUERY, c.oid, c.length, std::vector<std::uint8_t>(c.length)},
                     [&](driver::MiniportReply r) { got = std::move(r); });
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.bytesDone, c.bytesDone);
    EXPECT_EQ(got.bytesNeeded, c.bytesNeeded);
    EXPECT_EQ(got.data.size(), c.bytesDone);
    if (got.data.size() == 4) {
        EXPECT_EQ(ndis::get_le32(got.data, 0), c.word);
    }
}

constexpr auto kWired = driver::StandInMiniport::Medium::Wired;
constexpr auto kWireless = driver::StandInMiniport::Medium::Wireless;

INSTANTIATE_TEST_SUITE_P(
    Oids, StandInMiniportTest,
    ::testing::Values(StandInCase{"WiredMaximumTotalSize", kWired, ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, 4,
                                  ndis::NDIS_STATUS_SUCCESS, 4, 0, 1514},
                      StandInCase{"WiredCurrentAddress", kWired, ndis::OID_802_3_CURRENT_ADDRESS, 8,
                                  ndis::NDIS_STATUS_SUCCESS, 6, 0, 0},
                      StandInCase{"WiredCurrentAddressShortBuffer", kWired, ndis::OID_802_3_CURRENT_ADDRESS, 4,
                                  ndis::NDIS_STATUS_INVALID_LENGTH, 0, 6, 0},
                      StandInCase{"WiredNetworkTypeInUse", kWired, ndis::OID_802_11_NETWORK_TYPE_IN_USE, 4,
                                  ndis::NDIS_STATUS_NOT_SUPPORTED, 0, 0, 0},
                      StandInCase{"WirelessMaximumTotalSize", kWireless, ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, 4,
                                  ndis::NDIS_STATUS_SUCCESS, 4, 0, 1530},
                      StandInCase{"WirelessNetworkTypeInUse", kWireless, ndis::OID_802_11_NETWORK_TYPE_IN_USE, 4,
                                  ndis::NDIS_STATUS_SUCCESS, 4, 0, 1},
                      StandInCase{"WirelessSsid", kWireless, ndis::OID_PRIV_SSID, 36, ndis::NDIS_STATUS_NOT_SUPPORTED,
                                  0, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// After the id counter goes round, an open skips 0 and every id still open, so that no client's live
// handle ever names another's adapter.
TEST_F(DriverHostTest, AdapterIdsSkipZeroAndIdsStillOpenWhenTheCounterGoesRound)
{
    const std::uint32_t first = Open(u"WLAN1");
    const std::uint32_t second = Open(u"ETHER1");
    ASSERT_EQ((std::vector<std::uint32_t>{first, second}), (std::vector<std::uint32_t>{1, 2}));
    host.SetNextAdapterId(0xFFFFFFFF);

    EXPECT_EQ(Open(u"WLAN1"), 0xFFFFFFFFu);
    const std::uint32_t wrapped = Open(u"WLAN1");
    EXPECT_EQ(wrapped, 3u);

    Call close;
    close.op = Op::CloseAdapter;
    close.adapter = wrapped;
    ASSERT_EQ(Now(close).result, 0u);
    close.adapter = first;
    ASSERT_EQ(Now(close).result, 0u);
    EXPECT_EQ(Now(Query(second, ndis::OID_802_3_CURRENT_ADDRESS, 8)).ndisStatus, ndis::NDIS_STATUS_SUCCESS)
        << "the adapter that was never closed still answers";
}

TEST_F(DriverHostTest, ClosingAnAdapterAbortsTheRequestsItsMiniportKeepsAndForgetsThem)
{
    card->Keep(kPrivateOid);
    const std::uint32_t adapter = Open(u"WLAN1");
    std::vector<Catcher> kept(3);
    for (Catcher& c : kept)
        host.Handle(Query(adapter, kPrivateOid, 4), c.Fn());
    EXPECT_EQ(host.PendingCount(), 3u);

    Call close;
    close.op = Op::CloseAdapter;
    close.adapter = adapter;
    EXPECT_EQ(Now(close).result, 0u);

    EXPECT_EQ(host.PendingCount(), 0u);
    for (const Catcher& c : kept) {
        ASSERT_EQ(c.calls, 1);
        EXPECT_EQ(c.reply->ndisStatus, ndis::NDIS_STATUS_REQUEST_ABORTED);
    }
    ASSERT_TRUE(card->CompleteKept({}));
    EXPECT_EQ(kept[0].calls, 1) << "the miniport's late answer finds the request answered";
}

TEST_F(DriverHostTest, ARequestTheMiniportAnswersIsForgotten)
{
    card->Keep(kPrivateOid);
    const std::uint32_t adapter = Open(u"WLAN1");
    Catcher kept;
    host.Handle(Query(adapter, kPrivateOid, 4), kept.Fn());
    EXPECT_EQ(host.PendingCount(), 1u);
    ASSERT_TRUE(card->CompleteKept({}));
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST(DefaultHostTest, BindsTheCardAndAWiredAdapterAndOnlyTheCardAnswers80211)
{
    const driver::CardSetup setup = driver::MakeDefaultHost(
        {"", "", {driver::CardChoice::Kind::Sim, ""}, "", nullptr, nullptr, nullptr});
    ASSERT_TRUE(setup.ok()) << setup.error().Message();
    const auto& host = setup.value().host;
    EXPECT_EQ(host->Bindings(), (std::vector<std::u16string>{u"WRX50401", u"ETHER1"}));

    for (const auto& [name, status] :
         {std::pair{u"WRX50401", ndis::NDIS_STATUS_SUCCESS}, std::pair{u"ETHER1", ndis::NDIS_STATUS_NOT_SUPPORTED}}) {
        Catcher opened;
        Call open;
        open.op = Op::OpenAdapter;
        open.name = name;
        host->Handle(open, opened.Fn());
        ASSERT_TRUE(opened.reply && opened.reply->result == 0);

        const Call query = pcandis4::QueryCall(opened.reply->value, ndis::OID_802_11_NETWORK_TYPE_IN_USE, 4);
        Catcher answered;
        host->Handle(query, answered.Fn());
        ASSERT_TRUE(answered.reply);
        EXPECT_EQ(answered.reply->ndisStatus, status);
        EXPECT_EQ(answered.reply->bytesDone, status == ndis::NDIS_STATUS_SUCCESS ? 4u : 0u);
    }
}

} // namespace
