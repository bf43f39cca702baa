#include "programs/wlan-driverd/DaemonOptions.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <optional>

namespace driverd {

namespace {

constexpr unsigned long kMaxClients = 65536;
// A time-out beyond a day is a mistake, not a plan.
constexpr unsigned long kMaxMilliseconds = 24UL * 60 * 60 * 1000;

// A limit in milliseconds, read as a number and handed on as a duration.
void AddMilliseconds(CLI::App& app, const std::string& name, std::chrono::milliseconds& limit, const std::string& what)
{
    app.add_option_function<unsigned long>(
           name, [&limit](unsigned long ms) { limit = std::chrono::milliseconds(ms); }, what)
        ->type_name("MS")
        ->check(frontend::WholeNumber(1, kMaxMilliseconds));
}

struct MetricsAddress {
    std::string host; // empty: not given
    int port = 0;
};

// [ADDRESS:]PORT, the address maybe in brackets ("[::1]:9100"); nothing when it is not that.
std::optional<MetricsAddress> SplitMetricsAddress(const std::string& value)
{
    const std::size_t colon = value.rfind(':');
    std::string port = colon == std::string::npos ? value : value.substr(colon + 1);
    if (colon == 0 || !frontend::WholeNumber(0, 65535)(port).empty())
        return std::nullopt;
    MetricsAddress address{colon == std::string::npos ? std::string() : value.substr(0, colon), std::stoi(port)};
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
        address.host = address.host.substr(1, address.host.size() - 2);
    return address;
}

void AddMetrics(CLI::App& app, DaemonOptions& options)
{
    const CLI::Validator valid(
        [](const std::string& value) {
            return SplitMetricsAddress(value) ? std::string()
                                              : std::string("needs [ADDRESS:]PORT with a port from 0 to 65535");
        },
        "");
    app.add_option_function<std::string>(
           "--metrics",
           [&options](const std::string& value) {
               const MetricsAddress address = *SplitMetricsAddress(value);
               options.metricsPort = address.port;
               if (!address.host.empty())
                   options.metricsHost = address.host;
           },
           "Serve the card's figures at http://ADDRESS:PORT/metrics (ADDRESS 127.0.0.1 unless given)")
        ->type_name("[ADDRESS:]PORT")
        ->check(valid);
}

} // namespace

frontend::ParseOutcome ParseDaemonOptions(std::span<const std::string> args, DaemonOptions& options)
{
    CLI::App app("The card's driver, served to the utility and wlanctl on a Unix socket.", "wlan-driverd");
    frontend::Prepare(app, "wlan-driverd");
    app.add_option("--socket", options.socketPath, "The socket to listen on")->type_name("PATH");
    app.add_option("--scenario", options.scenarioPath, "The simulated card's scenario (JSON)")->type_name("FILE");
    app.add_option("--store", options.storePath, "The registry store the card reads its settings from")
        ->type_name("FILE");
    app.add_option("--group", options.group, "Let the members of group NAME connect too (such as netdev)")
        ->type_name("NAME")
        ->check(frontend::NotEmpty());
    app.add_option("--ready-fd", options.readyFd, "Write \"ready\" to descriptor N once clients are accepted")
        ->type_name("N")
        ->check(frontend::WholeNumber(0, 65535));
    app.add_option("--hold-oid", options.heldOids, "Never complete requests for OID (hexadecimal; for tests)")
        ->type_name("OID")
        ->transform(frontend::WholeNumber(0, 0xFFFFFFFFUL, 16))
        ->allow_extra_args(false)
        ->take_all();
    app.add_option("--max-clients", options.limits.maxClients, "Refuse connections beyond N")
        ->type_name("N")
        ->check(frontend::WholeNumber(1, kMaxClients));
    AddMilliseconds(app, "--idle-timeout", options.limits.idleTimeout, "Close a connection idle for MS");
    AddMilliseconds(app, "--read-timeout", options.limits.readTimeout, "Drop a frame not whole within MS");
    frontend::AddCardOptions(app, options.card);
    AddMilliseconds(app, "--log-interval", options.limits.logInterval, "Count a repeated log line for MS");
    AddMetrics(app, options);
    app.footer("Without --socket the socket is $XDG_RUNTIME_DIR/sdwlan/driverd.sock.");
    return frontend::Parse(app, args, kExitBadInput);
}

} // namespace driverd
