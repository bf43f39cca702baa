// The two transports under the client library: what they keep of a call once it has been carried (a set
// may carry a WEP key), and how long they keep the state of a call that was given up on.
#include "RecordingMiniport.h"
#include "tests/support/ThreadDaemon.h"

#include "driver/host/DriverHost.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/InProcessTransport.h"
#include "platform/pcandis4/SocketTransport.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/DeviceNotify.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

using testing_support::RecordingMiniport;
using test::ThreadDaemon;

constexpr std::uint32_t kKeptOid = 0xFFA0C002;

bool AllZero(std::span<const std::uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host->AddBinding(u"WLAN1", card);
        card->Keep(kKeptOid);
        ASSERT_TRUE(daemon.Listening());
        socket = pcandis4::SocketTransport::Connect(daemon.Path());
        ASSERT_TRUE(socket);
    }

    // Opens the card on `transport` and returns the driver's adapter id.
    std::uint32_t OpenCard(pcandis4::ClientTransport& transport)
    {
        pcandis4::Call open;
        open.op = pcandis4::Op::OpenAdapter;
        open.name = u"WLAN1";
        auto state = std::make_shared<pcandis4::CallState>();
        transport.Start(open, state);
        EXPECT_TRUE(state->IsComplete());
        return state->GetReply().value;
    }

    std::shared_ptr<RecordingMiniport> card = std::make_shared<RecordingMiniport>();
    std::shared_ptr<driver::DriverHost> host = std::make_shared<driver::DriverHost>();
    ThreadDaemon daemon{host};
    std::shared_ptr<pcandis4::SocketTransport> socket;
};

TEST_F(TransportTest, AKeyBlockSetIsWipedFromTheCallAndEveryBufferThatCarriedIt)
{
    const std::vector<std::uint8_t> key = {0x4B, 0x45, 0x59, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
                                           0x37, 0x38, 0x39, 0x41, 0x42, 0x43, 0x44, 0x01};
    pcandis4::InProcessTransport inProcess(host);
    for (pcandis4::ClientTransport* transport :
         {static_cast<pcandis4::ClientTransport*>(socket.get()), static_cast<pcandis4::ClientTransport*>(&inProcess)}) {
        const std::uint32_t adapter = OpenCard(*transport);
        pcandis4::Call set = pcandis4::RequestCall(adapter, ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_KEY_BLOCK, key);
        auto state = std::make_shared<pcandis4::CallState>();
        transport->Start(set, state);
        ASSERT_TRUE(state->IsComplete());

        ASSERT_EQ(set.data.size(), key.size());
        EXPECT_TRUE(AllZero(set.data)) << "the call's copy of the key";
    }
    std::vector<driver::MiniportRequest> carried = card->Requests();
    std::erase_if(carried, [](const auto& r) { return r.oid != ndis::OID_PRIV_KEY_BLOCK; });
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0].data, key) << "the key reached the card before it was wiped";
    EXPECT_EQ(carried[1].data, key);
    EXPECT_TRUE(AllZero(socket->SendBuffer())) << "the socket's send buffer";
}

// A call given up on keeps its state until its late answer comes, or until the connection ends.
TEST_F(TransportTest, AnAbandonedCallsStateGoesWithItsLateAnswerOrTheConnection)
{
    const std::uint32_t adapter = OpenCard(*socket);
    std::weak_ptr<pcandis4::CallState> abandoned[2];
    for (auto& weak : abandoned) {
        auto state = std::make_shared<pcandis4::CallState>();
        pcandis4::Call query = pcandis4::RequestCall(adapter, ndis::NDIS_REQUEST_QUERY, kKeptOid, {0, 0, 0, 0});
        socket->Start(query, state);
        socket->Await(*state, pcandis4::Clock::now());
        ASSERT_FALSE(state->IsComplete());
        weak = state;
    }
    ASSERT_EQ(card->KeptCount(), 2u);
    EXPECT_EQ(socket->Outstanding(), 2u);

    ASSERT_TRUE(card->CompleteKept({ndis::NDIS_STATUS_SUCCESS, {1, 2, 3, 4}, 4, 0}));
    // The late answer was queued before these calls were sent: it comes ahead of the second's answer.
    for (int call = 0; call < 2; ++call) {
        auto probe = std::make_shared<pcandis4::CallState>();
        pcandis4::Call version;
        version.op = pcandis4::Op::GetApiVersion;
        socket->Start(version, probe);
        ASSERT_TRUE(probe->IsComplete());
    }
    EXPECT_EQ(socket->Outstanding(), 1u);
    EXPECT_TRUE(abandoned[0].expired() || abandoned[1].expired());

    socket.reset();
    EXPECT_TRUE(abandoned[0].expired() && abandoned[1].expired());
}

// A call on a connection its daemon has closed is not made: the write fails before any of it reached a daemon,
// so the library may make it anew on another, and what the daemon said before it went is still heard.
TEST(SocketTransportLossTest, ACallOnAClosedConnectionIsNotMadeAndTheDaemonsLastNoticeIsHeard)
{
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    pcandis4::SocketTransport transport{pcandis4::UniqueFd(ends[0])};
    int changes = 0;
    transport.SetDevicesChanged([&changes] { ++changes; });
    std::vector<std::pair<std::uint32_t, std::u16string>> heard;
    pcandis4::SetDeviceChangeHandler(
        [&heard](std::uint32_t event, const std::u16string& device) { heard.emplace_back(event, device); });

    std::vector<std::uint8_t> notice;
    ASSERT_TRUE(pcandis4::EncodeReply(pcandis4::DeviceChangeReply(DBT_DEVICEREMOVECOMPLETE, u"WLAN1"), notice));
    ASSERT_TRUE(pcandis4::SendAll(ends[1], notice));
    ::close(ends[1]);

    pcandis4::Call version;
    version.op = pcandis4::Op::GetApiVersion;
    auto state = std::make_shared<pcandis4::CallState>();
    EXPECT_FALSE(transport.Start(version, state)) << "the call reached no daemon";
    ASSERT_TRUE(state->IsComplete());
    EXPECT_EQ(state->GetReply().result, W32N_ERROR_DRIVER_GONE);
    EXPECT_FALSE(transport.Alive());
    EXPECT_EQ(changes, 1);
    const std::vector<std::pair<std::uint32_t, std::u16string>> expected = {{DBT_DEVICEREMOVECOMPLETE, u"WLAN1"}};
    EXPECT_EQ(heard, expected);

    auto again = std::make_shared<pcandis4::CallState>();
    EXPECT_FALSE(transport.Start(version, again)) << "nor does a later one";
    EXPECT_EQ(again->GetReply().result, W32N_ERROR_DRIVER_GONE);
    pcandis4::SetDeviceChangeHandler(nullptr);
}

} // namespace
