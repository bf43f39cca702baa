// What the commands share: the context they run in, and the readings more than one of them takes. Each
// command reads or changes the card through the same adapter operations and store writes as the page it
// stands for, and hands its values to the output format; each is declared in its family's source file
// (Command.h).
#pragma once

#include "pages/StationTypeText.h"
#include "programs/wlanctl/CardSession.h"
#include "programs/wlanctl/CommandLine.h"
#include "programs/wlanctl/Exit.h"
#include "programs/wlanctl/Pause.h"
#include "programs/wlanctl/Record.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace wlanctl {

struct CommandContext {
    CardSession& session;
    const Invocation& invocation;
    std::ostream& out;
    std::ostream& notes; // warnings that do not fail the command
    Pause& pause;
};

// The link as the Status page reads it when it opens.
struct LinkReading {
    static constexpr int kConnected = 0;
    int status = -1; // the connect status: 0 connected, 1 disconnected, 2 scanning
    pages::StationType stationType;
    CString typeText;
    CString ssid;
    CString bssid; // empty while not connected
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

// What the commands share with metrics.
std::optional<LinkReading> ReadLink(CardSession& session, std::string& error);
std::optional<Record> ReadStatus(CardSession& session, std::string& error);
// The networks of the last survey; nothing, with the reason, when the list cannot be shown.
std::optional<std::vector<Record>> ReadSurvey(CCardAdapter& adapter, std::string& error);

struct TrafficSample {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    int sentOk = 0;
    int sendErrors = 0;
    int receivedOk = 0;
    int receivedGood = 0;
    int receiveErrors = 0;
};
bool ReadTraffic(CCardAdapter& adapter, TrafficSample& sample);
// The counters of sample, and the throughput since previous over periodSeconds (none when zero).
Record TrafficRecord(const TrafficSample& previous, const TrafficSample& sample, unsigned periodSeconds);

// The adapter's messages shown during a failed operation, after what failed.
std::string WithMessages(std::string what, const std::vector<CString>& messages);

} // namespace wlanctl
