#include "pages/SurveyEnd.h"

namespace pages {

bool SurveyStillRunning(CWlanAdapter& adapter)
{
    int running = 0;
    return adapter.IsKernelCard() && adapter.GetScanState(&running) && running != 0;
}

} // namespace pages
