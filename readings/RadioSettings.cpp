/*
 * Reads the radio and power-saving settings and applies a power-saving choice, each along one of
 * two paths picked by IsKernelCard: through calls to the adapter for its live state, or through
 * its stored text parameters. A choice is stored as plain decimal text, the form PowerModeEntryOf
 * matches when it is read back.
 */
#include "readings/RadioSettings.h"

#include "platform/ndis/DriverParameters.h"
#include "platform/win/CString.h"

namespace readings {

namespace {

const CString kRadioOn(ndis::parameter::RADIO_ON);
const CString kPowerMode(ndis::parameter::POWER_MODE);

CString ReadStored(CWlanAdapter& adapter, const CString& name)
{
    CString value;
    adapter.ReadParameter(name, &value, FALSE);
    return value;
}

} // namespace

std::optional<int> PowerModeEntryOf(const CString& stored)
{
    if (stored == u"0")
        return 0;
    if (stored == u"1")
        return 1;
    if (stored == u"2")
        return 2;
    return std::nullopt;
}

RadioSettings ReadRadioSettings(CWlanAdapter& adapter)
{
    RadioSettings settings;
    if (adapter.IsKernelCard()) {
        adapter.GetRadioState(&settings.radioOn);
        int index = -1;
        // A failed call or a negative index leaves powerIndex empty, which means unknown.
        if (adapter.GetPowerMode(&index) && index >= 0)
            settings.powerIndex = index;
        return settings;
    }
    const CString radioOn = ReadStored(adapter, kRadioOn);
    const CString powerMode = ReadStored(adapter, kPowerMode);
    // Any text but exactly "1", an empty one included, counts as off.
    settings.radioOn = radioOn == u"1" ? 1 : 0;
    settings.powerIndex = PowerModeEntryOf(powerMode);
    return settings;
}

BOOL ApplyPowerSaving(CWlanAdapter& adapter, int index)
{
    if (adapter.IsKernelCard())
        return adapter.SetPowerMode(index);
    adapter.WriteParameter(kPowerMode, FormatString(u"%d", index), FALSE);
    return TRUE;
}

} // namespace readings
