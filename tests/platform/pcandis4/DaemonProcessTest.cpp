// The real wlan-driverd as a separate process: its socket, its clean stop, and the faults a client must
// survive (a daemon killed or stopped under a pending request) and the daemon must survive (bad frames).
#include "tests/support/DaemonProcess.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/DeviceNotify.h"
#include "platform/win/IpHelper.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <cstdlib>

namespace {

using testing_support::DaemonProcess;

constexpr DWORD kHeldOid = 0xFFA0C0FF;

class DaemonProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(daemon.Start({"--hold-oid", "FFA0C0FF"})) << daemon.Log();
        pcandis4::SetDaemonSocketPath(daemon.SocketPath());
        pcandis4::RegisterDriverLoader(nullptr); // only the daemon can answer
        W32N_Unload();
        W32N_SetWaitBound(10000); // a generous bound: a death must be noticed long before it
    }

    void TearDown() override
    {
        W32N_Unload();
        pcandis4::SetDaemonSocketPath(std::nullopt);
        W32N_SetWaitBound(0);
    }

    DaemonProcess daemon;
};

TEST_F(DaemonProcessTest, ServesOnAnOwnerOnlySocketInAnOwnerOnlyFolder)
{
    struct stat socket {
    }, folder{};
    ASSERT_EQ(::stat(daemon.SocketPath().c_str(), &socket), 0);
    ASSERT_EQ(::stat(daemon.Folder().Path().c_str(), &folder), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    HANDLE control = W32N_OpenControlChannel();
    ASSERT_NE(control, INVALID_HANDLE_VALUE);
    DWORD version = 0;
    EXPECT_EQ(W32N_GetDriverApiVersion(control, &version), 0u);
    EXPECT_EQ(version, 0x040Eu);
    W32N_CloseControlChannel(control);
}

TEST_F(DaemonProcessTest, TheEnvironmentNamesTheSocketWhenNoPathWasSet)
{
    pcandis4::SetDaemonSocketPath(std::nullopt);
    ::setenv("WLAN_DRIVER_SOCKET", daemon.SocketPath().c_str(), 1);
    HANDLE control = W32N_OpenControlChannel();
    ::unsetenv("WLAN_DRIVER_SOCKET");
    EXPECT_NE(control, INVALID_HANDLE_VALUE);
    W32N_CloseControlChannel(control);
}

TEST_F(DaemonProcessTest, TermRemovesTheSocketAndEndsCleanly)
{
    const int status = daemon.Signal(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat gone {};
    EXPECT_NE(::stat(daemon.SocketPath().c_str(), &gone), 0);
}

TEST_F(DaemonProcessTest, ADaemonKilledUnderAPendingRequestFailsItInsteadOfHangingTheCaller)
{
    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    W32N_REQUEST* request = W32N_AllocateRequest();
    std::uint8_t buffer[4] = {};
    request->Oid = kHeldOid;
    request->Buffer = buffer;
    request->BufferLength = sizeof buffer;
    ASSERT_EQ(W32N_SubmitRequest(adapter, request), W32N_PENDING);

    const int status = daemon.Signal(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the daemon really died";
    W32N_SetWaitBound(50); // how long the next call waits for a daemon to come back

    EXPECT_EQ(W32N_WaitForRequest(request, INFINITE), W32N_ERROR_DRIVER_GONE);
    DWORD length = 4;
    DWORD ndisStatus = 0;
    EXPECT_EQ(W32N_QueryOidSync(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, buffer, &length, &ndisStatus),
              W32N_ERROR_DRIVER_GONE);
    EXPECT_EQ(W32N_OpenControlChannel(), INVALID_HANDLE_VALUE) << "no daemon and no driver to load";
    W32N_FreeRequest(request);
    W32N_CloseAdapter(adapter);
}

TEST_F(DaemonProcessTest, AStoppedDaemonFailsCallsAtTheBoundInsteadOfHangingTheCaller)
{
    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(daemon.Stop()) << "the daemon really stopped";
    W32N_SetWaitBound(20);

    std::uint8_t buffer[4] = {};
    DWORD length = 4;
    DWORD ndisStatus = 0;
    EXPECT_EQ(W32N_QueryOidSync(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, buffer, &length, &ndisStatus),
              static_cast<DWORD>(ERROR_TIMEOUT));
    W32N_CloseAdapter(adapter);
}

DWORD QueryNetworkType(HANDLE adapter)
{
    std::uint8_t buffer[4] = {};
    DWORD length = sizeof buffer;
    DWORD ndisStatus = 0xFFFFFFFF;
    const DWORD result = W32N_QueryOidSync(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, buffer, &length, &ndisStatus);
    return result != 0 ? result : ndisStatus;
}

// A daemon stopped either way and started again on its socket: the handles opened on the first serve on.
TEST_F(DaemonProcessTest, ARestartedDaemonServesTheHandlesOpenedOnTheOneBefore)
{
    HANDLE control = W32N_OpenControlChannel();
    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    ASSERT_EQ(QueryNetworkType(adapter), ndis::NDIS_STATUS_SUCCESS);
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        daemon.Signal(signal);
        ASSERT_TRUE(daemon.Start({}, daemon.SocketPath())) << daemon.Log();

        EXPECT_EQ(QueryNetworkType(adapter), ndis::NDIS_STATUS_SUCCESS);
        DWORD version = 0;
        EXPECT_EQ(W32N_GetDriverApiVersion(control, &version), 0u);
    }
    W32N_CloseAdapter(adapter);
    W32N_CloseControlChannel(control);
}

// Nothing a page shows of a card may outlive its driver: a daemon that stays away longer than the wait
// bound takes the card out, once, and its address with it.
TEST_F(DaemonProcessTest, ADaemonThatStaysAwayPastTheBoundCountsAsTheCardsRemoval)
{
    win::SetHostInterfacesListed(false);
    std::vector<std::pair<std::uint32_t, std::u16string>> heard;
    pcandis4::SetDeviceChangeHandler(
        [&heard](std::uint32_t event, const std::u16string& device) { heard.emplace_back(event, device); });
    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    ULONG size = 0;
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_BUFFER_OVERFLOW) << "the daemon's card is listed";

    daemon.Signal(SIGKILL);
    W32N_SetWaitBound(50);
    EXPECT_EQ(QueryNetworkType(adapter), W32N_ERROR_DRIVER_GONE);
    EXPECT_EQ(QueryNetworkType(adapter), W32N_ERROR_DRIVER_GONE);

    const std::vector<std::pair<std::uint32_t, std::u16string>> expected = {{DBT_DEVICEREMOVECOMPLETE, u"WRX50401"}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_NO_DATA) << "the card's address went with it";
    W32N_CloseAdapter(adapter);
    pcandis4::SetDeviceChangeHandler(nullptr);
    win::SetHostInterfacesListed(true);
}

// The IP helper lists the daemon's card as it lists one hosted in this process.
TEST_F(DaemonProcessTest, TheDaemonsCardAddressesReachThisProcesssIpHelper)
{
    win::SetHostInterfacesListed(false);
    HANDLE control = W32N_OpenControlChannel();
    ASSERT_NE(control, INVALID_HANDLE_VALUE);

    IP_ADAPTER_INFO info[4] = {};
    ULONG size = sizeof info;
    ASSERT_EQ(GetAdaptersInfo(info, &size), static_cast<ULONG>(ERROR_SUCCESS));
    EXPECT_STREQ(info[0].AdapterName, "WRX50401");
    EXPECT_STREQ(info[0].IpAddressList.IpAddress.String, "192.168.1.23");
    EXPECT_EQ(info[0].Next, nullptr);
    W32N_CloseControlChannel(control);
    win::SetHostInterfacesListed(true);
}

TEST(DaemonStoreTest, ADaemonTellsItsClientsTheStoreItReads)
{
    test::TempFolder folder;
    const std::string store = folder.File("parms.db");
    for (const auto& [options, expected] : {std::pair{std::vector<std::string>{"--store", store}, store},
                                            std::pair{std::vector<std::string>{}, std::string()}}) {
        SCOPED_TRACE(expected);
        DaemonProcess daemon;
        ASSERT_TRUE(daemon.Start(options)) << daemon.Log();
        pcandis4::SetDaemonSocketPath(daemon.SocketPath());
        W32N_Unload();
        EXPECT_EQ(pcandis4::DaemonStorePath(), std::optional<std::string>(expected));
    }
    W32N_Unload();
    pcandis4::SetDaemonSocketPath(folder.File("none.sock"));
    EXPECT_EQ(pcandis4::DaemonStorePath(), std::nullopt) << "no daemon, nothing told";
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

// A frame the daemon must refuse: it closes that client and serves the others.
struct BadFrame {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool thenClose; // the client stops sending (a truncated frame)
};

std::vector<std::uint8_t> GoodOpen()
{
    pcandis4::Call call;
    call.op = pcandis4::Op::OpenAdapter;
    call.name = u"WRX50401";
    std::vector<std::uint8_t> frame;
    pcandis4::EncodeCall(call, frame);
    return frame;
}

std::vector<std::uint8_t> Patched(std::size_t offset, std::uint32_t value)
{
    auto frame = GoodOpen();
    ndis::put_le32(frame, offset, value);
    return frame;
}

std::vector<BadFrame> BadFrames()
{
    const std::size_t body = pcandis4::kFrameHeader;
    auto truncated = GoodOpen();
    truncated.resize(truncated.size() - 3);
    return {
        {"zero length", {0, 0, 0, 0}, false},
        {"longer than the limit", {0x01, 0x00, 0x01, 0x00}, false},
        {"length all ones", {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"unknown call", Patched(body + 0, 99), false},
        {"name longer than the limit", Patched(body + 24, 300), false},
        {"name past the end", Patched(body + 24, 200), false},
        {"data on an open", Patched(body + 28 + 16, 1), false},
        {"truncated body", truncated, true},
    };
}

TEST_F(DaemonProcessTest, ABadFrameClosesOnlyItsOwnConnection)
{
    HANDLE control = W32N_OpenControlChannel();
    ASSERT_NE(control, INVALID_HANDLE_VALUE);
    for (const BadFrame& bad : BadFrames()) {
        SCOPED_TRACE(bad.name);
        pcandis4::UniqueFd raw = pcandis4::ConnectUnix(daemon.SocketPath());
        ASSERT_TRUE(raw);
        const timeval limit{10, 0}; // only against a hang if the daemon wrongly keeps the connection
        ::setsockopt(raw.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ASSERT_TRUE(pcandis4::SendAll(raw.Get(), bad.bytes));
        if (bad.thenClose)
            ::shutdown(raw.Get(), SHUT_WR);

        std::uint8_t reply[64];
        EXPECT_EQ(::recv(raw.Get(), reply, sizeof reply, 0), 0) << "the daemon should have closed this connection";

        DWORD version = 0;
        EXPECT_EQ(W32N_GetDriverApiVersion(control, &version), 0u) << "another client is still served";
    }
    // Each frame the daemon refused (all but the one the client cut short) left its reason in the log.
    const std::string log = daemon.Log();
    std::size_t refusals = 0;
    for (auto at = log.find("dropped a client"); at != std::string::npos; at = log.find("dropped a client", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, BadFrames().size() - 1) << log;
    W32N_CloseControlChannel(control);
}

TEST(DaemonStartTest, RefusesASocketFolderOthersCanEnter)
{
    test::TempFolder shared;
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0755), 0);
    DaemonProcess daemon;

    EXPECT_FALSE(daemon.Start({}, shared.File("driverd.sock")));

    const int status = daemon.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(daemon.Log().find("no access for others"), std::string::npos) << daemon.Log();
    struct stat none {};
    EXPECT_NE(::stat(shared.File("driverd.sock").c_str(), &none), 0);
}

TEST(DaemonStartTest, LeavesALiveDaemonsSocketAlone)
{
    DaemonProcess first;
    ASSERT_TRUE(first.Start());
    DaemonProcess second;

    EXPECT_FALSE(second.Start({}, first.SocketPath()));

    const int status = second.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(pcandis4::ConnectUnix(first.SocketPath())) << "the first daemon still serves";
}

} // namespace
