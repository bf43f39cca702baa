#include "programs/wlanutil/Options.h"

#include <charconv>

namespace wlanutil {
namespace {

class ArgReader {
public:
    explicit ArgReader(std::span<const std::string_view> args) : m_args(args) {}

    bool Done() const { return m_next >= m_args.size(); }
    std::string_view Next() { return m_args[m_next++]; }
    // The value of an option that takes one: the next argument, or "--name=value".
    std::optional<std::string> Value(std::string_view name, std::string_view inlineValue, bool hasInline)
    {
        if (hasInline) return std::string(inlineValue);
        if (Done()) {
            m_error = "option " + std::string(name) + " needs a value";
            return std::nullopt;
        }
        return std::string(Next());
    }
    std::string m_error;

private:
    std::span<const std::string_view> m_args;
    std::size_t m_next = 0;
};

std::optional<int> ParseScale(const std::string& text)
{
    int value = 0;
    auto const* const end = text.data() + text.size();
    auto const [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < 1 || value > kMaxScale) return std::nullopt;
    return value;
}

bool SetFlag(std::string_view name, Options& o)
{
    if (name == "--headless") o.headless = true;
    else if (name == "--engineering") o.engineering = true;
    else if (name == "--help" || name == "-h") o.help = true;
    else return false;
    return true;
}

std::string* TextOption(std::string_view name, Options& o)
{
    if (name == "--scenario") return &o.scenario;
    if (name == "--store") return &o.store;
    if (name == "--daemon") return &o.daemon;
    if (name == "--script") return &o.script;
    return nullptr;
}

} // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args)
{
    ParsedOptions result;
    Options& o = result.options;
    ArgReader reader(args);
    while (!reader.Done()) {
        std::string_view arg = reader.Next();
        std::size_t const eq = arg.find('=');
        bool const hasInline = arg.starts_with("--") && eq != std::string_view::npos;
        std::string_view const name = hasInline ? arg.substr(0, eq) : arg;
        std::string_view const inlineValue = hasInline ? arg.substr(eq + 1) : std::string_view{};
        if (!hasInline && SetFlag(name, o)) continue;
        std::string* const text = TextOption(name, o);
        if (text == nullptr && name != "--scale") {
            result.error = "unknown argument \"" + std::string(arg) + "\"";
            return result;
        }
        auto value = reader.Value(name, inlineValue, hasInline);
        if (!value) {
            result.error = reader.m_error;
            return result;
        }
        if (text != nullptr) {
            if (value->empty()) {
                result.error = "option " + std::string(name) + " needs a value";
                return result;
            }
            *text = std::move(*value);
            continue;
        }
        auto const scale = ParseScale(*value);
        if (!scale) {
            result.error = "--scale needs a whole number from 1 to " + std::to_string(kMaxScale);
            return result;
        }
        o.scale = *scale;
    }
    if (!o.daemon.empty() && !o.scenario.empty())
        result.error = "--scenario describes the card hosted here; a daemon serves its own (give the scenario to wlan-driverd)";
    return result;
}

std::string Usage(std::string_view program)
{
    std::string u = "Usage: " + std::string(program) + " [options]\n";
    u += "The SD WLAN Utility, on the embedded simulated card unless --daemon is given.\n\n";
    u += "  --scenario FILE   the simulated card's scenario (JSON); built-in default otherwise\n";
    u += "  --store FILE      the registry store file (on a daemon: the daemon's store unless given)\n";
    u += "  --daemon SOCKET   use the driver daemon listening on SOCKET (not with --scenario)\n";
    u += "  --scale N         draw dialogs N times larger (1 to " + std::to_string(kMaxScale) + ")\n";
    u += "  --headless        run offscreen on a virtual clock (needs no display)\n";
    u += "  --script FILE     run the steps of FILE, one a line, then end\n";
    u += "  --engineering     also show the register and EEPROM pages\n";
    u += "  --help            show this text\n\n";
    u += "Script steps: wait MS | tab N | click ID | click ok | choose ID INDEX | type ID TEXT |\n";
    u += "  file PATH | file cancel | card remove | card insert | dump | shot FILE   ('#' starts a comment)\n";
    return u;
}

} // namespace wlanutil
