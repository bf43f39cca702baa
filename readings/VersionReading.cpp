/*
 * Gets the driver version text from the stored parameter, asking the driver only when that read
 * fails; only the stored text is reformatted.
 */
#include "readings/VersionReading.h"

#include "platform/ndis/DriverParameters.h"
#include "readings/DriverVersionText.h"

namespace readings {

bool ReadDriverVersion(CWlanAdapter& adapter, CString& text)
{
    if (adapter.ReadParameter(CString(ndis::parameter::DRIVER_VERSION), &text, FALSE)) {
        text = FormatDriverVersion(text);
        return true;
    }
    return adapter.GetDriverVersionText(&text) != FALSE;
}

} // namespace readings
