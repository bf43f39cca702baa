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

// The session's adapter's link; nothing, with the reason, when the card gives no connect status.
std::optional<LinkReading> ReadLink(CardSession& session, std::string& error);

} // namespace readings
