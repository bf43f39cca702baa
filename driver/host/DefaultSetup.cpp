/*
 * Passes the two paths to MakeCardSetup unchanged and returns its setup, host or error, as is.
 */
#include "driver/host/DefaultSetup.h"

namespace driver {

CardSetup MakeDefaultHost(const DefaultSetupOptions& options)
{
    CardSetupOptions cardOptions;
    cardOptions.scenarioPath = options.scenarioPath;
    cardOptions.storePath = options.storePath;
    return MakeCardSetup(cardOptions);
}

} // namespace driver
