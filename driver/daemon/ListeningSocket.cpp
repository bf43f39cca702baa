#include "driver/daemon/ListeningSocket.h"

#include "platform/pcandis4/UnixSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace driver {

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool OwnerOnlyFolder(const std::string& folder, std::string& error)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the socket folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the socket folder " + folder + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        error = "the socket folder " + folder + " must belong to this user with no access for others (0700)";
        return false;
    }
    return true;
}

// Clears the way for a new socket: a stale one goes, a live one or anything else stays.
bool ClearPath(const std::string& path, std::string& error)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return true;
    if (!S_ISSOCK(st.st_mode)) {
        error = path + " exists and is not a socket";
        return false;
    }
    if (pcandis4::ConnectUnix(path)) {
        error = "another daemon is serving on " + path;
        return false;
    }
    ::unlink(path.c_str());
    return true;
}

} // namespace

std::string ListeningSocket::DefaultPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return {};
    return std::string(runtime) + "/sdwlan/driverd.sock";
}

std::unique_ptr<ListeningSocket> ListeningSocket::Create(const std::string& path, std::string& error)
{
    if (!pcandis4::FitsSocketAddress(path)) {
        error = "socket path too long or empty: " + path;
        return nullptr;
    }
    if (!OwnerOnlyFolder(FolderOf(path), error) || !ClearPath(path, error))
        return nullptr;
    pcandis4::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The socket is born owner-only; there is no moment in which another user could connect.
    const mode_t previous = ::umask(0177);
    const int bound = ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(fd.Get(), 16) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    ::chmod(path.c_str(), 0600);
    return std::unique_ptr<ListeningSocket>(new ListeningSocket(std::move(fd), path, st.st_dev, st.st_ino));
}

ListeningSocket::ListeningSocket(pcandis4::UniqueFd fd, std::string path, dev_t device, ino_t inode)
    : fd_(std::move(fd)), path_(std::move(path)), device_(device), inode_(inode)
{
}

ListeningSocket::~ListeningSocket()
{
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
        ::unlink(path_.c_str());
}

} // namespace driver
