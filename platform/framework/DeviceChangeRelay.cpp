#include "platform/framework/DeviceChangeRelay.h"

#include "platform/framework/EventLoop.h"
#include "platform/framework/detail/Window.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/win/DeviceNotify.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace fw {

namespace {

// The broadcast header's own size field counts the name that follows it; a port name is short.
constexpr std::size_t kHeaderMinimum = 12;
constexpr std::size_t kHeaderMaximum = 1024;

void Deliver(UINT event, const void* header)
{
    // A window may go away while another one handles the message.
    std::vector<detail::Window*> windows = detail::Window::TopLevels();
    for (detail::Window* window : windows) {
        if (detail::Window::IsLive(window) && !window->IsDestroying())
            window->Send(WM_DEVICECHANGE, static_cast<WPARAM>(event), reinterpret_cast<LPARAM>(header));
    }
}

// A copy of the header that outlives the broadcast, for delivery on the user-interface thread.
std::shared_ptr<std::vector<std::uint8_t>> CopyHeader(const void* header)
{
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(kHeaderMinimum);
    std::memcpy(bytes->data(), header, kHeaderMinimum);
    std::size_t size = std::clamp<std::size_t>(ndis::get_le32(*bytes, 0), kHeaderMinimum, kHeaderMaximum);
    bytes->resize(size);
    std::memcpy(bytes->data(), header, size);
    return bytes;
}

} // namespace

DeviceChangeRelay::DeviceChangeRelay()
{
    std::thread::id uiThread = std::this_thread::get_id();
    m_token = win::SubscribeDeviceChanges([uiThread](UINT event, const void* header) {
        if (!header)
            return;
        if (std::this_thread::get_id() == uiThread) {
            Deliver(event, header);
            return;
        }
        auto copy = CopyHeader(header);
        CurrentLoop().Post([event, copy] { Deliver(event, copy->data()); });
    });
}

DeviceChangeRelay::~DeviceChangeRelay()
{
    win::UnsubscribeDeviceChanges(m_token);
}

} // namespace fw
