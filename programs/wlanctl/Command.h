// A wlanctl command is declared once, in the source file of its family, as iw declares each of its
// commands: its name and help, the options and arguments it takes, the output formats it writes, the rules
// among its arguments that no parser can say, and what it runs. The command line and the run both read
// these declarations; a new command is its declaration and its line in AllCommands.
#pragma once

#include "programs/wlanctl/Commands.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wlanctl {

// An option or the arguments of a command, bound to the field of the invocation that takes it.
struct CommandOption {
    enum class Kind { Flag, Number, Count, Words };
    Kind kind = Kind::Flag;
    const char* name = ""; // "--cached"; for words, what the help calls them ("state")
    const char* help = "";
    bool Invocation::*flag = nullptr;       // a flag's field
    unsigned Invocation::*number = nullptr; // a number's field, taken within [low, high]; a count's, from 1
    unsigned low = 0;
    unsigned high = 0;
    std::vector<std::string> choices{}; // the words allowed; empty: any
    int fewest = 0;                     // how many words, at least and at most
    int most = 1;
};

CommandOption Flag(const char* name, bool Invocation::*field, const char* help);
CommandOption Number(const char* name, unsigned Invocation::*field, unsigned low, unsigned high, const char* help);
CommandOption Count(const char* name, unsigned Invocation::*field, const char* help);
CommandOption Words(const char* name, int fewest, int most, const char* help, std::vector<std::string> choices = {});

// The output formats a command writes, as a set.
class Formats {
public:
    constexpr Formats(std::initializer_list<Format> formats)
    {
        for (const Format format : formats)
            m_bits |= Bit(format);
    }
    constexpr bool Has(Format format) const { return (m_bits & Bit(format)) != 0; }

private:
    static constexpr unsigned Bit(Format format) { return 1U << static_cast<unsigned>(format); }
    unsigned m_bits = 0;
};

// A record is written as a table, JSON or terse lines; a list of rows as CSV too.
inline constexpr Formats kRecordFormats{Format::Table, Format::Json, Format::Terse};
inline constexpr Formats kRowFormats{Format::Table, Format::Json, Format::Terse, Format::Csv};

struct Command {
    const char* name = "";
    const char* help = "";
    std::vector<CommandOption> options{};
    Formats formats = kRecordFormats;
    // What is wrong with the invocation's arguments, beyond what the options say; nothing when they hold.
    std::optional<std::string> (*check)(const Invocation& invocation) = nullptr;
    Outcome (*run)(CommandContext& context) = nullptr;
    // Runs on the adapter chosen by -i (or the first one); false: on the bindings alone.
    bool onAdapter = true;
};

// Every command, in the order the help lists them.
std::span<const Command* const> AllCommands();
const Command* FindCommand(std::string_view name);

} // namespace wlanctl
