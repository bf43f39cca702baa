// The IP helper's adapter listing: the host's own IPv4 interfaces and the card interfaces that the
// driver host registers for its cards, as a linked list of records in the caller's buffer.
#pragma once

#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr ULONG ERROR_BUFFER_OVERFLOW = 111;
constexpr ULONG ERROR_NO_DATA = 232;

constexpr std::size_t MAX_ADAPTER_NAME_LENGTH = 256;
constexpr std::size_t MAX_ADAPTER_DESCRIPTION_LENGTH = 128;
constexpr std::size_t MAX_ADAPTER_ADDRESS_LENGTH = 8;

constexpr UINT MIB_IF_TYPE_ETHERNET = 6;
constexpr UINT IF_TYPE_IEEE80211 = 71;

// Dotted IPv4 text, zero-terminated.
struct IP_ADDRESS_STRING {
    char String[16];
};

struct IP_ADDR_STRING {
    IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_ADDRESS_STRING IpMask;
    DWORD Context;
};

struct IP_ADAPTER_INFO {
    IP_ADAPTER_INFO* Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];        // 8-bit text, zero-terminated
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4]; // 8-bit text, zero-terminated
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH]; // hardware address
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    IP_ADDR_STRING IpAddressList; // the first IPv4 address
    IP_ADDR_STRING GatewayList;
};

// Fills buffer with one record per adapter and returns ERROR_SUCCESS. With no buffer, or *size too
// small, returns ERROR_BUFFER_OVERFLOW and sets *size to the bytes needed; ERROR_NO_DATA when there is
// no adapter; ERROR_INVALID_PARAMETER without size. The records lie in the buffer, each Next pointing
// to the following one (null in the last), card interfaces first; a card interface that the host lists
// itself under the same name (the kernel's own interface) is listed once, as the host has it.
ULONG GetAdaptersInfo(IP_ADAPTER_INFO* buffer, ULONG* size);

namespace win {

// Which driver serves a card. The card's own driver reads its settings from the driver-parameter store
// when it starts and surveys for a time of its own; the kernel's wireless driver keeps its settings in
// the kernel, which the store does not reach, and its survey ends when the kernel says so.
enum class CardDriver : std::uint8_t { Card = 0, Kernel = 1 };

// The driver host announces a card's interface by its binding name, with the IPv4 address (dotted
// text) and MAC address it has, and the driver that serves it; registering the same name again replaces
// the entry.
void RegisterCardInterface(const CString& bindingName, const std::string& ipv4, std::array<std::uint8_t, 6> mac,
                           CardDriver driver = CardDriver::Card);
void UnregisterCardInterface(const CString& bindingName);

struct CardInterfaceInfo {
    CString bindingName;
    std::string ipv4;
    std::array<std::uint8_t, 6> mac{};
    CardDriver driver = CardDriver::Card;
};
// The driver of the card registered under bindingName; the card's own when none is.
CardDriver CardDriverOf(const CString& bindingName);
// The card interfaces registered now, in registration order (what a driver daemon tells its clients).
std::vector<CardInterfaceInfo> ListCardInterfaces();
// Whether the host's own interfaces are listed (they are by default); tests turn them off so that the
// listing depends on what they register only.
void SetHostInterfacesListed(bool listed);

} // namespace win
