// The client library's own state: the driver it has loaded, the handles it gave out and the request
// records it allocated. Handles are numbers the library looks up, never pointers, so a stale or made-up
// handle is refused instead of followed.
#pragma once

#include "platform/pcandis4/ClientTransport.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

struct W32N_REQUEST;

namespace pcandis4 {

enum class HandleKind { Control, Adapter };

struct HandleEntry {
    HandleKind kind = HandleKind::Control;
    std::shared_ptr<ClientTransport> transport;
    std::uint32_t adapter = 0; // the driver's id of an adapter handle
    // An adapter's binding name, to open it again on a restarted daemon; shared, as every call copies its entry.
    std::shared_ptr<const std::u16string> name;
};

class Library {
public:
    static Library& Instance();

    // The loaded driver, loading it first when needed: the daemon when one of ours answers on the
    // configured socket, else the registered in-process driver. Null when there is neither.
    std::shared_ptr<ClientTransport> Load();
    // Reaches the driver of `handle` again once a call found the daemon it was opened on gone before the
    // call reached it: the socket is tried until a daemon answers or the wait bound since the loss has
    // passed, and an adapter is opened again by its name, so that the call can be made anew and a
    // restarted daemon goes unnoticed. True with `entry` on the driver that answered. When none answers in
    // time, the adapter's port device is told as removed, once, and `entry` stays on its dead driver,
    // whose calls fail.
    bool Recover(HANDLE handle, HandleEntry& entry);
    // Forgets the loaded driver; open handles keep theirs until they are closed. False when none was loaded.
    bool Unload();

    HANDLE AddHandle(HandleEntry entry);
    std::optional<HandleEntry> FindHandle(HANDLE handle, HandleKind kind) const;
    std::optional<HandleEntry> RemoveHandle(HANDLE handle, HandleKind kind);

    void AddRecord(W32N_REQUEST* record);
    bool IsRecord(W32N_REQUEST* record) const;
    bool RemoveRecord(W32N_REQUEST* record);

private:
    std::shared_ptr<ClientTransport> Reconnect();
    bool Reopen(HandleEntry& entry);
    void TellLoss(const HandleEntry& entry);
    void Replace(HANDLE handle, const HandleEntry& entry);

    mutable std::mutex m_mutex;
    std::optional<Clock::time_point> m_lostSince; // when a call first found its daemon gone
    std::set<std::u16string> m_lossTold;          // adapters whose removal was told for that loss
    std::shared_ptr<ClientTransport> m_loaded;
    std::map<std::uintptr_t, HandleEntry> m_handles;
    std::uintptr_t m_nextHandle = 0x100;
    std::unordered_set<W32N_REQUEST*> m_records;
};

} // namespace pcandis4
