// The radio switch of a wireless phy, through the kernel's rfkill device. The events come from outside
// the process and their length is the kernel's (older kernels write 8 bytes, newer ones more): an event
// is read only as far as RFKILL_EVENT_SIZE_V1, and a shorter one is skipped.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace driver::kernel {

struct RfkillEvent {
    std::uint32_t index = 0;
    std::uint8_t type = 0; // RFKILL_TYPE_*
    std::uint8_t op = 0;   // RFKILL_OP_*
    bool soft = false;     // blocked by software
    bool hard = false;     // blocked by a switch on the machine
};

// One event as read from the device; nothing when it is shorter than the first version of the struct.
std::optional<RfkillEvent> ParseRfkillEvent(std::span<const std::uint8_t> bytes);

// The switch `index` as the events leave it (added or changed, not deleted since); nothing when the
// events do not name it.
std::optional<RfkillEvent> SwitchState(const std::vector<DeviceRecord>& events, std::uint32_t index);

// The event that sets the soft block of a switch, in the first version's length, which every kernel
// takes. The kernel changes the switch of that index only when the type is the switch's own.
DeviceRecord SoftBlockEvent(const RfkillEvent& target, bool blocked);

} // namespace driver::kernel
