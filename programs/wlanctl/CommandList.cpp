/*
 * Holds the one table of wlanctl's commands, finds a command in it by name, and builds the option
 * records the commands declare. The command line takes its subcommands, their order and the format
 * checks from this table, then looks the chosen name up in it again.
 */
#include "programs/wlanctl/Command.h"

#include <array>
#include <utility>

namespace wlanctl {

extern const Command kListCommand, kStatusCommand, kScanCommand, kStatsCommand, kRadioCommand, kPowerCommand,
    kVersionCommand, kBbcrCommand, kMcrCommand, kEepromCommand, kMetricsCommand;

std::span<const Command* const> AllCommands()
{
    // Static, because the returned span only points into it. The 11 must match the entries: with a
    // larger number the array ends in a null pointer, which FindCommand would dereference.
    static const std::array<const Command*, 11> commands = {
        &kListCommand,    &kStatusCommand, &kScanCommand, &kStatsCommand,  &kRadioCommand,   &kPowerCommand,
        &kVersionCommand, &kBbcrCommand,   &kMcrCommand,  &kEepromCommand, &kMetricsCommand,
    };
    return commands;
}

const Command* FindCommand(std::string_view name)
{
    for (const Command* command : AllCommands())
        if (name == command->name)
            return command;
    return nullptr;
}

CommandOption Flag(const char* name, bool Invocation::*field, const char* help)
{
    return {.kind = CommandOption::Kind::Flag, .name = name, .help = help, .flag = field};
}

CommandOption Number(const char* name, unsigned Invocation::*field, unsigned low, unsigned high, const char* help)
{
    return {.kind = CommandOption::Kind::Number, .name = name, .help = help, .number = field, .low = low, .high = high};
}

CommandOption Count(const char* name, unsigned Invocation::*field, const char* help)
{
    // low and high stay 0: the parser checks a count only for being positive.
    return {.kind = CommandOption::Kind::Count, .name = name, .help = help, .number = field};
}

CommandOption Words(const char* name, int fewest, int most, const char* help, std::vector<std::string> choices)
{
    return {.kind = CommandOption::Kind::Words,
            .name = name,
            .help = help,
            .choices = std::move(choices),
            .fewest = fewest,
            .most = most};
}

} // namespace wlanctl
