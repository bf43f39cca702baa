#include "driver/linux/KernelSnapshot.h"

namespace driver::kernel {

KernelSnapshot::KernelSnapshot(std::shared_ptr<Nl80211> kernel, int ifindex, std::shared_ptr<const Clock> clock)
    : m_kernel(std::move(kernel)),
      m_ifindex(ifindex),
      m_clock(clock ? std::move(clock) : std::make_shared<SteadyClock>())
{}

void KernelSnapshot::Expire()
{
    const std::uint64_t now = m_clock->NowMs();
    if (m_takenMs && now - *m_takenMs < kFreshMs)
        return;
    m_interface.reset();
    m_scan.reset();
    m_station.reset();
    m_counters.reset();
    m_takenMs = now;
}

void KernelSnapshot::Drop()
{
    std::lock_guard lock(m_mutex);
    m_takenMs.reset();
}

template <typename T, typename Ask>
Answer<T> KernelSnapshot::Kept(std::optional<T>& slot, Ask ask)
{
    std::lock_guard lock(m_mutex);
    Expire();
    if (slot)
        return {0, *slot};
    Answer<T> answer = ask();
    if (answer.error == 0)
        slot = answer.value;
    return answer;
}

Answer<InterfaceInfo> KernelSnapshot::Interface()
{
    return Kept(m_interface, [&] { return m_kernel->Interface(m_ifindex); });
}

Answer<KernelSnapshot::ScanList> KernelSnapshot::Scan()
{
    return Kept(m_scan, [&] {
        auto scan = m_kernel->Scan(m_ifindex);
        return Answer<ScanList>{scan.error, std::make_shared<const std::vector<ScanEntry>>(std::move(scan.value))};
    });
}

Answer<LinkCounters> KernelSnapshot::Counters()
{
    return Kept(m_counters, [&] { return m_kernel->Counters(m_ifindex); });
}

Answer<StationInfo> KernelSnapshot::Station(const Mac& peer)
{
    std::lock_guard lock(m_mutex);
    Expire();
    // A station the kernel does not know is an answer too: the link's figures are then unknown.
    if (!m_station || m_station->first != peer)
        m_station.emplace(peer, m_kernel->Station(m_ifindex, peer));
    return m_station->second;
}

} // namespace driver::kernel
