// The protocol driver's side of the bindings: a table of bound miniports by name, and the one dispatch of
// a client's call to a reply. The in-process transport and the daemon are thin adapters around Handle.
//
// Plugging a miniport in for a test, in this process:
//   auto host = std::make_shared<driver::DriverHost>();
//   host->AddBinding(u"WLAN1", miniport);
//   driver::InstallInProcess(host);          // InProcess.h
//   ...                                      // W32N_* calls now reach `miniport`
//   driver::UninstallInProcess();
//
// Thread safety: every member may be called from any thread, and a miniport may call its completion from
// any thread. A removed binding's open adapters stay valid handles whose requests complete with
// NDIS_STATUS_ADAPTER_REMOVED; requests it still kept pending are completed the same way. Closing an
// adapter completes the requests still pending on it with NDIS_STATUS_REQUEST_ABORTED, so that nothing
// of a client that went outlives it. Adapter ids count up, skip 0 and any id still open.
#pragma once

#include "driver/Miniport.h"
#include "driver/host/PendingRequests.h"
#include "platform/pcandis4/DriverEndpoint.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace driver {

class DriverHost final : public pcandis4::DriverEndpoint {
public:
    // The API version this driver speaks; clients compare bits 8 to 15.
    static constexpr std::uint32_t kApiVersion = 0x040E;

    DriverHost() = default;
    DriverHost(const DriverHost&) = delete;
    DriverHost& operator=(const DriverHost&) = delete;

    // Binds (or rebinds) a miniport under a name. Names compare exactly.
    void AddBinding(const std::u16string& name, std::shared_ptr<Miniport> miniport);
    // Unbinds, as when the card is taken out. False when no such binding.
    bool RemoveBinding(const std::u16string& name);
    // The bound names, in the order they were added.
    std::vector<std::u16string> Bindings() const;

    // Fault injection: requests for `oid` are never passed on and never completed, as by a hung miniport.
    void HoldOid(std::uint32_t oid);
    // For tests of an id counter that went round: the next open tries `id` first.
    void SetNextAdapterId(std::uint32_t id);
    // Requests passed on or held that have no answer yet.
    std::size_t PendingCount() const { return m_pending->Count(); }

    void Handle(const pcandis4::Call& call, pcandis4::ReplyFn done) override;

private:
    struct Binding {
        std::u16string name;
        std::shared_ptr<Miniport> miniport;
    };
    struct OpenAdapter {
        std::u16string binding;
        std::shared_ptr<Miniport> miniport; // null once the binding was removed
    };

    pcandis4::Reply EnumBindings() const;
    pcandis4::Reply Open(const std::u16string& name);
    pcandis4::Reply Close(std::uint32_t adapter);
    void Request(const pcandis4::Call& call, pcandis4::ReplyFn done);
    std::uint32_t TakeAdapterId();
    static void Fail(const std::vector<std::shared_ptr<PendingRequest>>& requests, std::uint32_t status);

    mutable std::mutex m_mutex;
    std::vector<Binding> m_bindings;
    std::map<std::uint32_t, OpenAdapter> m_adapters;
    std::uint32_t m_nextAdapter = 1;
    std::set<std::uint32_t> m_heldOids;
    // Shared with the completions, which a miniport may call after the host has gone.
    std::shared_ptr<PendingRequests> m_pending = std::make_shared<PendingRequests>();
};

} // namespace driver
