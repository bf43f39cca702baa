#include "programs/wlanctl/Command.h"

#include <array>
#include <utility>

namespace wlanctl {

extern const Command kListCommand, kStatusCommand, kScanCommand, kStatsCommand, kRadioCommand, kPowerCommand,
    kVersionCommand, kBbcrCommand, kMcrCommand, kEepromCommand, kMetricsCommand;

std::span<const Command* const> AllCommands()
{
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
    CommandOption option;
    option.kind = CommandOption::Kind::Flag;
    option.name = name;
    option.help = help;
    option.flag = field;
    return option;
}

CommandOption Number(const char* name, unsigned Invocation::*field, unsigned low, unsigned high, const char* help)
{
    CommandOption option;
    option.kind = CommandOption::Kind::Number;
    option.name = name;
    option.help = help;
    option.number = field;
    option.low = low;
    option.high = high;
    return option;
}

CommandOption Words(const char* name, int fewest, int most, const char* help, std::vector<std::string> choices)
{
    CommandOption option;
    option.kind = CommandOption::Kind::Words;
    option.name = name;
    option.help = help;
    option.fewest = fewest;
    option.most = most;
    option.choices = std::move(choices);
    return option;
}

} // namespace wlanctl
