#include "programs/wlanctl/CommandLine.h"

#include "frontend/commandline/CommandLine.h"
#include "programs/wlanctl/Exit.h"

#include <CLI/CLI.hpp>

namespace wlanctl {

namespace {

// A watch or measuring interval beyond a day is a mistake, not a plan.
constexpr unsigned kMaxWatchSeconds = 86400;

struct Flags {
    bool json = false;
    bool csv = false;
    bool terse = false;
};

void AddSubcommands(CLI::App& app, Invocation& invocation)
{
    app.add_subcommand("list", "List the adapters that answer an 802.11 query");
    app.add_subcommand("status", "Show the link: SSID, BSSID, signal, quality, rate, channel");
    auto* scan = app.add_subcommand("scan", "Run a site survey, wait for it and list the networks");
    scan->add_flag("--cached", invocation.cached, "List the last survey's networks without scanning");
    auto* stats = app.add_subcommand("stats", "Show the frame counters and the throughput");
    stats->add_option("--watch", invocation.watchSeconds, "Print a line every SECONDS")
        ->check(CLI::Range(1u, kMaxWatchSeconds));
    stats->add_option("--count", invocation.count, "Stop after N lines of --watch")->check(CLI::PositiveNumber);
    stats->add_option("--interval", invocation.intervalSeconds, "Measure the throughput over SECONDS, then print")
        ->check(CLI::Range(1u, kMaxWatchSeconds));
    auto* radio = app.add_subcommand("radio", "Show the stored radio switch, or switch the radio on or off");
    radio->add_option("state", invocation.arguments, "on or off")->check(CLI::IsMember({"on", "off"}))->expected(0, 1);
    auto* power = app.add_subcommand("power", "Show or store the power-saving mode");
    power->add_option("mode", invocation.arguments, "off, fast or max")
        ->check(CLI::IsMember({"off", "fast", "max"}))
        ->expected(0, 1);
    app.add_subcommand("version", "Show the utility's and the driver's versions");
    auto* bbcr = app.add_subcommand("bbcr", "Read a baseband register (decimal index), or all 128");
    bbcr->add_option("index", invocation.arguments, "register index, decimal")->expected(0, 1);
    auto* mcr = app.add_subcommand("mcr", "Read a MAC register (hexadecimal address), or 0x000 to 0x4fc");
    mcr->add_option("address", invocation.arguments, "register address, hexadecimal")->expected(0, 1);
    auto* eeprom = app.add_subcommand("eeprom", "Dump the EEPROM, or write it from a file of hex words");
    eeprom->add_option("action", invocation.arguments, "dump, or load FILE")->required()->expected(1, 2);
    app.add_subcommand("metrics", "Print the card's figures in the Prometheus text format");
    app.require_subcommand(1);
}

std::optional<std::string> CheckCombination(const Invocation& invocation)
{
    if (invocation.format == Format::Csv && invocation.command != "scan" && invocation.command != "stats")
        return "--csv is for scan and stats";
    if (!invocation.scenario.empty() && !invocation.daemon.empty())
        return "--scenario belongs to the daemon's card, not beside --daemon";
    if (invocation.count != 0 && invocation.watchSeconds == 0)
        return "--count goes with --watch";
    if (invocation.intervalSeconds != 0 && invocation.watchSeconds != 0)
        return "--interval is for one reading; --watch measures over its own period";
    if (invocation.command == "eeprom") {
        const auto& args = invocation.arguments;
        if (args[0] == "dump" && args.size() == 1)
            return std::nullopt;
        if (args[0] == "load" && args.size() == 2)
            return std::nullopt;
        return "eeprom takes \"dump\" or \"load FILE\"";
    }
    if (invocation.command == "metrics" && invocation.format != Format::Table)
        return "metrics has one format of its own";
    return std::nullopt;
}

} // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args)
{
    ParsedCommandLine parsed;
    Invocation invocation;
    Flags flags;
    CLI::App app("Reads and sets the SD WLAN card from a terminal or a script.", "wlanctl");
    app.set_version_flag("--version", "wlanctl " + programs::ProgramVersion());
    app.add_option("-i,--interface", invocation.adapterName, "The adapter to use when there are several");
    auto* json = app.add_flag("--json", flags.json, "One JSON document");
    auto* csv = app.add_flag("--csv", flags.csv, "Comma-separated values (scan and stats)");
    auto* terse = app.add_flag("-t,--terse", flags.terse, "Colon-separated values, colons escaped");
    json->excludes(csv)->excludes(terse);
    csv->excludes(terse);
    app.add_option("--daemon", invocation.daemon, "Reach the driver daemon on SOCKET instead of hosting the card");
    app.add_option("--scenario", invocation.scenario, "The simulated card's scenario file");
    app.add_option("--store", invocation.store, "The registry store file");
    programs::AddCardOptions(app, invocation.card);
    app.fallthrough();
    AddSubcommands(app, invocation);

    const programs::ParseOutcome outcome = programs::Parse(app, args, kExitUsage);
    if (!outcome.run) {
        parsed.exitCode = outcome.exitCode;
        parsed.out = outcome.out;
        // A word that is no command leaves the parse without a command; naming the word says more.
        const std::vector<std::string> remaining = app.remaining();
        const bool noCommand = app.get_subcommands().empty() && !remaining.empty() &&
            !remaining.front().starts_with('-');
        parsed.error = !outcome.error.empty() && noCommand ? "unknown command \"" + remaining.front() + "\""
                                                           : outcome.error;
        return parsed;
    }
    invocation.command = app.get_subcommands().front()->get_name();
    invocation.format = flags.json ? Format::Json
        : flags.csv                ? Format::Csv
        : flags.terse              ? Format::Terse
                                   : Format::Table;
    if (const auto problem = CheckCombination(invocation)) {
        parsed.exitCode = kExitUsage;
        parsed.error = *problem;
        return parsed;
    }
    parsed.invocation = std::move(invocation);
    return parsed;
}

} // namespace wlanctl
