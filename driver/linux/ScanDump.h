// The kernel's scan results, as nl80211 dumps them, turned into the card's survey records. Everything
// here reads bytes from outside the process: every attribute and every element is checked against the
// bytes that are there, and what does not fit is skipped, never read past.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace driver::kernel {

// How the kernel's station stands with a BSS (NL80211_BSS_STATUS); None when it names none.
enum class BssStatus { None, Authenticated, Associated, IbssJoined };

struct ScanEntry {
    std::array<std::uint8_t, 6> bssid{};
    std::vector<std::uint8_t> ssid; // at most 32 bytes; empty for a hidden network
    bool privacy = false;
    std::int32_t rssiDbm = 0;
    std::uint32_t frequencyKhz = 0;
    std::uint32_t beaconPeriod = 0;      // in time units (1024 µs), as the beacon gives it
    bool infrastructure = true;          // ESS; false for an IBSS
    std::uint32_t networkType = 0;       // the 802.11 network type in use (1 DS, 2 OFDM 5 GHz, 3 OFDM 2.4 GHz)
    std::array<std::uint8_t, 8> rates{}; // rate codes of 500 kbit/s, bit 7 basic; unused 0
    std::uint8_t security = 0;           // ndis::BssSecurity bits; 0 until the elements are read
    BssStatus status = BssStatus::None;
};

// One NL80211_CMD_NEW_SCAN_RESULTS message's attributes (the bytes after its generic netlink header).
// No entry when the message carries no usable BSS (no BSS attribute, no BSSID).
std::optional<ScanEntry> ParseScanEntry(std::span<const std::uint8_t> attributes);

// How the kernel's station stands with the BSS of one such message, read without the rest of the BSS
// (its elements are most of it): None also when the message carries no BSS that ParseScanEntry takes.
BssStatus ScanEntryStatus(std::span<const std::uint8_t> attributes);

// The SSID, rates and security carried in an information-element list. A malformed element ends the walk;
// an SSID element longer than 32 bytes is ignored, and so is an RSN or WPA element that ends before its
// key-management list does. Only the elements' own security bits are added here: the told bit and WEP
// take the capability's privacy bit too, and come with ParseScanEntry.
void ReadElements(std::span<const std::uint8_t> elements, ScanEntry& entry);

// The SSID record: its length (at most 32 bytes are kept), then the bytes.
void PutSsidRecord(std::span<std::uint8_t> record, std::span<const std::uint8_t> ssid);

// The configuration record: the beacon period and the DS frequency; no ATIM window, no hopping.
void PutConfigurationRecord(std::span<std::uint8_t> record, std::uint32_t beaconPeriod, std::uint32_t frequencyKhz);

// The 104-byte survey record of one entry.
void PutBssidRecord(std::span<std::uint8_t> record, const ScanEntry& entry);

// The survey list: the count of every entry, then as many records as the list holds.
void PutBssidList(std::span<std::uint8_t> list, const std::vector<ScanEntry>& entries);

} // namespace driver::kernel
