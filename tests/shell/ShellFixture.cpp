/*
 * Registers the program's resources before each shell test and builds the two scripted adapters,
 * which differ in one answer: the 802.11 network type in use.
 */
#include "tests/shell/ShellFixture.h"

#include "platform/ndis/Oids.h"
#include "resources/Resources.h"

namespace shelltest {

ShellTest::ShellTest()
{
    resources::RegisterAll();
}

std::shared_ptr<test::ScriptedMiniport> WirelessMiniport()
{
    auto miniport = std::make_shared<test::ScriptedMiniport>();
    miniport->AnswerWord(ndis::OID_802_11_NETWORK_TYPE_IN_USE, 1);
    return miniport;
}

std::shared_ptr<test::ScriptedMiniport> WiredMiniport()
{
    return std::make_shared<test::ScriptedMiniport>();
}

} // namespace shelltest
