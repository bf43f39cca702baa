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
#include "driver/linux/Nl80211.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace driver::kernel {

struct LinuxMiniportHooks {
    std::function<void(const std::string&)> notice;   // a message for the user; null: standard error
    std::function<void()> removed;                     // the interface went away
};

class LinuxMiniport final : public Miniport {
public:
    LinuxMiniport(std::shared_ptr<Nl80211> kernel, InterfaceInfo interface, LinuxMiniportHooks hooks = {});

    void Request(const MiniportRequest& request, Completion complete) override;

private:
    struct Link;

    MiniportReply Answer(const MiniportRequest& request);
    MiniportReply Query(const MiniportRequest& request);
    MiniportReply Set(const MiniportRequest& request);
    MiniportReply Counters(const MiniportRequest& request);
    // The interface and its associated BSS; false when the kernel did not answer (status set).
    bool ReadLink(Link& link, std::uint32_t& status);
    std::uint32_t StatusOf(int error, const char* what);

    std::shared_ptr<Nl80211> kernel_;
    const InterfaceInfo interface_;
    LinuxMiniportHooks hooks_;

    std::mutex mutex_;
    bool wasAssociated_ = false;
    bool scanning_ = false;
    std::uint32_t powerWord_ = 2;
    bool toldRights_ = false;
    std::atomic<bool> removed_{false};
};

} // namespace driver::kernel
