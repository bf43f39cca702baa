#include "platform/win/DeviceNotify.h"

#include "platform/ndis/ByteOrder.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace win {

namespace {

// The device broadcast header: size, device type, reserved, each 32 bits; a port device's name follows.
constexpr std::size_t kHeaderSize = 12;

struct Subscription {
    int token;
    DeviceListener listener;
    std::atomic<bool> active{true};
};

// A broadcast delivers to a snapshot taken under the lock and runs the listeners outside it, so a
// listener may subscribe or unsubscribe (itself or another) while it runs; one that was unsubscribed
// before its turn is skipped.
class DeviceListeners {
public:
    int Add(DeviceListener listener)
    {
        std::lock_guard lock(m_mutex);
        auto entry = std::make_shared<Subscription>();
        entry->token = ++m_lastToken;
        entry->listener = std::move(listener);
        m_entries.push_back(entry);
        return entry->token;
    }

    void Remove(int token)
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [token](const auto& e) { return e->token == token; });
        if (it == m_entries.end())
            return;
        (*it)->active = false;
        m_entries.erase(it);
    }

    void Deliver(UINT event, const std::vector<std::uint8_t>& header)
    {
        std::vector<std::shared_ptr<Subscription>> snapshot;
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_entries;
        }
        for (const auto& entry : snapshot)
            if (entry->active && entry->listener)
                entry->listener(event, header.data());
    }

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Subscription>> m_entries;
    int m_lastToken = 0;
};

DeviceListeners& Listeners()
{
    static DeviceListeners listeners;
    return listeners;
}

std::vector<std::uint8_t> Header(DWORD deviceType, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size, 0);
    ndis::put_le32(bytes, 0, static_cast<std::uint32_t>(size));
    ndis::put_le32(bytes, 4, deviceType);
    ndis::put_le32(bytes, 8, 0);
    return bytes;
}

} // namespace

int SubscribeDeviceChanges(DeviceListener listener)
{
    return Listeners().Add(std::move(listener));
}

void UnsubscribeDeviceChanges(int token)
{
    Listeners().Remove(token);
}

void BroadcastPortDeviceChange(UINT event, const CString& deviceName)
{
    std::u16string_view name = deviceName.view();
    auto bytes = Header(DBT_DEVTYP_PORT, kHeaderSize + (name.size() + 1) * 2);
    for (std::size_t i = 0; i < name.size(); ++i)
        ndis::put_le16(bytes, kHeaderSize + 2 * i, name[i]);
    Listeners().Deliver(event, bytes);
}

void BroadcastDeviceChange(UINT event, DWORD deviceType)
{
    Listeners().Deliver(event, Header(deviceType, kHeaderSize));
}

DeviceBroadcast ReadDeviceBroadcast(const void* header)
{
    DeviceBroadcast broadcast;
    if (header == nullptr)
        return broadcast;
    const auto* bytes = static_cast<const std::uint8_t*>(header);
    const std::size_t size = ndis::get_le32(std::span(bytes, 4), 0);
    if (size < kHeaderSize)
        return broadcast;
    const std::span all(bytes, size);
    broadcast.deviceType = ndis::get_le32(all, 4);
    for (std::size_t offset = kHeaderSize; offset + 2 <= size; offset += 2) {
        const auto c = static_cast<char16_t>(ndis::get_le16(all, offset));
        if (c == u'\0')
            break;
        broadcast.portName.push_back(c);
    }
    return broadcast;
}

} // namespace win
