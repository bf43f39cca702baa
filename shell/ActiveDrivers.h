// The active-driver entries under HKEY_LOCAL_MACHINE "Drivers\Active\": one subkey per loaded device
// driver, with the device's "Name" and the registry "Key" of the driver that serves it.
#pragma once

#include "platform/win/CString.h"

#include <optional>
#include <vector>

namespace shell {

// The registry path of the card's SD client driver, as an active-driver entry's "Key" names it.
inline constexpr const char16_t* kCardClientDriverKey =
    u"\\Drivers\\SDCARD\\ClientDrivers\\Custom\\MANF-02FE-CARDID-5040-FUNC-1";

// The "Key" of the entry whose "Name" equals deviceName exactly; nullopt when no entry has that name or
// its "Key" cannot be read. Entries whose "Name" cannot be read are skipped.
std::optional<CString> FindDriverKeyOfDevice(const CString& deviceName);
// Whether any entry's "Key" is the card's client-driver path: the card is in its slot.
bool IsCardClientDriverActive();
// The "Name" of every entry whose "Key" is the card's client-driver path, in enumeration order.
std::vector<CString> FindCardDeviceNames();

} // namespace shell
