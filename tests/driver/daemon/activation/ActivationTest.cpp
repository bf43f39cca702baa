// wlan-driverd under socket activation: it serves on the listening socket the service manager hands it,
// leaves that socket to the manager, and refuses a handover it cannot serve on rather than guess.
#include "ActivatedDaemon.h"

#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/UniqueFd.h"
#include "platform/pcandis4/W32N.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using pcandis4::UniqueFd;
using testing_support::ActivatedDaemon;

// A bound socket of `type` at `path`, listening when asked, as a service manager prepares it.
UniqueFd BoundSocket(const std::string& path, int type, bool listening)
{
    // The descriptor is close-on-exec, so the daemon gets it only through the copy that Start
    // makes. On failure an empty UniqueFd is returned and the socket is closed.
    UniqueFd fd(::socket(AF_UNIX, type | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct is zeroed and the copy stops one byte short of the array, so the path stays
    // null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd.Get(), 4) != 0))
        return UniqueFd();
    return fd;
}

bool Exists(const std::string& path)
{
    // Only the directory entry is checked: a socket file that nobody listens on any more still
    // counts as existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The daemon's answer to a client on `path`: the driver's API version, or 0 when nobody served it.
DWORD ApiVersionServedOn(const std::string& path)
{
    // The path and the loader are process-wide. They are set before the unload and the open, so
    // that the channel opened below goes to `path`, and the path is reset at the end so that a
    // later test does not inherit it.
    pcandis4::SetDaemonSocketPath(path);
    pcandis4::RegisterDriverLoader(nullptr); // only a daemon can answer
    W32N_Unload();
    // Stays 0 when the channel cannot be opened, so a caller comparing with the real version
    // fails.
    DWORD version = 0;
    HANDLE control = W32N_OpenControlChannel();
    if (control != INVALID_HANDLE_VALUE) {
        W32N_GetDriverApiVersion(control, &version);
        W32N_CloseControlChannel(control);
    }
    W32N_Unload();
    pcandis4::SetDaemonSocketPath(std::nullopt);
    return version;
}

TEST(SocketActivation, ServesOnTheHandedSocketAndLeavesItToTheManager)
{
    ActivatedDaemon daemon;
    const std::string handedPath = daemon.Folder().File("handed.sock");
    UniqueFd handed = BoundSocket(handedPath, SOCK_STREAM, true);
    ASSERT_TRUE(handed);
    // `handed` stays open here for the whole test, as it would in a service manager, and the
    // daemon works on its own copy.
    ASSERT_TRUE(daemon.Start({handed.Get()})) << daemon.Log();

    EXPECT_EQ(ApiVersionServedOn(handedPath), 0x040Eu);
    EXPECT_FALSE(Exists(daemon.OwnSocketPath())) << "the daemon made a socket of its own beside the handed one";
    EXPECT_NE(daemon.Log().find("serving on " + handedPath), std::string::npos) << daemon.Log();

    // A clean exit with code 0 is required, so the check after it sees what the daemon does on an
    // orderly end, not what a killed process leaves behind.
    const int status = daemon.End(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Exists(handedPath)) << "the manager's socket was removed";
}

TEST(SocketActivation, VariablesMeantForAnotherProcessAreIgnored)
{
    ActivatedDaemon daemon;
    UniqueFd handed = BoundSocket(daemon.Folder().File("handed.sock"), SOCK_STREAM, true);
    ASSERT_TRUE(handed);
    // LISTEN_PID now names this test process, not the daemon. The descriptor is still there at 3,
    // but the daemon must not take it and has to fall back to the path given with --socket.
    ASSERT_TRUE(daemon.Start({handed.Get()}, /*otherPid=*/true)) << daemon.Log();

    EXPECT_EQ(ApiVersionServedOn(daemon.OwnSocketPath()), 0x040Eu);
    const int status = daemon.End(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The opposite of the handed socket: a socket file the daemon made itself must be gone after
    // its orderly end.
    EXPECT_FALSE(Exists(daemon.OwnSocketPath())) << "the daemon's own socket outlived it";
}

struct BadHandover {
    const char* name;
    int count; // descriptors handed over
    int type;  // SOCK_STREAM or SOCK_DGRAM; 0: a pipe
    bool listening;
    // A part of the reason that must appear in the daemon's log.
    const char* said;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name with a
// failure, not the raw bytes of the struct.
void PrintTo(const BadHandover& handover, std::ostream* out)
{
    *out << handover.name;
}

class RefusedHandover : public ::testing::TestWithParam<BadHandover> {};

TEST_P(RefusedHandover, EndsWithAReasonAndServesNothing)
{
    const BadHandover& c = GetParam();
    ActivatedDaemon daemon;
    // `owned` keeps the descriptors open until the test ends, while `fds` only lists the numbers
    // to hand over.
    std::vector<UniqueFd> owned;
    std::vector<int> fds;
    for (int i = 0; i < c.count; ++i) {
        if (c.type == 0) {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            owned.emplace_back(ends[0]);
            // The write end goes in last, so it is the one that back() hands over below. The read
            // end just stays open.
            owned.emplace_back(ends[1]);
        } else {
            owned.push_back(BoundSocket(daemon.Folder().File("h" + std::to_string(i)), c.type, c.listening));
            ASSERT_TRUE(owned.back());
        }
        fds.push_back(owned.back().Get());
    }

    if (daemon.Start(fds)) {
        ADD_FAILURE() << "the daemon started on a handover it cannot serve on";
        // A daemon that did start would run on until signalled, so it is killed and reaped before
        // the test gives up.
        daemon.End(SIGKILL);
        return;
    }
    // Signal 0 means only waiting: the daemon has to end by itself, and the status is its own.
    // Code 1 is its refusal, whereas 127 would mean that execve failed in the child.
    const int status = daemon.End(0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(daemon.Log().find(c.said), std::string::npos) << daemon.Log();
    EXPECT_FALSE(Exists(daemon.OwnSocketPath()));
}

// Each case breaks one condition. The two sockets are both good listeners, so only their number is
// wrong; the others hand over a single descriptor of the wrong kind or state. The names become
// part of the test names and so must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Handovers, RefusedHandover,
                         ::testing::Values(BadHandover{"TwoSockets", 2, SOCK_STREAM, true, "handed over 2 sockets"},
                                           BadHandover{"APipe", 1, 0, false, "not a listening Unix stream socket"},
                                           BadHandover{"ADatagramSocket", 1, SOCK_DGRAM, false,
                                                       "not a listening Unix stream socket"},
                                           BadHandover{"AStreamSocketNotListening", 1, SOCK_STREAM, false,
                                                       "not a listening Unix stream socket"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
