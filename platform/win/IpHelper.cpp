#include "platform/win/IpHelper.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <map>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <new>
#include <vector>

namespace {

// One adapter as it goes into a record.
struct AdapterEntry {
    std::string name;        // 8-bit
    std::string description; // 8-bit
    std::string ipv4;
    std::string mask;
    std::vector<std::uint8_t> mac;
    DWORD index = 0;
    UINT type = MIB_IF_TYPE_ETHERNET;
};

using win::CardInterfaceInfo;

struct CardRegistry {
    std::mutex mutex;
    std::vector<CardInterfaceInfo> cards; // in registration order
    bool hostListed = true;
};

CardRegistry& Cards()
{
    static CardRegistry registry;
    return registry;
}

template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text)
{
    std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

std::string Dotted(const sockaddr* address)
{
    if (!address || address->sa_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : std::string();
}

// The host's interfaces with an IPv4 address, loopback left out as the handheld's listing leaves it out;
// the hardware address and the index come from the interface's packet entry.
std::vector<AdapterEntry> HostInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::map<std::string, const sockaddr_ll*> links;
    std::vector<AdapterEntry> entries;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || !it->ifa_name || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        if (it->ifa_addr->sa_family == AF_PACKET) {
            links[it->ifa_name] = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        } else if (it->ifa_addr->sa_family == AF_INET) {
            bool known = std::any_of(entries.begin(), entries.end(),
                                     [&](const auto& e) { return e.name == it->ifa_name; });
            if (!known)
                entries.push_back({it->ifa_name,
                                   it->ifa_name,
                                   Dotted(it->ifa_addr),
                                   Dotted(it->ifa_netmask),
                                   {},
                                   0,
                                   MIB_IF_TYPE_ETHERNET});
        }
    }
    for (auto& e : entries) {
        const auto link = links.find(e.name);
        if (link != links.end()) {
            const sockaddr_ll* ll = link->second;
            const std::size_t length = std::min<std::size_t>(ll->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH);
            e.mac.assign(ll->sll_addr, ll->sll_addr + length);
            e.index = static_cast<DWORD>(ll->sll_ifindex);
        } else {
            // An address on an interface without a packet entry (an alias's label) finds its index by name.
            e.index = if_nametoindex(e.name.c_str());
        }
    }
    freeifaddrs(list);
    return entries;
}

std::vector<AdapterEntry> Adapters()
{
    std::vector<AdapterEntry> entries;
    bool hostListed = true;
    {
        CardRegistry& registry = Cards();
        std::lock_guard lock(registry.mutex);
        hostListed = registry.hostListed;
        DWORD index = 0x10000;
        for (const auto& card : registry.cards)
            entries.push_back({win::Utf16ToCp1252(card.bindingName), "WLAN card", card.ipv4, "0.0.0.0",
                               std::vector<std::uint8_t>(card.mac.begin(), card.mac.end()), ++index,
                               IF_TYPE_IEEE80211});
    }
    if (hostListed) {
        auto host = HostInterfaces();
        // A card that is one of the host's own interfaces (the kernel's wlan0) has its address there.
        std::erase_if(entries, [&host](const AdapterEntry& card) {
            return std::any_of(host.begin(), host.end(),
                               [&card](const AdapterEntry& h) { return h.name == card.name; });
        });
        entries.insert(entries.end(), host.begin(), host.end());
    }
    return entries;
}

void Fill(IP_ADAPTER_INFO& record, const AdapterEntry& entry, DWORD combo)
{
    record = IP_ADAPTER_INFO{};
    record.ComboIndex = combo;
    CopyText(record.AdapterName, entry.name);
    CopyText(record.Description, entry.description);
    record.AddressLength = static_cast<UINT>(std::min(entry.mac.size(), MAX_ADAPTER_ADDRESS_LENGTH));
    std::copy_n(entry.mac.begin(), record.AddressLength, record.Address);
    record.Index = entry.index;
    record.Type = entry.type;
    CopyText(record.IpAddressList.IpAddress.String, entry.ipv4);
    CopyText(record.IpAddressList.IpMask.String, entry.mask);
    CopyText(record.GatewayList.IpAddress.String, "0.0.0.0");
    CopyText(record.GatewayList.IpMask.String, "0.0.0.0");
}

} // namespace

ULONG GetAdaptersInfo(IP_ADAPTER_INFO* buffer, ULONG* size)
{
    if (!size)
        return static_cast<ULONG>(ERROR_INVALID_PARAMETER);
    std::vector<AdapterEntry> entries;
    try {
        entries = Adapters();
    } catch (const std::bad_alloc&) {
        return static_cast<ULONG>(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (entries.empty())
        return ERROR_NO_DATA;
    auto needed = static_cast<ULONG>(entries.size() * sizeof(IP_ADAPTER_INFO));
    if (!buffer || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Fill(buffer[i], entries[i], static_cast<DWORD>(i + 1));
        buffer[i].Next = i + 1 < entries.size() ? &buffer[i + 1] : nullptr;
    }
    return static_cast<ULONG>(ERROR_SUCCESS);
}

namespace win {

void RegisterCardInterface(const CString& bindingName, const std::string& ipv4, std::array<std::uint8_t, 6> mac,
                           CardDriver driver)
{
    CardRegistry& registry = Cards();
    std::lock_guard lock(registry.mutex);
    auto it = std::find_if(registry.cards.begin(), registry.cards.end(),
                           [&](const auto& c) { return c.bindingName == bindingName; });
    if (it != registry.cards.end())
        *it = CardInterfaceInfo{bindingName, ipv4, mac, driver};
    else
        registry.cards.push_back(CardInterfaceInfo{bindingName, ipv4, mac, driver});
}

CardDriver CardDriverOf(const CString& bindingName)
{
    CardRegistry& registry = Cards();
    std::lock_guard lock(registry.mutex);
    auto it = std::find_if(registry.cards.begin(), registry.cards.end(),
                           [&](const auto& c) { return c.bindingName == bindingName; });
    return it != registry.cards.end() ? it->driver : CardDriver::Card;
}

void UnregisterCardInterface(const CString& bindingName)
{
    CardRegistry& registry = Cards();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.cards, [&](const auto& c) { return c.bindingName == bindingName; });
}

std::vector<CardInterfaceInfo> ListCardInterfaces()
{
    CardRegistry& registry = Cards();
    std::lock_guard lock(registry.mutex);
    return registry.cards;
}

void SetHostInterfacesListed(bool listed)
{
    CardRegistry& registry = Cards();
    std::lock_guard lock(registry.mutex);
    registry.hostListed = listed;
}

} // namespace win
