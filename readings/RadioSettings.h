// The radio switch and the power-saving choice as the Radio page and wlanctl show and change them. The
// card's own driver applies the stored values when it starts, so they are read from the store and a
// power-saving choice is only stored. The kernel's driver never reads the store: its radio and power
// saving are read from the card, and a power-saving choice is sent to it (and stored once it took it).
#pragma once

#include "adapter/CWlanAdapter.h"

#include <optional>

namespace readings {

struct RadioSettings {
    int radioOn = 0;               // 1 on, 0 off
    std::optional<int> powerIndex; // 0 disable, 1 maximum saving, 2 fast; nothing when unknown
};

// The stored "PowerMode" entry ("0", "1" or "2"); nothing for any other text.
std::optional<int> PowerModeEntryOf(const CString& stored);

RadioSettings ReadRadioSettings(CWlanAdapter& adapter);

// FALSE when a kernel's card did not take the choice; the store keeps the choice either way only when
// it was taken.
BOOL ApplyPowerSaving(CWlanAdapter& adapter, int index);

} // namespace readings
