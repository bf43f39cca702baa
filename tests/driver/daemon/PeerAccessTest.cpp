// Who may use the daemon: the decision on a peer's credentials, the modes and group of the socket and its
// folder, and the built daemon given a group.
#include "driver/daemon/PeerAccess.h"
#include "driver/daemon/ListeningSocket.h"
#include "platform/pcandis4/UnixSocket.h"
#include "tests/support/DaemonProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using driver::PeerAllowed;
using driver::PeerCredentials;
using driver::SocketAccess;

constexpr uid_t kSelf = 1000;
constexpr uid_t kOther = 1001;
constexpr gid_t kNetdev = 108;
constexpr gid_t kUsers = 100;

struct PeerCase {
    const char* name;
    PeerCredentials peer;
    SocketAccess access;
    bool allowed;
};

TEST(PeerAccessTest, OwnUserAlwaysAndOthersOnlyThroughTheGroup)
{
    const std::vector<PeerCase> cases = {
        {"this user, owner only", {kSelf, kUsers, {}}, {}, true},
        {"this user, with a group", {kSelf, kUsers, {}}, {kNetdev}, true},
        {"another user, owner only, even in the group", {kOther, kNetdev, {kNetdev}}, {}, false},
        {"another user whose group it is", {kOther, kNetdev, {}}, {kNetdev}, true},
        {"another user with it among his groups", {kOther, kUsers, {kUsers, 27, kNetdev}}, {kNetdev}, true},
        {"another user outside the group", {kOther, kUsers, {kUsers, 27}}, {kNetdev}, false},
        {"root outside the group", {0, 0, {}}, {kNetdev}, false},
    };
    for (const PeerCase& c : cases)
        EXPECT_EQ(PeerAllowed(c.peer, kSelf, c.access), c.allowed) << c.name;
}

TEST(PeerAccessTest, ReadsTheCredentialsOfTheOtherEnd)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const auto peer = driver::ReadPeerCredentials(pair[0]);
    ::close(pair[0]);
    ::close(pair[1]);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->uid, ::geteuid());
    EXPECT_EQ(peer->gid, ::getegid());
    std::vector<gid_t> own(static_cast<std::size_t>(::getgroups(0, nullptr)));
    own.resize(static_cast<std::size_t>(::getgroups(static_cast<int>(own.size()), own.data())));
    for (gid_t group : own)
        EXPECT_NE(std::find(peer->groups.begin(), peer->groups.end(), group), peer->groups.end()) << group;
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(PeerAccessTest, SocketAndFolderAreOwnerOnlyWithoutAGroupAndTheGroupsWithOne)
{
    struct ModeCase {
        SocketAccess access;
        mode_t folderMode;
        mode_t socketMode;
    };
    for (const ModeCase& c : {ModeCase{{}, 0700, 0600}, ModeCase{{::getegid()}, 0750, 0660}}) {
        test::TempFolder folder;
        const std::string path = folder.File("run/driverd.sock");
        std::string error;
        const auto socket = driver::ListeningSocket::Create(path, error, c.access);
        ASSERT_TRUE(socket) << error;
        EXPECT_EQ(StatOf(folder.File("run")).st_mode & 0777, c.folderMode);
        EXPECT_EQ(StatOf(path).st_mode & 0777, c.socketMode);
        if (c.access.group) {
            EXPECT_EQ(StatOf(folder.File("run")).st_gid, *c.access.group);
            EXPECT_EQ(StatOf(path).st_gid, *c.access.group);
        }
    }
}

TEST(PeerAccessTest, AFolderOpenToOthersIsRefusedEvenWithAGroup)
{
    test::TempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("run").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.File("run").c_str(), 0755), 0);
    std::string error;
    EXPECT_FALSE(driver::ListeningSocket::Create(folder.File("run/driverd.sock"), error, {::getegid()}));
    EXPECT_NE(error.find("no access for others"), std::string::npos) << error;
}

TEST(PeerAccessTest, TheDaemonGivenItsUsersGroupServesOnTheGroupsSocket)
{
    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    testing_support::DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start({"--group", own->gr_name})) << daemon.Log();
    const struct stat st = StatOf(daemon.SocketPath());
    EXPECT_EQ(st.st_mode & 0777, 0660);
    EXPECT_EQ(st.st_gid, ::getegid());
    EXPECT_TRUE(pcandis4::ConnectUnix(daemon.SocketPath()));
}

} // namespace
