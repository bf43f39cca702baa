#include "driver/daemon/DaemonOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace driver {

const char kDaemonUsage[] =
    "usage: wlan-driverd [--socket PATH] [--scenario FILE] [--store FILE] [--ready-fd N] [--hold-oid OID]...\n"
    "                    [--max-clients N] [--idle-timeout MS] [--read-timeout MS] [--log-interval MS]\n"
    "Without --socket the socket is $XDG_RUNTIME_DIR/sdwlan/driverd.sock.\n";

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

bool IsLimit(std::string_view arg)
{
    return arg == "--max-clients" || arg == "--idle-timeout" || arg == "--read-timeout" || arg == "--log-interval";
}

// A limit of at least 1: a count, or milliseconds up to a day.
bool ParseLimit(std::string_view arg, const char* value, DaemonLimits& limits)
{
    unsigned long number = 0;
    const unsigned long max = arg == "--max-clients" ? 65536UL : 24UL * 60 * 60 * 1000;
    if (!ParseNumber(value, 10, max, number) || number == 0)
        return false;
    const std::chrono::milliseconds ms(number);
    if (arg == "--max-clients")
        limits.maxClients = number;
    else if (arg == "--idle-timeout")
        limits.idleTimeout = ms;
    else if (arg == "--read-timeout")
        limits.readTimeout = ms;
    else
        limits.logInterval = ms;
    return true;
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
                                arg == "--ready-fd" || arg == "--hold-oid" || IsLimit(arg);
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
        } else if (IsLimit(arg)) {
            if (!ParseLimit(arg, value, options.limits)) {
                error = "bad " + std::string(arg) + " " + value;
                return false;
            }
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
