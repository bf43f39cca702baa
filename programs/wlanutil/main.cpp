// wlanutil: the composition root. It chooses the driver (the simulated card hosted in this process, or a
// daemon), the store, the clock and the window system, and runs the utility, optionally on a script.
#include "driver/host/InProcess.h"
#include "driver/setup/CardSetup.h"
#include "driver/setup/DefaultSetup.h"
#include "platform/framework/DeviceChangeRelay.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/EventLoop.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/framework/WinApp.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/DeviceNotify.h"
#include "platform/win/Registry.h"
#include "programs/wlanutil/CProgramApp.h"
#include "programs/wlanutil/LoopClock.h"
#include "programs/wlanutil/Options.h"
#include "programs/wlanutil/PromptLog.h"
#include "programs/wlanutil/Script.h"
#include "programs/wlanutil/ScriptRunner.h"
#include "resources/Resources.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

CProgramApp theApp;

namespace {

using wlanutil::Options;

using wlanutil::kExitUsage;
constexpr int kExitFailed = 1;

bool IsSet(const char* name)
{
    const char* const value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A display, or a window system chosen explicitly (QT_QPA_PLATFORM=offscreen runs the real-time loop
// without one).
bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// The script file, read whole before anything runs; nullopt (with the reason shown) when it cannot be used.
std::optional<wlanutil::Script> LoadScript(const std::string& path)
{
    base::Result<wlanutil::Script> script = wlanutil::ReadScriptFile(path);
    if (!script.ok()) {
        std::cerr << "wlanutil: " << script.error().Message() << '\n';
        return std::nullopt;
    }
    return std::move(script.value());
}

struct Driver {
    std::shared_ptr<driver::SimulatedCard> card; // null when a daemon serves the driver
    bool installed = false;
    ~Driver()
    {
        if (installed)
            driver::UninstallInProcess();
    }
};

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored);
}

// The daemon's card reads its settings from the daemon's store when it starts: the utility writes them
// there too, unless told otherwise, and then says once that they will not reach the card.
void ChooseDaemonStore(const Options& options)
{
    const std::optional<std::string> daemonStore = pcandis4::DaemonStorePath();
    if (!daemonStore || daemonStore->empty())
        return;
    if (options.store.empty()) {
        win::SetRegistryPath(*daemonStore);
        return;
    }
    if (!SameFile(options.store, *daemonStore))
        std::cerr << "wlanutil: warning: the daemon reads its settings from \"" << *daemonStore
                  << "\"; settings saved here go to \"" << options.store << "\" and do not reach its card\n";
}

// Either the daemon on its socket, or the simulated card hosted here on the given clock.
bool ComposeDriver(const Options& options, std::shared_ptr<const driver::Clock> clock, Driver& out)
{
    if (!options.store.empty())
        win::SetRegistryPath(options.store);
    if (!options.daemon.empty()) {
        pcandis4::SetDaemonSocketPath(options.daemon);
        ChooseDaemonStore(options);
        // The card is inserted and removed in the daemon; its notices become this process's broadcasts,
        // from the loop once the call that brought them is done.
        pcandis4::SetDeviceChangeHandler([](std::uint32_t event, const std::u16string& device) {
            fw::CurrentLoop().Post([event, device] { win::BroadcastPortDeviceChange(event, CString(device)); });
        });
        return true;
    }
    driver::DefaultSetupOptions setupOptions;
    setupOptions.scenarioPath = options.scenario;
    setupOptions.storePath = options.store.empty() ? win::GetRegistryPath() : options.store;
    setupOptions.clock = std::move(clock);
    frontend::ApplyCardOptions(options.card, setupOptions);
    const driver::CardSetup setup = driver::MakeDefaultHost(setupOptions);
    if (!setup.ok()) {
        std::cerr << "wlanutil: " << setup.error().Message() << '\n';
        return false;
    }
    // This process hosts the driver: a daemon named in the environment is not asked.
    pcandis4::SetDaemonSocketPath(std::string());
    driver::InstallInProcess(setup.value().host);
    out.installed = true;
    out.card = setup.value().card;
    return true;
}

wlanutil::CardControl CardSteps(const std::shared_ptr<driver::SimulatedCard>& card)
{
    wlanutil::CardControl control;
    if (card) {
        control.remove = [card] { card->RemoveCard(); };
        control.insert = [card] { card->InsertCard(); };
    }
    return control;
}

int RunHeadless(const Options& options, std::vector<wlanutil::Step> steps,
                const std::shared_ptr<driver::SimulatedCard>& card)
{
    // Offscreen whatever display there is: a headless run never opens a window.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fw::EnsureGuiApplication();
    fw::SetScale(options.scale);
    fw::VirtualLoop loop;
    fw::DeviceChangeRelay relay;
    fw::FileDialogRecorder files;
    wlanutil::PromptLog prompts;
    wlanutil::ScriptRunner runner(std::move(steps), loop, files, prompts, CardSteps(card), std::cout, std::cerr);
    const bool replayed = options.card.card.kind == driver::CardChoice::Kind::Replay;
    if (!options.daemon.empty() || (!card && !replayed)) {
        // The daemon's card and the kernel's live in real time: a wait lets as much real time pass, so a
        // survey they run is over when the script looks at its list, as it is on the card hosted here.
        runner.KeepPace([start = std::chrono::steady_clock::now()](std::uint64_t ms) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
        });
    }
    loop.SetIdleHandler([&runner](int depth) { return runner.Turn(depth); }, true);
    if (theApp.InitInstance())
        loop.RunModal([] { return AfxGetMainWnd() == nullptr; }, 1);
    runner.RunRemaining();
    int const exitCode = theApp.ExitInstance();
    loop.SetIdleHandler(nullptr);
    return runner.Failed() ? kExitFailed : exitCode;
}

