// CeAppMgr: the application manager stand-in that the installer starts on a package's INI file.
#include "tools/ceappmgr/Manager.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help") {
        std::cerr << "Usage: CeAppMgr [MANAGER-PATH...] PACKAGE.ini\n"
                     "Reads the package's INI file and the CAB files it names and reports what would be\n"
                     "installed on the handheld. Requests are logged to $WLAN_CEAPPMGR_LOG, else\n"
                     "$XDG_STATE_HOME/sdwlan/ceappmgr.log.\n";
        return args.empty() ? 2 : 0;
    }
    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest(args);
    (outcome.status == 0 ? std::cout : std::cerr) << (outcome.status == 0 ? "" : "CeAppMgr: ") << outcome.report;
    const std::filesystem::path log = ceappmgr::LogFilePath();
    if (!ceappmgr::AppendToLog(log, args, outcome))
        std::cerr << "CeAppMgr: cannot write the log " << log << "\n";
    return outcome.status;
}
