// Where the client library finds its driver. A control channel (or an adapter opened with no driver
// loaded yet) first tries the daemon's socket, when a path is configured and a daemon answers on it;
// otherwise it loads the in-process driver through the registered loader (DriverLoader.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pcandis4 {

// The daemon socket path: the one set here, else the environment variable WLAN_DRIVER_SOCKET, else none.
// An empty string means "never use a daemon"; nullopt returns to the environment's choice.
void SetDaemonSocketPath(std::optional<std::string> path);
std::string DaemonSocketPath();

// The store that the daemon on the configured socket reads (empty when it reads none), or nullopt when
// no daemon answers there or it does not say.
std::optional<std::string> DaemonStorePath();

// The wait bound: W32N_SetWaitBound, else WLAN_WAIT_BOUND_MS as the environment held it when first asked,
// else 5000 ms.
unsigned WaitBoundMs();

// Told of the port devices that arrive or go in the daemon's process (the card's insertion and removal).
// A notice comes with the daemon's next answer to this process and is passed on by the thread that made
// that call, after the call is done. In process, the driver's own broadcasts reach the listeners directly.
using DeviceChangeHandler = std::function<void(std::uint32_t event, const std::u16string& device)>;
void SetDeviceChangeHandler(DeviceChangeHandler handler);
void NotifyDeviceChange(std::uint32_t event, const std::u16string& device);

} // namespace pcandis4
