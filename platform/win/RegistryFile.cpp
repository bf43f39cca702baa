/*
 * Chooses the store's path and gets its file ready before SQLite sees it. PrepareRegistryFile
 * makes the path absolute, then the folders, then the file, and last checks what is there; each
 * step relies on the one before. Failures leave through Fail as a RegistryFailure.
 */
#include "platform/win/RegistryFile.h"

#include "platform/win/RegistryFailure.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// The length is given because the header's 16th byte is a null, which a length taken from the
// literal would leave out.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
    throw RegistryFailure(ERROR_BADDB, "The registry store " + Quoted(path) + " " + reason);
}

// An empty HOME counts as unset. The last resort, ".", is made absolute later by Absolute.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

std::string Absolute(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    // An absolute name also keeps SQLite from ever reading it as a "file:" URI.
    std::array<char, 4096> cwd{};
    if (!getcwd(cwd.data(), cwd.size()))
        Fail(path, "cannot be located: the current folder is unknown");
    return std::string(cwd.data()) + "/" + path;
}

void MakeFolders(const std::string& file)
{
    // The search starts at 1 to pass over the root's slash. "/a/b/registry.db" makes "/a" and
    // "/a/b"; the last name is left for CreateIfMissing. Folders that exist keep their mode.
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        std::string folder = file.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            Fail(file, "cannot be created: folder " + Quoted(folder) + ": " + std::strerror(errno));
    }
}

void CreateIfMissing(const std::string& file)
{
    // O_EXCL makes creation and the test for an existing file one step. If another process makes
    // the file first, EEXIST counts as success and that file is left untouched.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The umask may only take bits away; owner read and write are what the store needs.
        fchmod(fd, 0600);
        close(fd);
        return;
    }
    if (errno != EEXIST)
        Fail(file, std::string("cannot be created: ") + std::strerror(errno));
}

void CheckExisting(const std::string& file)
{
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(file, std::string("cannot be opened: ") + std::strerror(errno));
    struct stat st {};
    std::array<std::uint8_t, 16> head{};
    ssize_t got = 0;
    // A folder can be opened for reading too, so the successful open above does not prove a
    // regular file.
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_size > 0)
        got = read(fd, head.data(), head.size());
    // Closed before the checks, because Fail throws and would leak the descriptor.
    close(fd);
    if (!regular)
        Fail(file, "is not a regular file; it was left as it is");
    // An empty file passes, as a newly created one must. A failed read counts as 0 bytes and a
    // 10-byte file is shorter than the header, so both are refused.
    if (st.st_size > 0 && !HasSqliteHeader(std::span(head.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)))))
        Fail(file, "is not a registry store (not an SQLite database); it was left as it is");
}

} // namespace

// WLAN_STORE may be relative; PrepareRegistryFile resolves it against the current folder.
std::string DefaultRegistryPath()
{
    if (const char* store = std::getenv("WLAN_STORE"); store && *store)
        return store;
    // A relative XDG_STATE_HOME is invalid and is ignored.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::string(state) + "/sdwlan/registry.db";
    return HomeFolder() + "/.local/state/sdwlan/registry.db";
}

bool HasSqliteHeader(std::span<const std::uint8_t> bytes)
{
    // The size is tested first so that the comparison cannot run past the end of bytes.
    return bytes.size() >= kSqliteMagic.size() &&
        std::equal(kSqliteMagic.begin(), kSqliteMagic.end(), bytes.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::string PrepareRegistryFile(const std::string& path)
{
    if (path.empty())
        Fail(path, "has no file name");
    std::string file = Absolute(path);
    MakeFolders(file);
    CreateIfMissing(file);
    CheckExisting(file);
    return file;
}

} // namespace win
