// A miniport over the kernel's wireless stack: one wireless interface answers the card's OIDs, with the
// card's layouts and units, from nl80211 and the interface's counters. What the kernel's driver does not
// let a user space program do (registers, EEPROM, keys, rates, association by SSID, diagnostics) gets
// NDIS_STATUS_NOT_SUPPORTED.
//
// A request the kernel refuses for lack of rights fails, and the first such refusal is told to `notice`
// with the right that is missing. An interface the kernel no longer knows is the card's removal:
// `removed` runs once, and every later request gets NDIS_STATUS_ADAPTER_REMOVED.
#pragma once

#include "driver/Miniport.h"
#include "driver/base/Clock.h"
#include "driver/linux/KernelSnapshot.h"
#include "driver/linux/Nl80211.h"
#include "driver/linux/Rfkill.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace driver::kernel {

struct LinuxMiniportHooks {
    std::function<void(const std::string&)> notice; // a message for the user; null: standard error
    std::function<void()> removed;                  // the interface went away
    std::function<void()> listen;                   // hears the kernel's notifications before each request
    std::shared_ptr<const Clock> clock;             // how long the kernel's answers stay fresh; null: the host's
};

class LinuxMiniport final : public Miniport {
public:
    LinuxMiniport(std::shared_ptr<Nl80211> kernel, InterfaceInfo interface, LinuxMiniportHooks hooks = {});

    void Request(const MiniportRequest& request, Completion complete) override;
    // The interface went away: `removed` runs once, and every later request gets
    // NDIS_STATUS_ADAPTER_REMOVED.
    void Removed();
    // The kernel said the interface's scan is over (its results are in, or it was aborted).
    void ScanEnded();

private:
    struct Link;

    MiniportReply Answer(const MiniportRequest& request);
    MiniportReply Query(const MiniportRequest& request);
    MiniportReply Set(const MiniportRequest& request);
    MiniportReply Counters(const MiniportRequest& request);
    // What a monitor reads beyond the card's own figures.
    MiniportReply StationFigures(const MiniportRequest& request);
    MiniportReply SurveyDuration(const MiniportRequest& request);
    // The interface and its associated BSS; false when the kernel did not answer (status set).
    bool ReadLink(Link& link, std::uint32_t& status);
    // What a request refused for lack of rights needed, and how to run the daemon to have it.
    struct Right {
        const char* needs;
        const char* how;
    };
    static constexpr Right kNetAdmin{"the CAP_NET_ADMIN capability", "with that capability"};

    std::uint32_t StatusOf(int error, const char* what, Right right = kNetAdmin);
    // Tells the user `message`, the first time only for each `once`.
    void Tell(const std::string& once, const std::string& message);

    // The radio switch and the driver's version: LinuxMiniportDevices.cpp.
    MiniportReply QueryRadio(const MiniportRequest& request);
    MiniportReply SetRadio(const MiniportRequest& request);
    // The rfkill switch of the interface's phy as it stands; nothing when the phy has none (status is then
    // success) or when it could not be read (status says why).
    std::optional<RfkillEvent> RadioSwitch(std::uint32_t& status);
    MiniportReply QueryDriverVersion(const MiniportRequest& request);

    MiniportReply SetPowerMode(const MiniportRequest& request);
    // Whether a scan asked for is still running: until the kernel says it ended, or for kScanBoundMs.
    bool Scanning();
    // Switching the radio on brings the interface up again when the block took it down.
    void RestoreUp();

    std::shared_ptr<Nl80211> m_kernel;
    const InterfaceInfo m_interface;
    LinuxMiniportHooks m_hooks;
    std::shared_ptr<const Clock> m_clock;
    KernelSnapshot m_snapshot;

    std::mutex m_mutex;
    bool m_wasAssociated = false;
    bool m_scanning = false;
    std::uint64_t m_scanStartedMs = 0;
    // Our scan is timed to the kernel's word of its end, even one heard after the wait for it gave up.
    bool m_timingScan = false;
    std::optional<std::uint64_t> m_lastScanMs; // how long our last scan took, from our request to its end
    std::optional<bool> m_upBeforeBlock;       // what our own block of the radio found; nothing: not blocked by us
    std::uint32_t m_powerWord = 2;
    std::set<std::string> m_told;
    std::atomic<bool> m_removed{false};
};

} // namespace driver::kernel
