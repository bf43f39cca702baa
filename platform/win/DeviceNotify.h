// Device notifications: the driver host broadcasts the arrival and removal of a port device (the card's
// device); the dialog framework delivers them to its top-level windows as WM_DEVICECHANGE.
#pragma once

#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT DBT_DEVICEARRIVAL = 0x8000;
constexpr UINT DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_PORT = 3;

namespace win {

// The broadcast as the receiver reads it: the event code, and the device broadcast header whose second
// 32-bit field is the device type, followed for port devices by the zero-terminated UTF-16 device name.
// The header is little-endian: size, device type, reserved (0), 32 bits each, the name from byte 12; its
// first field counts every byte including the name's null. It lives only for the call.
using DeviceListener = std::function<void(UINT event, const void* broadcastHeader)>;

// Subscribes; returns a token for Unsubscribe. Listeners run on the thread that broadcasts.
int SubscribeDeviceChanges(DeviceListener listener);
void UnsubscribeDeviceChanges(int token);
// Builds the broadcast header for a port device and delivers it to every listener.
void BroadcastPortDeviceChange(UINT event, const CString& deviceName);
// Delivers a header of another device type (no name follows).
void BroadcastDeviceChange(UINT event, DWORD deviceType);

// A broadcast header as read back: the device type, and for a port device its name, read no further than
// the header's size field says it reaches. A null header or one shorter than its fixed fields reads as type 0.
struct DeviceBroadcast {
    DWORD deviceType = 0;
    std::u16string portName;
};
DeviceBroadcast ReadDeviceBroadcast(const void* header);

} // namespace win
