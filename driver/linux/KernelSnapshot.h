// What the kernel says of one interface, asked once for a burst of requests. One refresh of a page asks
// for a handful of OIDs, and each would otherwise ask the kernel again for the interface, the whole scan
// dump and the access point's station entry. An answer is kept for kFreshMs of the clock, far less than
// the period of any page's timer (3 s and more), so a refresh never sees the answers of the one before;
// anything the miniport changes in the kernel, and any word of the kernel's (a scan's end), drops them at
// once. Failures are never kept. The answers are shared, not copied: every OID of a refresh looks at them.
#pragma once

#include "driver/base/Clock.h"
#include "driver/linux/Nl80211.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace driver::kernel {

class KernelSnapshot {
public:
    static constexpr std::uint64_t kFreshMs = 500;

    KernelSnapshot(std::shared_ptr<Nl80211> kernel, int ifindex, std::shared_ptr<const Clock> clock);

    using InterfaceAnswer = Answer<std::shared_ptr<const InterfaceInfo>>;
    InterfaceAnswer Interface();
    // Every BSS of the scan dump.
    using ScanList = std::shared_ptr<const std::vector<ScanEntry>>;
    Answer<ScanList> Scan();
    // The interface, and the BSS of the scan dump it has authenticated with, associated with or joined
    // (the last the kernel lists, should it list more; null when none): what every link OID reads. Only
    // that BSS of the dump is read whole; the dump is not asked for when the interface failed. The two
    // are kept as one, so that each OID of a refresh holds them with a single reference.
    struct LinkView {
        std::shared_ptr<const InterfaceInfo> interface;
        std::shared_ptr<const ScanEntry> bss;
    };
    struct LinkAnswer {
        int interfaceError = 0;
        int bssError = 0;                     // the scan dump's; 0 when the interface failed
        std::shared_ptr<const LinkView> link; // null on either error
    };
    LinkAnswer Link();
    Answer<StationInfo> Station(const Mac& peer);
    Answer<LinkCounters> Counters();
    // Forgets every answer: the next request asks the kernel.
    void Drop();

private:
    // The scan dump as the kernel gave it, and what has been read of it so far.
    struct Dump {
        std::vector<NetlinkMessage> messages;
        std::optional<ScanList> list;
        std::optional<std::shared_ptr<const ScanEntry>> linked;
    };

    // Under m_mutex: forgets the answers once they are no longer fresh.
    void Expire();
    template <typename T, typename Ask>
    Answer<T> Kept(std::optional<T>& slot, Ask ask);
    // Under m_mutex and fresh: the interface; the scan dump, asked of the kernel when none is kept (null
    // with the kernel's error); the BSS of the link.
    InterfaceAnswer KeptInterface();
    Dump* KeptDump(int& error);
    Answer<std::shared_ptr<const ScanEntry>> KeptLinkedBss();

    const std::shared_ptr<Nl80211> m_kernel;
    const int m_ifindex;
    const std::shared_ptr<const Clock> m_clock;

    std::mutex m_mutex;
    std::optional<std::uint64_t> m_takenMs;
    std::shared_ptr<const InterfaceInfo> m_interface; // null: not asked yet
    std::optional<Dump> m_dump;
    std::shared_ptr<const LinkView> m_link; // null: not read yet
    std::optional<std::pair<Mac, Answer<StationInfo>>> m_station;
    std::optional<LinkCounters> m_counters;
};

} // namespace driver::kernel
