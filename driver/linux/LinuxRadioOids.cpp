// Power saving, as nl80211's power-save state of the interface.
#include "driver/linux/LinuxMiniport.h"

#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

namespace driver::kernel {

namespace {

constexpr std::uint32_t kPowerOff = ndis::WordOf(ndis::PowerMode::Off);
constexpr std::uint32_t kPowerMaximum = ndis::WordOf(ndis::PowerMode::MaximumSaving);

} // namespace

MiniportReply LinuxMiniport::QueryPowerMode(const MiniportRequest& request)
{
    const auto power = m_kernel->PowerSave(m_interface.ifindex);
    if (const std::uint32_t failed = StatusOf(power.error, "read power saving"))
        return Status(failed);
    std::lock_guard lock(m_mutex);
    // The kernel knows on or off; which of the two saving words was chosen is remembered here.
    return Word(request, power.value ? (m_powerWord != kPowerOff ? m_powerWord : kPowerMaximum) : kPowerOff);
}

// A driver may accept the request and leave power saving as it was: what the kernel reads back is what
// counts.
MiniportReply LinuxMiniport::SetPowerMode(const MiniportRequest& request)
{
    if (auto wrong = WrongWord(request, kPowerMaximum))
        return *wrong;
    const std::uint32_t word = ndis::get_le32(request.data, 0);
    const bool on = word != kPowerOff;
    if (const std::uint32_t failed = StatusOf(m_kernel->SetPowerSave(m_interface.ifindex, on), "change power saving"))
        return Status(failed);
    const auto now = m_kernel->PowerSave(m_interface.ifindex);
    if (const std::uint32_t failed = StatusOf(now.error, "read power saving"))
        return Status(failed);
    if (now.value != on) {
        Tell("power saving not taken",
             "The kernel's driver of " + m_interface.name + " did not switch power saving " + (on ? "on" : "off") +
                 ": it stays " + (now.value ? "on" : "off") + ".");
        return Status(ndis::NDIS_STATUS_FAILURE);
    }
    std::lock_guard lock(m_mutex);
    m_powerWord = word;
    MiniportReply reply;
    reply.bytesDone = 4;
    return reply;
}

std::span<const LinuxMiniport::OidHandler> LinuxMiniport::RadioOids()
{
    static constexpr OidHandler kOids[] = {
        {ndis::OID_PRIV_POWER_MODE, &LinuxMiniport::QueryPowerMode, &LinuxMiniport::SetPowerMode},
    };
    return kOids;
}

} // namespace driver::kernel
