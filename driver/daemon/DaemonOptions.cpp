#include "driver/daemon/DaemonOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace driver {

const char kDaemonUsage[] =
    "usage: wlan-driverd [--socket PATH] [--scenario FILE] [--store FILE] [--ready-fd N] [--hold-oid OID]...\n";

namespace {

bool ParseNumber(const char* text, int base, unsigned long max, unsigned long& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, base);
    return errno == 0 && *end == '\0' && value <= max && text[0] != '-';
}

} // namespace

bool ParseDaemonOptions(int argc, const char* const* argv, DaemonOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        const bool takesValue = arg == "--socket" || arg == "--scenario" || arg == "--store" ||
                                arg == "--ready-fd" || arg == "--hold-oid";
        if (!takesValue) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        unsigned long number = 0;
        if (arg == "--socket") {
            options.socketPath = value;
        } else if (arg == "--scenario") {
            options.scenarioPath = value;
        } else if (arg == "--store") {
            options.storePath = value;
        } else if (arg == "--ready-fd") {
            if (!ParseNumber(value, 10, 65535, number)) {
                error = "bad --ready-fd " + std::string(value);
                return false;
            }
            options.readyFd = static_cast<int>(number);
        } else {
            if (!ParseNumber(value, 16, 0xFFFFFFFFUL, number)) {
                error = "bad --hold-oid " + std::string(value);
                return false;
            }
            options.heldOids.push_back(static_cast<std::uint32_t>(number));
        }
    }
    return true;
}

} // namespace driver
