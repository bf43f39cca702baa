// The link as the Status page reads it when it opens, for the front ends that show or serve it.
#pragma once

#include "platform/ndis/CardValues.h"
#include "platform/win/CString.h"
#include "readings/CardSession.h"
#include "readings/StationTypeText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace readings {

struct LinkReading {
    // The connect status's values.
    static constexpr int kConnected = ndis::IntOf(ndis::ConnectStatus::Connected);
    static constexpr int kDisconnected = ndis::IntOf(ndis::ConnectStatus::Disconnected);
    static constexpr int kScanning = ndis::IntOf(ndis::ConnectStatus::Scanning);

    int status = -1;
    readings::StationType stationType;
    CString typeText; // the Status page's station type
    CString ssid;     // while not connected, the configured one
    CString bssid;    // empty while not connected
    CString mac;
    CString rate;                     // the Status page's text, e.g. "11 Mbps"
    std::optional<int> channel;       // where the card gives its configuration
    std::uint32_t frequencyKhz = 0;   // the configuration's; 0 when not given
    std::optional<int> signalPercent; // these three only while connected, where the card gives them
    std::optional<int> signalDbm;
    std::optional<int> quality;

    bool Connected() const { return status == kConnected; }
    std::optional<double> RateMbps() const; // the rate's number; nothing while the card names none
};

// The Status page's initial refresh reads the link in two steps, with the IP address between them; a front end
// without the page reads both at once with ReadLink.
// The card's own figures: its MAC address and station type.
void ReadLinkIdentity(CWlanAdapter& adapter, LinkReading& link);
// The link: the SSID, the BSSID as the card gives it, the connect status, then while connected the rate, the
// signal and the quality, while disconnected the configured SSID where the card gives none; the channel last.
// False when the card gives no connect status; status then stays -1 and the channel is read all the same.
bool ReadLinkState(CCardAdapter& adapter, LinkReading& link);

// The session's adapter's link, with no BSSID while not connected; nothing, with the reason, when the card
// gives no connect status.
std::optional<LinkReading> ReadLink(CardSession& session, std::string& error);

} // namespace readings
