#include "programs/corvel/Options.h"

namespace corvel {

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; advances i past it.
std::optional<std::string> Value(std::span<const std::string_view> args, std::size_t& i, std::string_view name,
                                 std::optional<std::string>& error)
{
    const std::string_view arg = args[i];
    std::string_view value;
    if (arg.size() > name.size() && arg[name.size()] == '=')
        value = arg.substr(name.size() + 1);
    else if (i + 1 < args.size())
        value = args[++i];
    if (value.empty()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
    }
    return std::string(value);
}

bool Names(std::string_view arg, std::string_view name)
{
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

} // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args)
{
    ParsedOptions parsed;
    Options& options = parsed.options;
    for (std::size_t i = 0; i < args.size() && !parsed.error; ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (Names(arg, "--script")) {
            if (auto value = Value(args, i, "--script", parsed.error))
                options.script = *value;
        } else if (Names(arg, "--drive")) {
            if (auto value = Value(args, i, "--drive", parsed.error))
                options.drive = *value;
        } else {
            parsed.error = "unknown option " + std::string(arg);
        }
    }
    if (!parsed.error && !options.script.empty() && !options.headless)
        parsed.error = "--script runs only with --headless";
    if (!parsed.error && options.headless && options.script.empty() && !options.help)
        parsed.error = "--headless needs --script FILE";
    return parsed;
}

std::string Usage(std::string_view program)
{
    std::string text = "Usage: " + std::string(program) + " [--drive DIR] [--headless --script FILE]\n";
    text += R"(
The SDIO WLAN card's desktop installer. Start it in the folder that holds the packages
(CVWLAN_11B.ini, CVWLAN_11B.CAB, CVWLAN_UI.ini, CVWLAN_UI.CAB); a button per package copies the
package to C:\CorvelTmp and starts the application manager CeAppMgr on the copy.

Options:
  --drive DIR       the folder that stands for drive C: (else $WLAN_DESKTOP_DRIVE, else
                    $XDG_DATA_HOME/sdwlan/drive_c); folders outside it are seen as drive Z:
  --headless        run offscreen on a virtual clock; needs --script
  --script FILE     run the steps of FILE, one a line:
                      click OBJECT   a user's click on an object (BitBtn1, BitBtn2, BitBtn3)
                      wait MS        advance the virtual clock
                      close          close the window as its close box does
                      dump           print the form's objects and the message boxes shown since
                                     the last dump as one JSON line
                      shot FILE      write a PNG of the form
                    "#" begins a comment. A bad line stops the run before any step.
  --help            show this text

Environment:
  WLAN_CEAPPMGR     the application manager program to start (else CeAppMgr on PATH)
)";
    return text;
}

} // namespace corvel
