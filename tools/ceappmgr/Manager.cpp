/*
 * Answers a request to install a package with a report and a status, and installs nothing.
 * ProcessRequest picks the INI path from the arguments, maps it to a host path, reads the package
 * and lists each CAB found beside the INI file. AppendToLog is a separate step that writes the
 * arguments and the finished Outcome to the log, so it has to come after ProcessRequest. Text from
 * arguments and files passes through Printable on its way into a report or the log.
 */
#include "tools/ceappmgr/Manager.h"

#include "platform/win/Paths.h"
#include "tools/ceappmgr/AppManagerIni.h"
#include "tools/ceappmgr/CabFileList.h"
#include "tools/ceappmgr/IniFile.h"
#include "tools/ceappmgr/Printable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ceappmgr {

namespace {

bool EndsWithIni(const std::string& argument)
{
    return argument.size() >= 4 && EqualsNoCase(std::string_view(argument).substr(argument.size() - 4), ".ini");
}

// Reads a whole file of at most limit bytes; a larger one yields an error rather than its bytes.
std::optional<std::string> ReadBounded(const fs::path& path, std::size_t limit, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // In pieces: a buffer of the limit would cost a CAB of a few hundred bytes 64 MiB.
    std::string bytes;
    // Asks for at most one byte beyond the limit, which is enough to tell a file that is too
    // large. For a limit of 65536 the first round reads up to 65536 bytes and the second up to 1.
    // A short read ends the loop through the stream state, and gcount still gives the bytes that
    // did arrive.
    std::array<char, 64 * 1024> piece{};
    while (bytes.size() <= limit && in) {
        in.read(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), limit + 1 - bytes.size())));
        bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (bytes.size() > limit) {
        error = path.string() + " is larger than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

// Lists one CAB; false with the fault in report when it cannot be read.
bool ListCab(const fs::path& folder, const std::string& name, std::ostringstream& report)
{
    std::string error;
    // SplitCabFiles has already refused names with a slash, backslash or colon, so the joined path
    // names an entry directly in the package's folder.
    const auto bytes = ReadBounded(folder / name, kMaxCabBytes, error);
    if (!bytes) {
        report << "CAB " << Printable(name) << ": " << Printable(error) << "\n";
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const base::Result<CabListing> cab = ReadCabFileList(std::span(data, bytes->size()));
    if (!cab.ok()) {
        report << "CAB " << Printable(name) << ": " << Printable(cab.error().Message()) << "\n";
        return false;
    }
    // Written only after the whole file table has been read, so a damaged CAB adds one fault line
    // and no partial list.
    report << "CAB " << Printable(name) << ": " << cab.value().files.size() << " file(s)\n";
    for (const CabFile& file : cab.value().files)
        report << "  " << Printable(file.name) << " (" << file.size << " bytes)\n";
    return true;
}

// The argument a failure concerns and what was wrong, both of which may quote outside text.
Outcome Failure(const std::string& argument, const std::string& message)
{
    return Outcome{1, (argument.empty() ? "" : Printable(argument) + ": ") + Printable(message) + "\n"};
}

std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The format gives 20 characters for a four-digit year, which leaves room for the terminating
    // null. The Z is correct because gmtime_r yields UTC.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

fs::path StateHome()
{
    // A relative XDG_STATE_HOME is ignored, as the log's place would then depend on the current
    // folder. If HOME is unset or empty too, the result is /.local/state.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return state;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".local" / "state";
}

} // namespace

std::optional<std::string> FindIniArgument(const std::vector<std::string>& args)
{
    // Searches from the end, so the last of several INI arguments is taken: for setup.ini and
    // game.ini in that order, game.ini.
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
        if (EndsWithIni(*it))
            return *it;
    }
    return std::nullopt;
}

std::optional<fs::path> HostPathOf(const std::string& argument)
{
    // A drive letter or any backslash marks a desktop path, so a host path with a backslash in a
    // file name is mapped as well. Everything else is a host path, and a relative one is resolved
    // against the current folder.
    const bool hasDrive = argument.size() >= 2 && argument[1] == ':';
    if (hasDrive || argument.find('\\') != std::string::npos)
        return win::MapDesktopPath(argument);
    // The system calls take null-terminated paths, so a name with a null inside would open a
    // different, shorter path.
    if (argument.find('\0') != std::string::npos)
        return std::nullopt;
    return fs::absolute(argument);
}

Outcome ProcessRequest(const std::vector<std::string>& args)
{
    const std::optional<std::string> argument = FindIniArgument(args);
    if (!argument)
        return Failure("", "no package INI file among the arguments");
    const std::optional<fs::path> ini = HostPathOf(*argument);
    if (!ini)
        return Failure(*argument, "not a path this desktop can reach");
    std::string error;
    const auto bytes = ReadBounded(*ini, kMaxIniBytes, error);
    if (!bytes)
        return Failure(*argument, error);
    const base::Result<Package> package = ReadPackage(*bytes);
    if (!package.ok())
        return Failure(*argument, package.error().Message());
    std::ostringstream report;
    const std::string component = Printable(package.value().component);
    report << "Package " << Printable(*argument) << "\n"
           << "Component " << component << " (" << Printable(package.value().description) << "), version "
           << Printable(package.value().version) << "\n";
    bool complete = true;
    // ListCab stands to the left of && so that it runs for each CAB even after one has failed; the
    // other way round, the first failure would hide the remaining CABs from the report.
    for (const std::string& cab : package.value().cabFiles)
        complete = ListCab(ini->parent_path(), cab, report) && complete;
    // The report keeps what was listed so far, both contents and faults, and lacks just the
    // closing line about installing.
    if (!complete)
        return Outcome{1, report.str()};
    report << "Would install " << component << " on the connected handheld.\n";
    return Outcome{0, report.str()};
}

fs::path LogFilePath()
{
    // An empty variable counts as unset. A set value is used as it stands, even when it is
    // relative.
    if (const char* log = std::getenv("WLAN_CEAPPMGR_LOG"); log && *log)
        return log;
    return StateHome() / "sdwlan" / "ceappmgr.log";
}

bool AppendToLog(const fs::path& log, const std::vector<std::string>& args, const Outcome& outcome)
{
    // A failure to create the folder needs no handling of its own, because the open below then
    // fails and the method returns false.
    std::error_code ignored;
    if (log.has_parent_path())
        fs::create_directories(log.parent_path(), ignored);
    std::ostringstream record;
    record << "=== " << Timestamp() << " request\n";
    for (const std::string& arg : args)
        record << "argument: " << Printable(arg) << "\n";
    record << outcome.report << "result: " << (outcome.status == 0 ? "ok" : "failed") << "\n";
    // The record is built in full and handed over in one write, which O_APPEND places at the
    // current end of the file even if another process has added to it since the open.
    const std::string text = record.str();
    // Mode 0600 lets only the owner read the log, but it applies only when this call creates the
    // file; an existing log keeps its mode.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
    // Both an error, which gives -1, and a short write count as failure; a record that was partly
    // written stays in the log.
    return written == static_cast<ssize_t>(text.size());
}

} // namespace ceappmgr
