#include "frontend/commandline/CommandLine.h"

#include "platform/win/CString.h"
#include "resources/UtilityVersion.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <sstream>
#include <vector>

namespace frontend {

namespace {

// CLI11's messages start with the option's name and a colon; the name is what the user typed.
std::string OptionNameOf(const std::string& message)
{
    return message.substr(0, message.find(':'));
}

std::string UnknownText(const std::string& arg)
{
    return arg.starts_with('-') ? "unknown option " + arg : "unknown argument \"" + arg + "\"";
}

// One line for what was wrong. An unknown option is named first: the other complaints (a value or a
// command missing) may only follow from it.
std::string ErrorText(const CLI::App& app, const CLI::ParseError& error)
{
    const std::vector<std::string> extras = app.remaining();
    std::string message = error.what();
    if (!extras.empty() && (extras.front().starts_with('-') || dynamic_cast<const CLI::ExtrasError*>(&error)))
        return UnknownText(extras.front());
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && message.ends_with(" missing"))
        return OptionNameOf(message) + " needs a value";
    // Our checks' texts follow the option's name: "--scale needs a whole number from 1 to 8".
    if (dynamic_cast<const CLI::ValidationError*>(&error)) {
        if (const std::size_t colon = message.find(": "); colon != std::string::npos)
            message.erase(colon, 1);
    }
    return message;
}

std::string Hex(unsigned long number)
{
    std::ostringstream text;
    text << "0x" << std::hex << number;
    return text.str();
}

} // namespace

CLI::Validator NotEmpty()
{
    return CLI::Validator(
        [](const std::string& value) { return value.empty() ? std::string("needs a value") : std::string(); }, "");
}

CLI::Validator WholeNumber(unsigned long min, unsigned long max, int base)
{
    const std::string wanted = base == 16
        ? "needs a hexadecimal number from " + Hex(min) + " to " + Hex(max)
        : "needs a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // A hexadecimal value is handed on in decimal, which is what CLI11 converts to a number.
    return CLI::Validator(
        [=](std::string& value) {
            std::string_view digits = value;
            if (base == 16 && (digits.starts_with("0x") || digits.starts_with("0X")))
                digits.remove_prefix(2);
            unsigned long number = 0;
            const char* const end = digits.data() + digits.size();
            const auto [ptr, ec] = std::from_chars(digits.data(), end, number, base);
            if (digits.empty() || ec != std::errc{} || ptr != end || number < min || number > max)
                return wanted;
            value = std::to_string(number);
            return std::string();
        },
        "");
}

int EndRun(const ParseOutcome& outcome, std::string_view program, std::ostream& out, std::ostream& err)
{
    out << outcome.out;
    if (!outcome.error.empty())
        err << program << ": " << outcome.error << "\nTry \"" << program << " --help\".\n";
    return outcome.exitCode;
}

std::string ProgramVersion()
{
    return CString(resources::UTILITY_VERSION).ToUtf8();
}

void Prepare(CLI::App& app, std::string_view program)
{
    app.set_version_flag("--version", std::string(program) + " " + ProgramVersion(), "Show the version and end");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

ParseOutcome Parse(CLI::App& app, std::span<const std::string> args, int usageExit)
{
    ParseOutcome outcome;
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::Success& success) {
        std::ostringstream out;
        std::ostringstream err;
        outcome.exitCode = app.exit(success, out, err);
        outcome.out = out.str();
        return outcome;
    } catch (const CLI::ParseError& error) {
        outcome.exitCode = usageExit;
        outcome.error = ErrorText(app, error);
        return outcome;
    }
    outcome.run = true;
    return outcome;
}

} // namespace frontend
