/*
 * Sets up the file-system side of a listening Unix stream socket and hands it back as an object
 * that owns the descriptor and the path. Create works in a fixed order: it checks the path length,
 * secures the folder, clears a leftover socket, binds under a tight umask and only then widens the
 * mode for a group. A failing step fills the error and ends the attempt with null. The device and
 * inode noted at the end let the destructor recognise its own socket file before removing it.
 */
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
    // "/run/x/driverd.sock" gives "/run/x", "driverd.sock" gives "." and "/driverd.sock" gives
    // "/", where a plain substr would give an empty name.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Owner-only (0700), or with a group 0750 and of that group. A folder already there must be this user's
// and closed to others; it is then given the group's access.
bool PrivateFolder(const std::string& folder, const SocketAccess& access, std::string& error)
{
    const mode_t mode = access.group ? 0750 : 0700;
    // Creates the last folder of the path only; a missing parent ends here with an error. EEXIST
    // goes on to the checks below, which a folder made just now passes through as well.
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
        error = "cannot create the socket folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder is refused like a plain file.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the socket folder " + folder + " is not a folder";
        return false;
    }
    if (!access.group) {
        // The mask 077 refuses any bit for group or others: a folder left at 0750 by a run with a
        // group gives 050 here and is turned down.
        if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
            error = "the socket folder " + folder + " must belong to this user with no access for others (0700)";
            return false;
        }
        return true;
    }
    // Group bits are let through here, since an earlier run with a group leaves 0750; only bits
    // for others refuse the folder.
    if (st.st_uid != ::geteuid() || (st.st_mode & 007) != 0) {
        error = "the socket folder " + folder + " must belong to this user with no access for others (0750)";
        return false;
    }
    // An owner of -1 leaves the owner as it is. The chmod also restores group bits that the umask
    // took from mkdir: under 077 the folder starts as 0700.
    if (::chown(folder.c_str(), static_cast<uid_t>(-1), *access.group) != 0 || ::chmod(folder.c_str(), mode) != 0) {
        error = "cannot give the socket folder " + folder + " to the group: " + std::strerror(errno);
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
    // A successful connect means that somebody is listening. Otherwise the file counts as stale
    // and is unlinked, because bind fails with EADDRINUSE on a name that exists.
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
    // With "/run/user/1000" the result is "/run/user/1000/sdwlan/driverd.sock". The empty result
    // for an unset or relative value is one that Create turns down with an error.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return {};
    return std::string(runtime) + "/sdwlan/driverd.sock";
}

std::unique_ptr<ListeningSocket> ListeningSocket::Create(const std::string& path, std::string& error,
                                                         const SocketAccess& access)
{
    if (!pcandis4::FitsSocketAddress(path)) {
        error = "socket path too long or empty: " + path;
        return nullptr;
    }
    // The folder comes first, so nothing is unlinked in a folder that failed its check.
    if (!PrivateFolder(FolderOf(path), access, error) || !ClearPath(path, error))
        return nullptr;
    pcandis4::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the terminator too, hence the + 1; the length check at the top is what keeps this
    // within sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The socket is born owner-only; there is no moment in which another user could connect.
    const mode_t previous = ::umask(0177);
    // Under the umask 0177 the file gets 0777 & ~0177 = 0600. The umask belongs to the whole
    // process, so it is put back straight after the call.
    const int bound = ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(fd.Get(), 16) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Opened to the group only once it is the group's.
    if (access.group &&
        (::chown(path.c_str(), static_cast<uid_t>(-1), *access.group) != 0 || ::chmod(path.c_str(), 0660) != 0)) {
        error = "cannot give the socket " + path + " to the group: " + std::strerror(errno);
        ::unlink(path.c_str());
        return nullptr;
    }
    if (!access.group)
        ::chmod(path.c_str(), 0600);
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<ListeningSocket>(new ListeningSocket(std::move(fd), path, st.st_dev, st.st_ino));
}

ListeningSocket::ListeningSocket(pcandis4::UniqueFd fd, std::string path, dev_t device, ino_t inode)
    : m_fd(std::move(fd)), m_path(std::move(path)), m_device(device), m_inode(inode)
{}

ListeningSocket::~ListeningSocket()
{
    // An inode number is unique only within its file system, so the device is compared as well.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(m_path.c_str());
}

} // namespace driver
