#include "driver/host/DefaultSetup.h"

#include "driver/card/CardSetup.h"

#include <cstdlib>
#include <iostream>

namespace driver {

// A scenario that cannot be used leaves nothing sensible to serve: the program reports where the file
// is wrong and ends.
std::shared_ptr<DriverHost> MakeDefaultHost(const DefaultSetupOptions& options)
{
    CardSetupOptions cardOptions;
    cardOptions.scenarioPath = options.scenarioPath;
    cardOptions.storePath = options.storePath;
    CardSetup setup = MakeCardSetup(cardOptions);
    if (!setup.host) {
        std::cerr << "scenario error: " << setup.error << '\n';
        std::exit(EXIT_FAILURE);
    }
    return setup.host;
}

} // namespace driver
