#include "driver/setup/DefaultSetup.h"

#include "driver/linux/KernelPort.h"
#include "driver/linux/Recording.h"
#include "driver/linux/Replay.h"
#include "driver/setup/LinuxCards.h"
#include "platform/win/Registry.h"

#include <chrono>
#include <fstream>

namespace driver {

namespace {

constexpr char kReplayPrefix[] = "replay:";

std::uint64_t SteadyMilliseconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

CardSetup Failed(std::string error)
{
    return base::Error::Plain(std::move(error));
}

CardSetup SimulatedSetup(const DefaultSetupOptions& options)
{
    CardSetupOptions cardOptions;
    cardOptions.scenarioPath = options.scenarioPath;
    cardOptions.storePath = options.storePath;
    cardOptions.activeEntry = options.activeEntry;
    cardOptions.clock = options.clock;
    return MakeCardSetup(cardOptions);
}

// The port to the kernel (or its stand-in), wrapped in a recorder when a recording is asked for.
bool KernelPortOf(const DefaultSetupOptions& options, std::shared_ptr<kernel::NetlinkPort>& port, std::string& error)
{
    port = options.kernelPort ? options.kernelPort : std::make_shared<kernel::KernelPort>();
    if (options.recordPath.empty())
        return true;
    auto out = std::make_shared<std::ofstream>(options.recordPath, std::ios::trunc);
    if (!*out) {
        error = options.recordPath + ": cannot be written";
        return false;
    }
    port = std::make_shared<kernel::RecordingPort>(port, out, SteadyMilliseconds);
    return true;
}

CardSetup LinuxSetup(const DefaultSetupOptions& options, std::shared_ptr<kernel::NetlinkPort> port)
{
    if (!options.storePath.empty())
        win::SetRegistryPath(options.storePath);
    HostedCard hosted;
    hosted.host = std::make_shared<DriverHost>();
    const kernel::LinuxCards cards =
        kernel::BindLinuxCards(hosted.host,
                               {std::move(port), !options.storePath.empty() && options.activeEntry, options.notice});
    if (cards.bindings.empty())
        return Failed(cards.error);
    return hosted;
}

} // namespace

bool ParseCardChoice(const std::string& text, CardChoice& choice, std::string& error)
{
    if (text == "sim" || text == "linux" || text == "auto") {
        choice.kind = text == "sim" ? CardChoice::Kind::Sim
            : text == "linux"       ? CardChoice::Kind::Linux
                                    : CardChoice::Kind::Auto;
        choice.path.clear();
        return true;
    }
    if (text.rfind(kReplayPrefix, 0) == 0 && text.size() > sizeof kReplayPrefix - 1) {
        choice.kind = CardChoice::Kind::Replay;
        choice.path = text.substr(sizeof kReplayPrefix - 1);
        return true;
    }
    error = "needs sim, linux, auto or replay:FILE, not \"" + text + "\"";
    return false;
}

CardSetup MakeDefaultHost(const DefaultSetupOptions& options)
{
    using Kind = CardChoice::Kind;
    Kind kind = options.card.kind;
    if (!options.scenarioPath.empty()) {
        if (kind == Kind::Linux || kind == Kind::Replay)
            return Failed(
                "a scenario runs on the simulated card: --scenario cannot be combined with --card linux or replay");
        kind = Kind::Sim;
    }
    if (!options.recordPath.empty() && kind != Kind::Linux && kind != Kind::Auto)
        return Failed("--record writes the kernel's traffic: it needs --card linux");

    switch (kind) {
    case Kind::Sim:
        return SimulatedSetup(options);
    case Kind::Replay: {
        kernel::ReplayPort::Loaded loaded = kernel::ReplayPort::Load(options.card.path, options.notice);
        if (!loaded.port)
            return Failed(loaded.error);
        return LinuxSetup(options, std::move(loaded.port));
    }
    case Kind::Linux:
    case Kind::Auto: {
        std::shared_ptr<kernel::NetlinkPort> port;
        std::string error;
        if (!KernelPortOf(options, port, error))
            return Failed(error);
        CardSetup setup = LinuxSetup(options, std::move(port));
        if (setup.ok() || kind == Kind::Linux)
            return setup;
        return SimulatedSetup(options);
    }
    }
    return SimulatedSetup(options);
}

} // namespace driver
