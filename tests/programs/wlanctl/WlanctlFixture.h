// wlanctl's commands run in this process on the simulated card, whose clock moves only when a command
// waits: a wait advances it and lets the card catch up. Or on the kernel's card answered from a recording,
// which has no clock of its own.
#pragma once

#include "driver/host/InProcess.h"
#include "driver/setup/CardSetup.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct CommandResult {
    int code = -1;
    std::string out;
    std::string err;
};

class WlanctlTest : public ::testing::Test {
protected:
    // The built-in scenario unless scenario (JSON text) is given.
    void StartCard(const std::string& scenario = {});
    // The kernel's card answered from a recording; what it tells the user goes to notices.
    void StartReplay(const std::string& recording);
    void TearDown() override;

    // Parses args as the program does and runs the command; the output and the one error line.
    CommandResult Run(std::vector<std::string> args);

    std::shared_ptr<driver::ManualClock> clock = std::make_shared<driver::ManualClock>();
    std::shared_ptr<driver::SimulatedCard> card;
    std::uint64_t waitedMs = 0;
    std::vector<std::uint64_t> waits;
    std::vector<std::string> notices;

private:
    TempStore m_store;
    std::optional<driver::ScopedInProcessHost> m_host;
    std::string m_scenarioPath;
};

// A scenario whose names hold the characters that the output formats must escape.
extern const char* const kAwkwardScenario;

} // namespace test
