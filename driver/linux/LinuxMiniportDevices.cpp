// The OIDs the Linux miniport answers from devices other than nl80211: the radio switch from the rfkill
// switch of the interface's phy, the driver's version from the interface's ethtool driver information.
#include "driver/linux/LinuxMiniport.h"

#include "driver/linux/DriverVersion.h"
#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <cerrno>
#include <utility>

namespace driver::kernel {

namespace {

constexpr std::uint32_t kRadioOff = ndis::WordOf(ndis::RadioSwitch::Off);
constexpr std::uint32_t kRadioOn = ndis::WordOf(ndis::RadioSwitch::On);

} // namespace

std::optional<RfkillEvent> LinuxMiniport::RadioSwitch(std::uint32_t& status)
{
    status = ndis::NDIS_STATUS_SUCCESS;
    NetlinkPort& port = m_kernel->Port();
    const int index = port.RfkillOfPhy(m_interface.wiphy);
    if (index == -ENOENT)
        return std::nullopt;
    if (index < 0) {
        status = StatusOf(index, "find the radio switch");
        return std::nullopt;
    }
    const DeviceReply events = port.ReadRfkill();
    // A kernel without rfkill has no switch to read.
    if (events.error == -ENOENT)
        return std::nullopt;
    status = StatusOf(events.error, "read the radio switch",
                      {"read access to /dev/rfkill", "as a user who may read it"});
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return std::nullopt;
    return SwitchState(events.records, static_cast<std::uint32_t>(index));
}

MiniportReply LinuxMiniport::QueryRadio(const MiniportRequest& request)
{
    std::uint32_t status = ndis::NDIS_STATUS_SUCCESS;
    const auto radio = RadioSwitch(status);
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return Status(status);
    // Without a switch nothing can block the radio.
    return Word(request, radio && (radio->soft || radio->hard) ? kRadioOff : kRadioOn);
}

MiniportReply LinuxMiniport::SetRadio(const MiniportRequest& request)
{
    if (auto wrong = WrongWord(request, kRadioOn))
        return *wrong;
    const std::uint32_t word = ndis::get_le32(request.data, 0);
    std::uint32_t status = ndis::NDIS_STATUS_SUCCESS;
    const auto radio = RadioSwitch(status);
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return Status(status);
    if (!radio) {
        Tell("no rfkill switch",
             "The radio of " + m_interface.name +
                 " cannot be switched: the kernel offers no rfkill switch for its phy.");
        return Status(ndis::NDIS_STATUS_NOT_SUPPORTED);
    }
    if (word == kRadioOn && radio->hard) {
        Tell("hard block",
             "The radio of " + m_interface.name +
                 " stays off: a switch on the machine blocks it (rfkill hard block). Turn that switch on.");
        return Status(ndis::NDIS_STATUS_FAILURE);
    }
    if (word == kRadioOff && !radio->soft && !radio->hard) {
        // The kernel takes the interface down with the radio; switching on again brings back what it was.
        const auto counters = m_kernel->Counters(m_interface.ifindex);
        std::lock_guard lock(m_mutex);
        m_upBeforeBlock = counters.error == 0 ? std::optional(counters.value.up) : std::nullopt;
    }
    const int error = m_kernel->Port().WriteRfkill(SoftBlockEvent(*radio, word == kRadioOff));
    if (const std::uint32_t failed =
            StatusOf(error, "switch the radio",
                     {"write access to /dev/rfkill",
                      "as a user who may write it (a group or ACL that grants it; a desktop user at the seat has it)"}))
        return Status(failed);
    if (word == kRadioOn && radio->soft)
        RestoreUp();
    MiniportReply reply;
    reply.bytesDone = 4;
    return reply;
}

// An interface that was down before our own block stays down; one that was up, or that was blocked by
// someone else (what it was then is not known), is brought up: a radio switched on is meant to be used.
void LinuxMiniport::RestoreUp()
{
    std::optional<bool> wasUp;
    {
        std::lock_guard lock(m_mutex);
        wasUp = std::exchange(m_upBeforeBlock, std::nullopt);
    }
    if (wasUp == false)
        return;
    const auto counters = m_kernel->Counters(m_interface.ifindex);
    if (counters.error != 0 || counters.value.up)
        return;
    const int error = m_kernel->SetLinkUp(m_interface.ifindex, true);
    if (error == -EPERM || error == -EACCES)
        Tell("bring up",
             "The radio of " + m_interface.name +
                 " is on, but the interface stays down: bringing it up "
                 "needs the CAP_NET_ADMIN capability. Run wlan-driverd --card linux with that capability "
                 "and start the utility with --daemon, or bring it up with: ip link set " +
                 m_interface.name + " up");
}

MiniportReply LinuxMiniport::QueryDriverVersion(const MiniportRequest& request)
{
    const DeviceReply info = m_kernel->Port().DriverInfo(m_interface.name);
    if (const std::uint32_t failed = StatusOf(info.error, "read the driver information"))
        return Status(failed);
    // A version text the card's word cannot hold reads as 0.
    const std::string version = info.records.empty() ? std::string() : DriverInfoVersion(info.records.front());
    return Word(request, VendorVersionWord(version));
}

std::span<const LinuxMiniport::OidHandler> LinuxMiniport::DeviceOids()
{
    static constexpr OidHandler kOids[] = {
        {ndis::OID_PRIV_RADIO_SWITCH, &LinuxMiniport::QueryRadio, &LinuxMiniport::SetRadio},
        {ndis::OID_GEN_VENDOR_DRIVER_VERSION, &LinuxMiniport::QueryDriverVersion, nullptr},
    };
    return kOids;
}

} // namespace driver::kernel
