/*
 * Asks a kernel's card whether its scan still runs, taking a failed query as finished.
 */
#include "readings/SurveyEnd.h"

namespace readings {

bool SurveyStillRunning(CWlanAdapter& adapter)
{
    int running = 0;
    return adapter.IsKernelCard() && adapter.GetScanState(&running) && running != 0;
}

} // namespace readings
