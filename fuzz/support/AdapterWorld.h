// What an adapter fuzz target runs in, made once for the whole run: prompts answered at once, no daemon,
// a fresh store in a temporary folder, the target's miniport hosted in this process as "WLAN1", and a
// CCardAdapter on it.
#pragma once

#include "adapter/CCardAdapter.h"
#include "driver/host/DriverHost.h"
#include "driver/host/InProcess.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/Prompt.h"
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>

namespace fuzz {

class QuietPrompts final : public win::PromptSink {
public:
    int Show(const CString&, const CString&, UINT) override { return IDOK; }
};

template <typename Card>
struct AdapterWorld {
    AdapterWorld()
    {
        win::SetRegistryPath(folder.File("registry.db").string());
        win::SetPromptSink(&prompts);
        pcandis4::SetDaemonSocketPath(std::string());
        auto host = std::make_shared<driver::DriverHost>();
        host->AddBinding(u"WLAN1", card);
        driver::InstallInProcess(host);
        adapter = std::make_unique<CCardAdapter>(u"WLAN1");
    }

    test::TempFolder folder;
    QuietPrompts prompts;
    std::shared_ptr<Card> card = std::make_shared<Card>();
    std::unique_ptr<CCardAdapter> adapter;
};

// The one world of the run.
template <typename Card>
AdapterWorld<Card>& TheWorld()
{
    static AdapterWorld<Card> world;
    return world;
}

} // namespace fuzz
