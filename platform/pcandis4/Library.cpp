#include "platform/pcandis4/Library.h"

#include "platform/pcandis4/CallNow.h"
#include "platform/pcandis4/DaemonFacts.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/InProcessTransport.h"
#include "platform/pcandis4/SocketTransport.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/DeviceNotify.h"

#include <thread>

namespace pcandis4 {

namespace {
// How often a lost daemon's socket is tried again while a call waits for it.
constexpr auto kReconnectInterval = std::chrono::milliseconds(20);

std::shared_ptr<ClientTransport> LoadNew()
{
    const std::string path = DaemonSocketPath();
    if (!path.empty()) {
        if (auto daemon = SocketTransport::Connect(path)) {
            daemon->SetDevicesChanged([weak = std::weak_ptr<SocketTransport>(daemon)] {
                if (auto alive = weak.lock())
                    LearnDaemonCards(*alive);
            });
            LearnDaemonCards(*daemon);
            return daemon;
        }
    }
    if (auto driver = LoadDriver())
        return std::make_shared<InProcessTransport>(std::move(driver));
    return nullptr;
}
} // namespace

Library& Library::Instance()
{
    static Library library;
    return library;
}

// The driver is looked at and loaded outside the lock: both may talk to a daemon, whose notices may
// call back into the library.
std::shared_ptr<ClientTransport> Library::Load()
{
    std::shared_ptr<ClientTransport> current;
    {
        std::lock_guard lock(m_mutex);
        current = m_loaded;
    }
    if (current && current->Alive())
        return current;
    // A daemon that went away is loaded afresh: it may have been started again.
    if (current)
        ForgetDaemonCards();
    std::shared_ptr<ClientTransport> fresh = LoadNew();
    std::lock_guard lock(m_mutex);
    if (m_loaded == current)
        m_loaded = fresh;
    return m_loaded;
}

bool Library::Recover(HANDLE handle, HandleEntry& entry)
{
    if (Reopen(entry)) {
        Replace(handle, entry);
        return true;
    }
    TellLoss(entry);
    return false;
}

// A daemon again, or null once the bound since the loss has passed with none answering.
std::shared_ptr<ClientTransport> Library::Reconnect()
{
    Clock::time_point giveUp;
    {
        std::lock_guard lock(m_mutex);
        if (!m_lostSince)
            m_lostSince = Clock::now();
        giveUp = *m_lostSince + std::chrono::milliseconds(WaitBoundMs());
    }
    for (;;) {
        auto transport = Load();
        if (transport && transport->Alive()) {
            std::lock_guard lock(m_mutex);
            m_lostSince.reset();
            m_lossTold.clear();
            return transport;
        }
        const auto now = Clock::now();
        if (now >= giveUp)
            return nullptr;
        std::this_thread::sleep_for(std::min<Clock::duration>(kReconnectInterval, giveUp - now));
    }
}

bool Library::Reopen(HandleEntry& entry)
{
    auto transport = Reconnect();
    if (!transport)
        return false;
    if (entry.kind == HandleKind::Adapter) {
        Call open;
        open.op = Op::OpenAdapter;
        open.name = *entry.name;
        const Reply reply = CallNow(*transport, std::move(open));
        if (reply.result != 0 || reply.value == 0)
            return false;
        entry.adapter = reply.value;
    }
    entry.transport = std::move(transport);
    return true;
}

// An adapter whose daemon stays away counts as taken out, so that nothing it showed stays on screen.
void Library::TellLoss(const HandleEntry& entry)
{
    if (entry.kind != HandleKind::Adapter)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_lossTold.insert(*entry.name).second)
            return;
    }
    NotifyDeviceChange(DBT_DEVICEREMOVECOMPLETE, *entry.name);
}

void Library::Replace(HANDLE handle, const HandleEntry& entry)
{
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it != m_handles.end() && it->second.kind == entry.kind)
        it->second = entry;
}

bool Library::Unload()
{
    ForgetDaemonCards();
    std::lock_guard lock(m_mutex);
    const bool had = m_loaded != nullptr;
    m_loaded.reset();
    m_lostSince.reset();
    m_lossTold.clear();
    return had;
}

HANDLE Library::AddHandle(HandleEntry entry)
{
    std::lock_guard lock(m_mutex);
    const std::uintptr_t value = m_nextHandle++;
    m_handles[value] = std::move(entry);
    return reinterpret_cast<HANDLE>(value);
}

std::optional<HandleEntry> Library::FindHandle(HANDLE handle, HandleKind kind) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_handles.end() || it->second.kind != kind)
        return std::nullopt;
    return it->second;
}

std::optional<HandleEntry> Library::RemoveHandle(HANDLE handle, HandleKind kind)
{
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_handles.end() || it->second.kind != kind)
        return std::nullopt;
    HandleEntry entry = std::move(it->second);
    m_handles.erase(it);
    return entry;
}

void Library::AddRecord(W32N_REQUEST* record)
{
    std::lock_guard lock(m_mutex);
    m_records.insert(record);
}

bool Library::IsRecord(W32N_REQUEST* record) const
{
    std::lock_guard lock(m_mutex);
    return m_records.count(record) != 0;
}

bool Library::RemoveRecord(W32N_REQUEST* record)
{
    std::lock_guard lock(m_mutex);
    return m_records.erase(record) != 0;
}

} // namespace pcandis4
