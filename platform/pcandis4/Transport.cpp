#include "platform/pcandis4/Transport.h"

#include "platform/pcandis4/DaemonFacts.h"
#include "platform/pcandis4/Hook.h"
#include "platform/pcandis4/Library.h"
#include "platform/pcandis4/W32N.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace pcandis4 {

namespace {
constexpr unsigned kDefaultWaitBoundMs = 5000;
// A bound longer than an hour is a typing error, not a wish to wait.
constexpr unsigned long kLongestWaitBoundMs = 3600UL * 1000;

std::mutex& PathMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::optional<std::string>& PathOverride()
{
    static std::optional<std::string> path;
    return path;
}
std::atomic<unsigned>& BoundOverride()
{
    static std::atomic<unsigned> bound{0};
    return bound;
}

// Text that is not a whole number from 1 to 3600000 gives the default: "1500" yields 1500, but
// "1500ms" stops at the m and yields 5000, as do "0" and "3600001". A number too large for strtoul
// comes back as its maximum and fails the same range test.
unsigned BoundFromEnvironment()
{
    const char* text = std::getenv("WLAN_WAIT_BOUND_MS");
    if (!text || !*text)
        return kDefaultWaitBoundMs;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end != '\0' || value == 0 || value > kLongestWaitBoundMs)
        return kDefaultWaitBoundMs;
    return static_cast<unsigned>(value);
}
Hook<DeviceChangeHandler>& Handler()
{
    static Hook<DeviceChangeHandler> handler;
    return handler;
}
} // namespace

void SetDeviceChangeHandler(DeviceChangeHandler handler)
{
    Handler().Set(std::move(handler));
}

// The handler is taken into a local first, so the call runs on this thread's own function object.
// With no handler set the notice is dropped.
void NotifyDeviceChange(std::uint32_t event, const std::u16string& device)
{
    if (const DeviceChangeHandler handler = Handler().Get())
        handler(event, device);
}

void SetDaemonSocketPath(std::optional<std::string> path)
{
    std::lock_guard lock(PathMutex());
    PathOverride() = std::move(path);
}

std::string DaemonSocketPath()
{
    {
        std::lock_guard lock(PathMutex());
        // An override holding an empty string still counts as set, so it is returned and the
        // environment is not consulted.
        if (PathOverride())
            return *PathOverride();
    }
    const char* env = std::getenv("WLAN_DRIVER_SOCKET");
    return env ? std::string(env) : std::string();
}

std::optional<std::string> DaemonStorePath()
{
    // Asked before Load, which could otherwise bring in a driver just to answer a question about a
    // daemon nobody configured.
    if (DaemonSocketPath().empty())
        return std::nullopt;
    // A driver hosted in this process has no store of its own to tell, and says so.
    auto transport = Library::Instance().Load();
    return transport ? AskDaemonStorePath(*transport) : std::nullopt;
}

unsigned WaitBoundMs()
{
    const unsigned set = BoundOverride().load();
    if (set != 0)
        return set;
    // Read once: every call asks for the bound, and a walk of the environment cost a tenth of a call's own work.
    static const unsigned fromEnvironment = BoundFromEnvironment();
    return fromEnvironment;
}

} // namespace pcandis4

void W32N_SetWaitBound(DWORD milliseconds)
{
    // 0 returns to the environment's or the default bound.
    pcandis4::BoundOverride().store(milliseconds);
}
