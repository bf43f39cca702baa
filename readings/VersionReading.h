// The versions as the About page shows them, for every front end that shows them.
#pragma once

#include "adapter/CWlanAdapter.h"
#include "platform/win/CString.h"

namespace readings {

// The driver's version: the "DriverVersion" its installer stored, in the page's widths, else the driver's own
// answer (major.minor). False when neither gives one; text then holds what the adapter left in it.
bool ReadDriverVersion(CWlanAdapter& adapter, CString& text);

} // namespace readings
