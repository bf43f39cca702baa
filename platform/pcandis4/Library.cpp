#include "platform/pcandis4/Library.h"

#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/InProcessTransport.h"
#include "platform/pcandis4/SocketTransport.h"
#include "platform/pcandis4/Transport.h"

namespace pcandis4 {

namespace {
std::shared_ptr<ClientTransport> LoadNew()
{
    const std::string path = DaemonSocketPath();
    if (!path.empty()) {
        if (auto daemon = SocketTransport::Connect(path))
            return daemon;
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

std::shared_ptr<ClientTransport> Library::Load()
{
    std::lock_guard lock(mutex_);
    // A daemon that went away is loaded afresh: it may have been started again.
    if (!loaded_ || !loaded_->Alive())
        loaded_ = LoadNew();
    return loaded_;
}

bool Library::Unload()
{
    std::lock_guard lock(mutex_);
    const bool had = loaded_ != nullptr;
    loaded_.reset();
    return had;
}

HANDLE Library::AddHandle(HandleEntry entry)
{
    std::lock_guard lock(mutex_);
    const std::uintptr_t value = nextHandle_++;
    handles_[value] = std::move(entry);
    return reinterpret_cast<HANDLE>(value);
}

std::optional<HandleEntry> Library::FindHandle(HANDLE handle, HandleKind kind) const
{
    std::lock_guard lock(mutex_);
    auto it = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == handles_.end() || it->second.kind != kind)
        return std::nullopt;
    return it->second;
}

std::optional<HandleEntry> Library::RemoveHandle(HANDLE handle, HandleKind kind)
{
    std::lock_guard lock(mutex_);
    auto it = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == handles_.end() || it->second.kind != kind)
        return std::nullopt;
    HandleEntry entry = std::move(it->second);
    handles_.erase(it);
    return entry;
}

void Library::AddRecord(W32N_REQUEST* record)
{
    std::lock_guard lock(mutex_);
    records_.insert(record);
}

bool Library::IsRecord(W32N_REQUEST* record) const
{
    std::lock_guard lock(mutex_);
    return records_.count(record) != 0;
}

bool Library::RemoveRecord(W32N_REQUEST* record)
{
    std::lock_guard lock(mutex_);
    return records_.erase(record) != 0;
}

} // namespace pcandis4
