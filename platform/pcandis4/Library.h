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
#include <unordered_set>

struct W32N_REQUEST;

namespace pcandis4 {

enum class HandleKind { Control, Adapter };

struct HandleEntry {
    HandleKind kind = HandleKind::Control;
    std::shared_ptr<ClientTransport> transport;
    std::uint32_t adapter = 0;   // the driver's id of an adapter handle
};

class Library {
public:
    static Library& Instance();

    // The loaded driver, loading it first when needed: the daemon when one of ours answers on the
    // configured socket, else the registered in-process driver. Null when there is neither.
    std::shared_ptr<ClientTransport> Load();
    // Forgets the loaded driver; open handles keep theirs until they are closed. False when none was loaded.
    bool Unload();

    HANDLE AddHandle(HandleEntry entry);
    std::optional<HandleEntry> FindHandle(HANDLE handle, HandleKind kind) const;
    std::optional<HandleEntry> RemoveHandle(HANDLE handle, HandleKind kind);

    void AddRecord(W32N_REQUEST* record);
    bool IsRecord(W32N_REQUEST* record) const;
    bool RemoveRecord(W32N_REQUEST* record);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<ClientTransport> loaded_;
    std::map<std::uintptr_t, HandleEntry> handles_;
    std::uintptr_t nextHandle_ = 0x100;
    std::unordered_set<W32N_REQUEST*> records_;
};

} // namespace pcandis4
