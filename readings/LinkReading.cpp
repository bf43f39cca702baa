#include "readings/LinkReading.h"

#include "adapter/Ndis80211Configuration.h"
#include "platform/ndis/DriverParameters.h"

#include <cstdlib>

namespace readings {

namespace {

void ReadLinkFigures(CCardAdapter& adapter, LinkReading& link)
{
    adapter.GetLinkSpeedText(&link.rate);
    int percent = 0;
    if (adapter.GetSignalStrength(&percent))
        link.signalPercent = percent;
    int dbm = 0;
    if (adapter.GetRssiDbm(&dbm))
        link.signalDbm = dbm;
    int quality = 0;
    if (adapter.GetLinkQuality(&quality))
        link.quality = quality;
}

} // namespace

// The adapter gives the rate as text ("5.5 Mbps"); scripts and series want the number.
std::optional<double> LinkReading::RateMbps() const
{
    const std::string utf8 = rate.ToUtf8();
    if (utf8.empty())
        return std::nullopt;
    return std::strtod(utf8.c_str(), nullptr);
}

std::optional<LinkReading> ReadLink(CardSession& session, std::string& error)
{
    CCardAdapter& adapter = session.Adapter();
    LinkReading link;
    adapter.GetMacAddressText(&link.mac);
    link.typeText = readings::ReadInitialStationType(adapter, link.stationType);
    adapter.GetSsid(&link.ssid);
    adapter.GetBssidText(&link.bssid);
    if (!adapter.GetConnectStatus(&link.status)) {
        error = "cannot read the connect status";
        return std::nullopt;
    }
    if (link.Connected()) {
        if (link.bssid.IsEmpty())
            adapter.GetBssidText(&link.bssid);
        ReadLinkFigures(adapter, link);
    } else {
        // Not associated: the driver reports no SSID, so the configured one is shown, and no BSSID.
        if (link.status == LinkReading::kDisconnected && link.ssid.IsEmpty())
            adapter.ReadParameter(CString(ndis::parameter::SSID), &link.ssid, FALSE);
        link.bssid.Empty();
    }
    NDIS_802_11_CONFIGURATION config{};
    int channel = 0;
    if (adapter.GetChannel(&config, &channel)) {
        link.channel = channel;
        link.frequencyKhz = config.DSConfig;
    }
    return link;
}

} // namespace readings
