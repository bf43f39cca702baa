// The kernel's notifications that an interface went away (nl80211's NL80211_CMD_DEL_INTERFACE and
// rtnetlink's RTM_DELLINK) and that an interface's scan ended (NL80211_CMD_NEW_SCAN_RESULTS, or
// NL80211_CMD_SCAN_ABORTED). They come from outside the process: headers and attributes are checked
// against the bytes that are there.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <optional>

namespace driver::kernel {

// The index of the interface a notification says went away; nothing for any other notification.
std::optional<int> RemovedInterface(int protocol, const NetlinkMessage& message);
// The index of the interface whose scan a notification says ended; nothing for any other notification.
std::optional<int> ScanEndedInterface(int protocol, const NetlinkMessage& message);

} // namespace driver::kernel
