// Requests the driver keeps belong to the client that made them: when it closes the adapter or goes,
// they are answered (if it is still there to hear) and freed, so nothing of it piles up in the host.
#include "tests/support/RawClient.h"
#include "tests/support/ThreadDaemon.h"

#include "driver/host/StandInMiniport.h"
#include "platform/ndis/NdisStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::RawClient;

constexpr std::uint32_t kHeldOid = 0xFFA0C0FF;
constexpr int kHeld = 100;

// Bounded: only against a hang if the daemon never lets go.
template <typename Condition>
bool WaitFor(Condition condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class HeldRequestsTest : public ::testing::Test {
protected:
    HeldRequestsTest()
    {
        host->AddBinding(u"ETHER1", std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wired));
        host->HoldOid(kHeldOid);
    }

    // A client with an adapter and kHeld requests the driver keeps; the adapter's id.
    std::uint32_t HoldRequests(RawClient& client)
    {
        const auto adapter = client.Open(u"ETHER1");
        EXPECT_TRUE(adapter && adapter->result == 0);
        for (int i = 0; i < kHeld; ++i) {
            const auto reply = client.Request(adapter->value, 0, kHeldOid, std::vector<std::uint8_t>(4));
            EXPECT_TRUE(reply && reply->phase == pcandis4::Phase::Pending);
        }
        EXPECT_EQ(host->PendingCount(), static_cast<std::size_t>(kHeld));
        return adapter ? adapter->value : 0;
    }

    std::shared_ptr<driver::DriverHost> host = std::make_shared<driver::DriverHost>();
    test::ThreadDaemon daemon{host};
};

TEST_F(HeldRequestsTest, ClosingTheAdapterAbortsItsRequestsAndFreesThem)
{
    RawClient client(daemon.Path());
    const std::uint32_t adapter = HoldRequests(client);

    pcandis4::Call close;
    close.op = pcandis4::Op::CloseAdapter;
    close.adapter = adapter;
    const auto closed = client.Ask(close);
    ASSERT_TRUE(closed);
    int aborted = closed->phase == pcandis4::Phase::Completion ? 1 : 0;
    while (aborted < kHeld) {
        const auto reply = client.Next();
        ASSERT_TRUE(reply) << aborted;
        if (reply->phase != pcandis4::Phase::Completion)
            continue;
        EXPECT_EQ(reply->ndisStatus, ndis::NDIS_STATUS_REQUEST_ABORTED);
        ++aborted;
    }
    EXPECT_EQ(host->PendingCount(), 0u);
}

TEST_F(HeldRequestsTest, AClientThatGoesLeavesNoRequestBehind)
{
    {
        RawClient client(daemon.Path());
        HoldRequests(client);
    }
    EXPECT_TRUE(WaitFor([&] { return daemon.ClientCount() == 0; }));
    EXPECT_EQ(host->PendingCount(), 0u);
}

} // namespace
