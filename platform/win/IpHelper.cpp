#include "platform/win/IpHelper.h"

#include "platform/win/CodePage.h"
#include "platform/win/IpHelperNetlink.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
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

std::string Dotted(const std::array<std::uint8_t, 4>& address)
{
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, address.data(), text, sizeof text) ? text : std::string();
}

std::array<std::uint8_t, 4> Mask(std::uint8_t prefixLength)
{
    const std::uint32_t bits = prefixLength == 0 ? 0 : ~std::uint32_t{0} << (32 - prefixLength);
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

const win::route::Link* FindLink(const std::vector<win::route::Link>& links, std::uint32_t index)
{
    const auto it = std::find_if(links.begin(), links.end(), [index](const auto& l) { return l.index == index; });
    return it != links.end() ? &*it : nullptr;
}

// The hardware address comes from the interface that bears the address's name, named is the interface with
// the entry's index; an alias such as "eth0:1" names no interface and so has no hardware address.
void SetHardwareAddress(AdapterEntry& entry, const win::route::Link* named)
{
    if (!named || named->name != entry.name || (named->flags & IFF_LOOPBACK) || !named->hardwareAddress)
        return;
    const auto& mac = *named->hardwareAddress;
    entry.mac.assign(mac.begin(), mac.begin() + std::min(mac.size(), MAX_ADAPTER_ADDRESS_LENGTH));
}

// An address listed under a name other than its interface's (an alias, or a label of the administrator's)
// takes the index the kernel gives that name, and the hardware address of the interface of that index.
bool ResolveOtherNames(std::vector<AdapterEntry>& entries, std::vector<win::route::Link>& links)
{
    std::vector<std::uint32_t> missing;
    for (AdapterEntry& entry : entries) {
        const win::route::Link* link = FindLink(links, entry.index);
        if (link && link->name == entry.name)
            continue;
        entry.index = if_nametoindex(entry.name.c_str());
        if (entry.index != 0 && !FindLink(links, entry.index))
            missing.push_back(entry.index);
    }
    if (missing.empty())
        return true;
    auto more = win::route::ListLinks(missing);
    if (!more)
        return false;
    links.insert(links.end(), more->begin(), more->end());
    return true;
}

// The host's interfaces with an IPv4 address, loopback left out as the handheld's listing leaves it out;
// an interface with several addresses is listed once, with the first.
std::vector<AdapterEntry> HostInterfaces()
{
    auto listing = win::route::ListAddresses();
    if (!listing)
        return {};
    std::vector<AdapterEntry> entries;
    for (const auto& address : listing->addresses) {
        const win::route::Link* link = FindLink(listing->links, address.index);
        if (!link || (link->flags & IFF_LOOPBACK))
            continue;
        std::string name = address.label.value_or(link->name);
        if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; }))
            continue;
        entries.push_back({name,
                           name,
                           Dotted(address.local),
                           Dotted(Mask(address.prefixLength)),
                           {},
                           address.index,
                           MIB_IF_TYPE_ETHERNET});
    }
    if (!ResolveOtherNames(entries, listing->links))
        return {};
    for (AdapterEntry& entry : entries)
        SetHardwareAddress(entry, FindLink(listing->links, entry.index));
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
