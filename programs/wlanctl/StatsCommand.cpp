// stats: the frame counters at once; the throughput, as the Statistics page computes it, needs two readings
// and so a period: --watch's, or --interval's for one reading.
#include "programs/wlanctl/Command.h"

#include "programs/wlanctl/Writers.h"
#include "readings/Throughput.h"
#include "readings/TrafficReading.h"

#include <cmath>

namespace wlanctl {

namespace {

using readings::ReadTraffic;
using readings::TrafficSample;

Value Counter(int value)
{
    return readings::Unsigned32(value);
}

Value Bytes(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

Value Kbps(std::uint64_t previous, std::uint64_t current, unsigned periodSeconds)
{
    if (periodSeconds == 0)
        return {};
    // Two decimals, as the page shows it; the single-precision digits beyond are noise.
    return std::round(static_cast<double>(readings::ThroughputKbps(previous, current, periodSeconds)) * 100) / 100;
}

void WriteOneReading(const Invocation& invocation, const Record& record, std::ostream& out)
{
    Report report = SingleReport(record);
    report.listName = "statistics";
    WriteReport(invocation.format, report, out);
}

} // namespace

// The counters of sample, and the throughput since previous over periodSeconds (none when zero).
static Record TrafficRecord(const TrafficSample& previous, const TrafficSample& sample, unsigned periodSeconds)
{
    return Record{
        {"tx_success", "Tx Success", Counter(sample.sentOk)},
        {"tx_error", "Tx Error", Counter(sample.sendErrors)},
        {"tx_kbps", "Tx Throughput (Kbps)", Kbps(previous.bytesSent, sample.bytesSent, periodSeconds)},
        {"rx_success", "Rx Success", Counter(sample.receivedOk)},
        {"rx_crc_error", "Rx CRC Error", Counter(sample.receiveErrors)},
        {"rx_crc_success", "Rx CRC Success", Counter(sample.receivedGood)},
        {"rx_kbps", "Rx Throughput (Kbps)", Kbps(previous.bytesReceived, sample.bytesReceived, periodSeconds)},
        {"bytes_sent", "Bytes Sent", Bytes(sample.bytesSent)},
        {"bytes_received", "Bytes Received", Bytes(sample.bytesReceived)},
    };
}

static Outcome RunStats(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    const Invocation& invocation = context.invocation;
    TrafficSample previous;
    if (!ReadTraffic(adapter, previous))
        return Failed("cannot read the traffic statistics");
    const unsigned period = invocation.watchSeconds != 0 ? invocation.watchSeconds : invocation.intervalSeconds;
    if (period == 0) {
        // Counters only: no throughput without a second reading.
        WriteOneReading(invocation, TrafficRecord(previous, previous, 0), context.out);
        return {};
    }
    RowStream rows(invocation.format, context.out);
    for (unsigned line = 0; invocation.count == 0 || line < invocation.count; ++line) {
        context.pause.Wait(std::uint64_t{period} * 1000);
        TrafficSample sample = previous;
        if (!ReadTraffic(adapter, sample))
            return Failed("cannot read the traffic statistics");
        const Record record = TrafficRecord(previous, sample, period);
        if (invocation.watchSeconds == 0) {
            WriteOneReading(invocation, record, context.out);
            return {};
        }
        rows.Write(record);
        previous = sample;
    }
    return {};
}

namespace {

// A watch or measuring interval beyond a day is a mistake, not a plan.
constexpr unsigned kMaxWatchSeconds = 86400;

std::optional<std::string> CheckStats(const Invocation& invocation)
{
    if (invocation.count != 0 && invocation.watchSeconds == 0)
        return "--count goes with --watch";
    if (invocation.intervalSeconds != 0 && invocation.watchSeconds != 0)
        return "--interval is for one reading; --watch measures over its own period";
    return std::nullopt;
}

} // namespace

extern const Command kStatsCommand{
    .name = "stats",
    .help = "Show the frame counters and the throughput",
    .options =
        {
            Number("--watch", &Invocation::watchSeconds, 1, kMaxWatchSeconds, "Print a line every SECONDS"),
            Count("--count", &Invocation::count, "Stop after N lines of --watch"),
            Number("--interval", &Invocation::intervalSeconds, 1, kMaxWatchSeconds,
                   "Measure the throughput over SECONDS, then print"),
        },
    .formats = kRowFormats,
    .check = CheckStats,
    .run = RunStats,
};

} // namespace wlanctl
