#include "programs/wlanctl/CommandLine.h"

#include "frontend/commandline/CommandLine.h"
#include "programs/wlanctl/Command.h"
#include "programs/wlanctl/Exit.h"

#include <CLI/CLI.hpp>

namespace wlanctl {

namespace {

struct Flags {
    bool json = false;
    bool csv = false;
    bool terse = false;
};

void AddOption(CLI::App& command, const CommandOption& option, Invocation& invocation)
{
    switch (option.kind) {
    case CommandOption::Kind::Flag:
        command.add_flag(option.name, invocation.*option.flag, option.help);
        break;
    case CommandOption::Kind::Number:
        command.add_option(option.name, invocation.*option.number, option.help)
            ->check(CLI::Range(option.low, option.high));
        break;
    case CommandOption::Kind::Count:
        command.add_option(option.name, invocation.*option.number, option.help)->check(CLI::PositiveNumber);
        break;
    case CommandOption::Kind::Words: {
        CLI::Option* words = command.add_option(option.name, invocation.arguments, option.help);
        if (!option.choices.empty())
            words->check(CLI::IsMember(option.choices));
        if (option.fewest > 0)
            words->required();
        words->expected(option.fewest, option.most);
        break;
    }
    }
}

// A run names one command: only its options are built, its help flag among them, when the parse reaches
// its name and before it reads the command's arguments. The help of the whole program names the commands
// alone. The commands are added while the program has no help flag, so that none inherits one to build.
void AddSubcommands(CLI::App& app, Invocation& invocation)
{
    const CLI::Option* help = app.get_help_ptr();
    const std::string helpNames = help->get_name(false, true);
    const std::string helpText = help->get_description();
    app.set_help_flag();
    for (const Command* command : AllCommands()) {
        CLI::App* sub = app.add_subcommand(command->name, command->help);
        sub->preparse_callback([sub, command, &invocation, helpNames, helpText](std::size_t) {
            sub->set_help_flag(helpNames, helpText);
            for (const CommandOption& option : command->options)
                AddOption(*sub, option, invocation);
        });
    }
    app.set_help_flag(helpNames, helpText);
}

// The commands that write format, as the help would name them: "scan and stats".
std::string CommandsWriting(Format format)
{
    std::vector<std::string> names;
    for (const Command* command : AllCommands())
        if (command->formats.Has(format))
            names.emplace_back(command->name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::optional<std::string> CheckCombination(const Command& command, const Invocation& invocation)
{
    if (invocation.format == Format::Csv && !command.formats.Has(Format::Csv))
        return "--csv is for " + CommandsWriting(Format::Csv);
    if (!invocation.scenario.empty() && !invocation.daemon.empty())
        return "--scenario belongs to the daemon's card, not beside --daemon";
    if (command.check)
        if (auto problem = command.check(invocation))
            return problem;
    if (!command.formats.Has(invocation.format))
        return std::string(command.name) + " has one format of its own";
    return std::nullopt;
}

} // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args)
{
    ParsedCommandLine parsed;
    Invocation invocation;
    Flags flags;
    CLI::App app("Reads and sets the SD WLAN card from a terminal or a script.", "wlanctl");
    // The commands take the program's fallthrough when they are added, and come before its options so that
    // its help flag stays the first of them.
    app.fallthrough();
    AddSubcommands(app, invocation);
    app.set_version_flag("--version", "wlanctl " + frontend::ProgramVersion());
    app.add_option("-i,--interface", invocation.adapterName, "The adapter to use when there are several");
    auto* json = app.add_flag("--json", flags.json, "One JSON document");
    auto* csv = app.add_flag("--csv", flags.csv, "Comma-separated values (" + CommandsWriting(Format::Csv) + ")");
    auto* terse = app.add_flag("-t,--terse", flags.terse, "Colon-separated values, colons escaped");
    json->excludes(csv)->excludes(terse);
    csv->excludes(terse);
    app.add_option("--daemon", invocation.daemon, "Reach the driver daemon on SOCKET instead of hosting the card");
    app.add_option("--scenario", invocation.scenario, "The simulated card's scenario file");
    app.add_option("--store", invocation.store, "The registry store file");
    frontend::AddCardOptions(app, invocation.card);
    app.require_subcommand(1);

    const frontend::ParseOutcome outcome = frontend::Parse(app, args, kExitUsage);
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
    if (const auto problem = CheckCombination(*FindCommand(invocation.command), invocation)) {
        parsed.exitCode = kExitUsage;
        parsed.error = *problem;
        return parsed;
    }
    parsed.invocation = std::move(invocation);
    return parsed;
}

} // namespace wlanctl
