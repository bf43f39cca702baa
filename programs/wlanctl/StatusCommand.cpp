// status: the link as the Status page reads it when it opens.
#include "programs/wlanctl/Command.h"

#include "adapter/Ndis80211Configuration.h"
#include "pages/StationTypeText.h"
#include "platform/win/Prompt.h"
#include "programs/wlanctl/Writers.h"

#include <cstdlib>

namespace wlanctl {

namespace {

constexpr int kDisconnected = 1;
constexpr int kScanning = 2;

const char* StateName(int status)
{
    switch (status) {
    case LinkReading::kConnected:
        return "connected";
    case kDisconnected:
        return "disconnected";
    case kScanning:
        return "scanning";
    default:
        return "unknown";
    }
}

Value Text(const CString& text)
{
    return text.ToUtf8();
}

Value Number(int n)
{
    return static_cast<std::int64_t>(n);
}

Value Optional(const std::optional<int>& n)
{
    return n ? Number(*n) : Value{};
}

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

// The adapter gives the rate as text ("5.5 Mbps"); scripts want the number.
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
    link.typeText = pages::ReadInitialStationType(adapter, link.stationType);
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
        if (link.status == kDisconnected && link.ssid.IsEmpty())
            adapter.ReadParameter(CString(u"Ssid"), &link.ssid, FALSE);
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

std::optional<Record> ReadStatus(CardSession& session, std::string& error)
{
    const std::optional<LinkReading> link = ReadLink(session, error);
    if (!link)
        return std::nullopt;
    return Record{
        {"adapter", "Adapter", session.AdapterName()},
        {"state", "State", std::string(StateName(link->status))},
        {"connected", "Connected", link->Connected()},
        {"ssid", "SSID", Text(link->ssid)},
        {"bssid", "BSSID", Text(link->bssid)},
        {"type", "Type", Text(link->typeText)},
        {"channel", "Channel", Optional(link->channel)},
        {"rate", "Tx Rate", Text(link->rate)},
        {"rate_mbps", "Rate (Mbps)", link->RateMbps() ? Value{*link->RateMbps()} : Value{}},
        {"signal_percent", "Signal (%)", Optional(link->signalPercent)},
        {"signal_dbm", "Signal (dBm)", Optional(link->signalDbm)},
        {"quality", "Quality", Optional(link->quality)},
        {"mac", "MAC", Text(link->mac)},
    };
}

static Outcome RunStatus(CommandContext& context)
{
    std::string error;
    const std::optional<Record> record = ReadStatus(context.session, error);
    if (!record)
        return Failed(error);
    WriteReport(context.invocation.format, SingleReport(*record), context.out);
    return {};
}

extern const Command kStatusCommand{
    .name = "status",
    .help = "Show the link: SSID, BSSID, signal, quality, rate, channel",
    .run = RunStatus,
};

std::string WithMessages(std::string what, const std::vector<CString>& messages)
{
    for (const CString& message : messages)
        what += ": " + message.ToUtf8();
    return what;
}

} // namespace wlanctl
