// When a survey is over. The card's own driver is given a fixed wait (the progress dialog's three seconds);
// a kernel's card says when its scan ended, which takes as long as its channels take (up to about ten
// seconds on a dual-band card), so the Site Survey page and wlanctl wait for that, to a bound.
#pragma once

#include "adapter/CWlanAdapter.h"

namespace readings {

// The longest a kernel's survey is waited for.
inline constexpr unsigned kSurveyBoundMs = 30000;

// Whether the survey the card was asked for still runs; always false on the card's own driver, which
// is not asked.
bool SurveyStillRunning(CWlanAdapter& adapter);

} // namespace readings
