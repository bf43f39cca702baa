// status: the link as the Status page reads it when it opens.
#include "programs/wlanctl/Command.h"

#include "platform/win/Prompt.h"
#include "programs/wlanctl/Writers.h"
#include "readings/LinkReading.h"

namespace wlanctl {

namespace {

const char* StateName(int status)
{
    switch (status) {
    case readings::LinkReading::kConnected:
        return "connected";
    case readings::LinkReading::kDisconnected:
        return "disconnected";
    case readings::LinkReading::kScanning:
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

} // namespace

// The link as the status command shows it.
static std::optional<Record> ReadStatus(readings::CardSession& session, std::string& error)
{
    const std::optional<readings::LinkReading> link = readings::ReadLink(session, error);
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
