#include "platform/framework/DeviceChangeRelay.h"

#include "platform/framework/detail/Window.h"
#include "platform/win/DeviceNotify.h"

namespace fw {

namespace {

void Deliver(UINT event, const void* header)
{
    // A window may go away while another one handles the message.
    std::vector<detail::Window*> windows = detail::Window::TopLevels();
    for (detail::Window* window : windows) {
        if (detail::Window::IsLive(window) && !window->IsDestroying())
            window->Send(WM_DEVICECHANGE, static_cast<WPARAM>(event), reinterpret_cast<LPARAM>(header));
    }
}

} // namespace

DeviceChangeRelay::DeviceChangeRelay() : m_token(win::SubscribeDeviceChanges(&Deliver)) {}

DeviceChangeRelay::~DeviceChangeRelay()
{
    win::UnsubscribeDeviceChanges(m_token);
}

} // namespace fw
