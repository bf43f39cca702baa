#include "readings/LinkReading.h"

#include "adapter/Ndis80211Configuration.h"
#include "adapter/SignalPercent.h"
#include "platform/ndis/DriverParameters.h"

#include <cstdlib>

namespace readings {

namespace {

// One RSSI read gives both the bar's percent and the dBm, so that they cannot disagree.
void ReadLinkFigures(CCardAdapter& adapter, LinkReading& link)
{
    adapter.GetLinkSpeedText(&link.rate);
    int dbm = 0;
    if (adapter.GetRssiDbm(&dbm)) {
        link.signalDbm = dbm;
        link.signalPercent = adapter::SignalPercentFromDbm(dbm);
    }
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

void ReadLinkIdentity(CWlanAdapter& adapter, LinkReading& link)
{
    adapter.GetMacAddressText(&link.mac);
    link.typeText = ReadInitialStationType(adapter, link.stationType);
}

bool ReadLinkState(CCardAdapter& adapter, LinkReading& link)
{
    adapter.GetSsid(&link.ssid);
    adapter.GetBssidText(&link.bssid);
    const bool told = adapter.GetConnectStatus(&link.status) != FALSE;
    if (!told) {
        link.status = -1;
    } else if (link.Connected()) {
        if (link.bssid.IsEmpty())
            adapter.GetBssidText(&link.bssid);
        ReadLinkFigures(adapter, link);
    } else if (link.status == LinkReading::kDisconnected && link.ssid.IsEmpty()) {
        // Not associated: the driver reports no SSID, so the configured one is shown.
        adapter.ReadParameter(CString(ndis::parameter::SSID), &link.ssid, FALSE);
    }
    NDIS_802_11_CONFIGURATION config{};
    int channel = 0;
    if (adapter.GetChannel(&config, &channel)) {
        link.channel = channel;
        link.frequencyKhz = config.DSConfig;
    }
    return told;
}

std::optional<LinkReading> ReadLink(CardSession& session, std::string& error)
{
    CCardAdapter& adapter = session.Adapter();
    LinkReading link;
    ReadLinkIdentity(adapter, link);
    if (!ReadLinkState(adapter, link)) {
        error = "cannot read the connect status";
        return std::nullopt;
    }
    if (!link.Connected())
        link.bssid.Empty();
    return link;
}

} // namespace readings
