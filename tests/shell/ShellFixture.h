// What the shell's tests share: the virtual clock, a prompt recorder, a store of their own, device
// broadcasts delivered to the windows, and the program's resources.
#pragma once

#include "platform/framework/DeviceChangeRelay.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/win/Prompt.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {

class ShellTest : public testing::Test {
protected:
    ShellTest();

    fw::VirtualLoop loop;
    win::PromptRecorder prompts;
    test::TempStore store;
    fw::DeviceChangeRelay relay;
};

// A binding that answers the 802.11 query, and one that does not (a wired adapter).
std::shared_ptr<test::ScriptedMiniport> WirelessMiniport();
std::shared_ptr<test::ScriptedMiniport> WiredMiniport();

} // namespace shelltest
