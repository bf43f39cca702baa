// status: the link as the Status page reads it when it opens.
#include "programs/wlanctl/Commands.h"

#include "adapter/Ndis80211Configuration.h"
#include "pages/StationTypeText.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/Prompt.h"
#include "programs/wlanctl/Writers.h"

#include <cstdlib>

namespace wlanctl {

namespace {

constexpr int kConnected = ndis::IntOf(ndis::ConnectStatus::Connected);
constexpr int kDisconnected = ndis::IntOf(ndis::ConnectStatus::Disconnected);
constexpr int kScanning = ndis::IntOf(ndis::ConnectStatus::Scanning);

const char* StateName(int status)
{
    switch (status) {
    case kConnected:
        return "connected";
    case kDisconnected:
        return "disconnected";
    case kScanning:
        return "scanning";
    default:
        return "unknown";
    }
}

// The adapter gives the rate as text ("5.5 Mbps"); scripts want the number.
Value RateMbps(const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    if (utf8.empty())
        return {};
    return std::strtod(utf8.c_str(), nullptr);
}

Value Text(const CString& text)
{
    return text.ToUtf8();
}

Value Number(int n)
{
    return static_cast<std::int64_t>(n);
}

struct Link {
    CString rate;
    Value signalPercent;
    Value signalDbm;
    Value quality;
};

Link ReadLink(CCardAdapter& adapter)
{
    Link link;
    adapter.GetLinkSpeedText(&link.rate);
    int percent = 0;
    if (adapter.GetSignalStrength(&percent))
        link.signalPercent = Number(percent);
    int dbm = 0;
    if (adapter.GetRssiDbm(&dbm))
        link.signalDbm = Number(dbm);
    int quality = 0;
    if (adapter.GetLinkQuality(&quality))
        link.quality = Number(quality);
    return link;
}

} // namespace

std::optional<Record> ReadStatus(CardSession& session, std::string& error)
{
    CCardAdapter& adapter = session.Adapter();
    CString mac;
    adapter.GetMacAddressText(&mac);
    pages::StationType stationType;
    const CString type = pages::ReadInitialStationType(adapter, stationType);
    CString ssid;
    adapter.GetSsid(&ssid);
    CString bssid;
    adapter.GetBssidText(&bssid);
    int status = -1;
    if (!adapter.GetConnectStatus(&status)) {
        error = "cannot read the connect status";
        return std::nullopt;
    }
    Link link;
    if (status == kConnected) {
        if (bssid.IsEmpty())
            adapter.GetBssidText(&bssid);
        link = ReadLink(adapter);
    } else {
        // Not associated: the driver reports no SSID, so the configured one is shown, and no BSSID.
        if (status == kDisconnected && ssid.IsEmpty())
            adapter.ReadParameter(CString(ndis::parameter::SSID), &ssid, FALSE);
        bssid.Empty();
    }
    NDIS_802_11_CONFIGURATION config{};
    int channel = 0;
    const Value channelValue = adapter.GetChannel(&config, &channel) ? Number(channel) : Value{};
    return Record{
        {"adapter", "Adapter", session.AdapterName()},
        {"state", "State", std::string(StateName(status))},
        {"connected", "Connected", status == kConnected},
        {"ssid", "SSID", Text(ssid)},
        {"bssid", "BSSID", Text(bssid)},
        {"type", "Type", Text(type)},
        {"channel", "Channel", channelValue},
        {"rate", "Tx Rate", Text(link.rate)},
        {"rate_mbps", "Rate (Mbps)", RateMbps(link.rate)},
        {"signal_percent", "Signal (%)", link.signalPercent},
        {"signal_dbm", "Signal (dBm)", link.signalDbm},
        {"quality", "Quality", link.quality},
        {"mac", "MAC", Text(mac)},
    };
}

Outcome RunStatus(CommandContext& context)
{
    std::string error;
    const std::optional<Record> record = ReadStatus(context.session, error);
    if (!record)
        return Failed(error);
    WriteReport(context.invocation.format, SingleReport(*record), context.out);
    return {};
}

std::string WithMessages(std::string what, const std::vector<CString>& messages)
{
    for (const CString& message : messages)
        what += ": " + message.ToUtf8();
    return what;
}

} // namespace wlanctl
