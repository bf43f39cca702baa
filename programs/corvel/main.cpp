// corvel: the desktop installer's entry. It makes the application and its one form and runs the message
// loop, or, headless, the steps of a script.
#include "installer/WLAN11B_Insatll.h"
#include "platform/forms/TApplication.h"
#include "platform/win/Paths.h"
#include "programs/corvel/Options.h"
#include "programs/corvel/Script.h"
#include "programs/corvel/ScriptRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The drive folder is passed on through the environment, so that the application manager this program
// starts sees drive C: where the program does.
void UseDriveFolder(const std::string& folder)
{
    const std::filesystem::path absolute = std::filesystem::absolute(folder);
    win::SetDesktopDriveFolder(absolute);
    ::setenv("WLAN_DESKTOP_DRIVE", absolute.c_str(), 1);
}

int RunForm(const corvel::Options& options, const corvel::Script& script)
{
    forms::TApplication application;
    try {
        application.Initialize({options.headless, "Corvel"});
        application.CreateForm(Form1);
        if (options.headless) {
            application.ShowMainForm();
            return corvel::RunScript(script, application, *Form1, std::cout, std::cerr);
        }
        application.Run();
    } catch (const std::exception& error) {
        if (options.headless) {
            std::cerr << "corvel: " << error.what() << "\n";
            return 1;
        }
        application.ShowException(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    corvel::Options options;
    const frontend::ParseOutcome parsed = corvel::ParseOptions(args, options);
    if (!parsed.run)
        return frontend::EndRun(parsed, "corvel", std::cout, std::cerr);
    if (!options.headless && !HasDisplay()) {
        std::cerr << "corvel: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Run it on a desktop, or headless: corvel --headless --script FILE\n";
        return corvel::kExitUsage;
    }
    if (!options.drive.empty())
        UseDriveFolder(options.drive);
    corvel::Script script;
    if (options.headless) {
        base::Result<corvel::Script> steps = corvel::ReadScriptFile(options.script);
        if (!steps.ok()) {
            std::cerr << "corvel: " << steps.error().Message() << "\n";
            return 1;
        }
        script = std::move(steps.value());
    }
    return RunForm(options, script);
}
