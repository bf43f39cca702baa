#include "driver/linux/Rfkill.h"

#include <linux/rfkill.h>

#include <cstddef>
#include <cstring>

namespace driver::kernel {

std::optional<RfkillEvent> ParseRfkillEvent(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < RFKILL_EVENT_SIZE_V1)
        return std::nullopt;
    // The first version's fields keep their places in every longer version.
    rfkill_event raw{};
    std::memcpy(&raw, bytes.data(), RFKILL_EVENT_SIZE_V1);
    return RfkillEvent{raw.idx, raw.type, raw.op, raw.soft != 0, raw.hard != 0};
}

std::optional<RfkillEvent> SwitchState(const std::vector<DeviceRecord>& events, std::uint32_t index)
{
    std::optional<RfkillEvent> state;
    for (const DeviceRecord& record : events) {
        const auto event = ParseRfkillEvent(record);
        if (!event || event->index != index)
            continue;
        if (event->op == RFKILL_OP_DEL)
            state.reset();
        else if (event->op == RFKILL_OP_ADD || event->op == RFKILL_OP_CHANGE)
            state = event;
    }
    return state;
}

DeviceRecord SoftBlockEvent(const RfkillEvent& target, bool blocked)
{
    rfkill_event raw{};
    raw.idx = target.index;
    raw.type = target.type;
    raw.op = RFKILL_OP_CHANGE;
    raw.soft = blocked ? 1 : 0;
    DeviceRecord record(RFKILL_EVENT_SIZE_V1);
    std::memcpy(record.data(), &raw, record.size());
    return record;
}

} // namespace driver::kernel
