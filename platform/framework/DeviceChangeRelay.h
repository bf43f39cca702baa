// Delivers the platform's device broadcasts (platform/win/DeviceNotify.h) to every top-level window of
// the framework as WM_DEVICECHANGE: wParam the event code, lParam the address of the broadcast header.
// RunApplication installs one; tests make their own. Subscribed for its lifetime.
#pragma once

namespace fw {

class DeviceChangeRelay {
public:
    DeviceChangeRelay();
    ~DeviceChangeRelay();
    DeviceChangeRelay(const DeviceChangeRelay&) = delete;
    DeviceChangeRelay& operator=(const DeviceChangeRelay&) = delete;

private:
    int m_token = 0;
};

} // namespace fw
