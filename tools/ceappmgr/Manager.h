// The application manager stand-in: it is given a package's INI file, reads the package, and reports
// what it would install on the connected handheld (the component, its CAB files and the files in each)
// instead of installing it. Every request is appended to a log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ceappmgr {

// The INI file among the arguments: the last one ending in ".ini". The desktop hands the manager one
// line that the manager splits at blanks, so a path with blanks may arrive in pieces before it; only the
// INI path counts.
std::optional<std::string> FindIniArgument(const std::vector<std::string>& args);

// Where an argument's file lies on this host: desktop paths ("C:\...", or any with a backslash) go
// through the desktop's drive mapping, other paths are the host's own.
std::optional<std::filesystem::path> HostPathOf(const std::string& argument);

struct Outcome {
    int status = 0;     // the exit status: 0 when the package could be read
    std::string report; // the listing, or what was wrong
};

Outcome ProcessRequest(const std::vector<std::string>& args);

// WLAN_CEAPPMGR_LOG, else $XDG_STATE_HOME/sdwlan/ceappmgr.log (~/.local/state/sdwlan/ceappmgr.log).
std::filesystem::path LogFilePath();

// Appends one record (the arguments and the outcome) in one write, so that managers started at the same
// time do not mix their records. False when the log cannot be written.
bool AppendToLog(const std::filesystem::path& log, const std::vector<std::string>& args, const Outcome& outcome);

} // namespace ceappmgr
