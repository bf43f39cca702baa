#include "driver/linux/KernelSnapshot.h"

#include "driver/linux/Messages.h"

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
    m_dump.reset();
    m_link.reset();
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

KernelSnapshot::InterfaceAnswer KernelSnapshot::KeptInterface()
{
    if (m_interface)
        return {0, m_interface};
    auto interface = m_kernel->Interface(m_ifindex);
    if (interface.error != 0)
        return {interface.error, nullptr};
    m_interface = std::make_shared<const InterfaceInfo>(std::move(interface.value));
    return {0, m_interface};
}

KernelSnapshot::InterfaceAnswer KernelSnapshot::Interface()
{
    std::lock_guard lock(m_mutex);
    Expire();
    return KeptInterface();
}

KernelSnapshot::Dump* KernelSnapshot::KeptDump(int& error)
{
    error = 0;
    if (m_dump)
        return &*m_dump;
    auto results = m_kernel->ScanResults(m_ifindex);
    error = results.error;
    if (error != 0)
        return nullptr;
    m_dump = Dump{std::move(results.value), std::nullopt, std::nullopt};
    return &*m_dump;
}

Answer<KernelSnapshot::ScanList> KernelSnapshot::Scan()
{
    std::lock_guard lock(m_mutex);
    Expire();
    Answer<ScanList> answer;
    Dump* dump = KeptDump(answer.error);
    if (dump == nullptr)
        return answer;
    if (!dump->list)
        dump->list = std::make_shared<const std::vector<ScanEntry>>(Nl80211::ScanEntries(dump->messages));
    answer.value = *dump->list;
    return answer;
}

Answer<std::shared_ptr<const ScanEntry>> KernelSnapshot::KeptLinkedBss()
{
    Answer<std::shared_ptr<const ScanEntry>> answer;
    Dump* dump = KeptDump(answer.error);
    if (dump == nullptr)
        return answer;
    if (!dump->linked) {
        const NetlinkMessage* linked = nullptr;
        for (const NetlinkMessage& message : dump->messages)
            if (ScanEntryStatus(GenericAttributes(message)) != BssStatus::None)
                linked = &message;
        auto entry = linked != nullptr ? ParseScanEntry(GenericAttributes(*linked)) : std::nullopt;
        dump->linked = entry ? std::make_shared<const ScanEntry>(std::move(*entry)) : nullptr;
    }
    answer.value = *dump->linked;
    return answer;
}

KernelSnapshot::LinkAnswer KernelSnapshot::Link()
{
    std::lock_guard lock(m_mutex);
    Expire();
    LinkAnswer answer;
    if (!m_link) {
        auto interface = KeptInterface();
        answer.interfaceError = interface.error;
        if (answer.interfaceError != 0)
            return answer;
        auto bss = KeptLinkedBss();
        answer.bssError = bss.error;
        if (answer.bssError != 0)
            return answer;
        m_link = std::make_shared<const LinkView>(LinkView{std::move(interface.value), std::move(bss.value)});
    }
    answer.link = m_link;
    return answer;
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