int RunWindowed(int argc, char** argv, const Options& options)
{
    fw::RunOptions runOptions;
    runOptions.scale = options.scale;
    return fw::RunApplication(argc, argv, runOptions);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> const args(argv + std::min(argc, 1), argv + argc);
    Options options;
    frontend::ParseOutcome const parsed = wlanutil::ParseOptions(args, options);
    if (!parsed.run)
        return frontend::EndRun(parsed, "wlanutil", std::cout, std::cerr);
    if (!options.script.empty() && !options.headless) {
        std::cerr << "wlanutil: a script runs on the virtual clock: add --headless\n";
        return kExitUsage;
    }
    if (!options.headless && !HasDisplay()) {
        std::cerr
            << "wlanutil: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
               "Run it without a display with --headless, e.g.: wlanutil --headless --script scripts/demo.script\n";
        return kExitUsage;
    }
    std::vector<wlanutil::Step> steps;
    if (!options.script.empty()) {
        auto script = LoadScript(options.script);
        if (!script)
            return kExitUsage;
        steps = std::move(script->steps);
    }

    std::shared_ptr<const driver::Clock> clock;
    if (options.headless)
        clock = std::make_shared<wlanutil::LoopClock>();
    else
        clock = std::make_shared<driver::SteadyClock>();
    Driver composed;
    if (!ComposeDriver(options, clock, composed))
        return kExitUsage;
    if (composed.card)
        theApp.m_pollCard = [card = composed.card, clock]() -> std::optional<std::uint64_t> {
            card->Poll();
            const std::optional<std::uint64_t> due = card->NextDueMs();
            if (!due)
                return std::nullopt;
            const std::uint64_t now = clock->NowMs();
            return *due > now ? *due - now : 0;
        };
    theApp.m_bEngineering = options.engineering ? TRUE : FALSE;
    // A store that cannot be used is left as it is; the run goes on with the card's defaults, and the
    // user learns once that nothing will be kept.
    if (const std::string problem = win::CheckRegistry(); !problem.empty()) {
        const std::string warning = problem + ". Settings will not be saved.";
        theApp.m_strStartupWarning = CString::FromUtf8(warning);
        if (options.headless)
            std::cerr << "wlanutil: " << warning << '\n';
    }
    resources::RegisterAll();

    int const result = options.headless ? RunHeadless(options, std::move(steps), composed.card)
                                        : RunWindowed(argc, argv, options);
    theApp.m_pollCard = nullptr;
    return result;
}
