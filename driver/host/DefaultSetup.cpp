#include "driver/host/DefaultSetup.h"

#include "driver/host/StandInCardMiniport.h"
#include "driver/host/WiredMiniport.h"

namespace driver {

std::shared_ptr<DriverHost> MakeDefaultHost(const DefaultSetupOptions& options)
{
    (void)options;  // the stand-in card has no scenario and reads no store
    auto host = std::make_shared<DriverHost>();
    host->AddBinding(kCardBinding, std::make_shared<StandInCardMiniport>());
    host->AddBinding(kWiredBinding, std::make_shared<WiredMiniport>());
    return host;
}

} // namespace driver
