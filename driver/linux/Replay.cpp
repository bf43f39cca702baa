#include "driver/linux/Replay.h"

#include "driver/linux/Messages.h"
#include "driver/linux/Notifications.h"
#include "driver/linux/RecordingLines.h"

#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

namespace driver::kernel {

namespace {

using nlohmann::json;
using recording::Bytes;
using recording::Hex;
using recording::Message;
using recording::Place;

constexpr char kRfkillRead[] = "rfkill-read";
constexpr char kRfkillWrite[] = "rfkill-write";
constexpr char kRfkillPhy[] = "rfkill-phy";
constexpr char kDriverInfo[] = "ethtool-drvinfo";
constexpr char kNotification[] = "notification";

// A recorded netlink message is at most a few pages, so a line of its hex stays well below this; a longer
// line (a file without line ends, a device such as /dev/zero) is refused instead of read without end.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;

enum class LineRead { Line, End, TooLong };

// Read straight from the stream's buffer: the stream's own get() makes a sentry for every character, which
// cost more than parsing the lines they make.
LineRead ReadLine(std::istream& in, std::string& text)
{
    text.clear();
    std::streambuf* const buffer = in.rdbuf();
    if (buffer == nullptr)
        return LineRead::End;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        if (c == '\n')
            return LineRead::Line;
        if (text.size() == kLongestLine)
            return LineRead::TooLong;
        text.push_back(static_cast<char>(c));
    }
    in.setstate(std::ios::eofbit);
    return text.empty() ? LineRead::End : LineRead::Line;
}

bool IsDeviceKind(const std::string& dir)
{
    return dir == kRfkillRead || dir == kRfkillWrite || dir == kRfkillPhy || dir == kDriverInfo;
}

std::optional<long long> Integer(const json& entry, const char* field, long long least, long long most)
{
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_number_integer())
        return std::nullopt;
    const long long value = it->is_number_unsigned() &&
            it->get<unsigned long long>() > static_cast<unsigned long long>(most)
        ? most + 1
        : it->get<long long>();
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<int> Errno(const json& entry)
{
    const auto value = Integer(entry, "error", -recording::kMaxErrno, 0);
    return value ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

std::optional<std::string> Text(const json& entry, const char* field)
{
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// One device line into its exchange: an empty text, or what is wrong with the line.
std::string ReadDevice(const std::string& dir, const json& entry, RecordedDeviceExchange& exchange)
{
    if (dir == kRfkillPhy) {
        const auto wiphy = Integer(entry, "wiphy", 0, std::numeric_limits<std::uint32_t>::max());
        const auto answer = Integer(entry, "answer", -recording::kMaxErrno, std::numeric_limits<std::int32_t>::max());
        if (!wiphy || !answer)
            return "an rfkill-phy needs \"wiphy\" (a phy's number) and \"answer\" (a switch's index or a negative "
                   "errno)";
        exchange.key = std::to_string(*wiphy);
        exchange.error = static_cast<int>(*answer);
        return {};
    }
    const auto error = Errno(entry);
    if (!error)
        return "\"error\" must be 0 or a negative errno";
    exchange.error = *error;
    if (dir == kRfkillRead) {
        const auto events = entry.find("events");
        if (events == entry.end() || !events->is_array())
            return "an rfkill-read needs \"events\", a list of hex texts";
        for (const json& event : *events) {
            auto bytes = event.is_string() ? Bytes(event.get<std::string>()) : std::nullopt;
            if (!bytes)
                return "an rfkill-read needs \"events\", a list of hex texts";
            exchange.records.push_back(std::move(*bytes));
        }
        return {};
    }
    const auto hex = Text(entry, "hex");
    auto bytes = hex ? Bytes(*hex) : std::nullopt;
    if (!bytes)
        return "\"hex\" is not hex";
    if (dir == kRfkillWrite) {
        exchange.key = Hex(*bytes);
        return {};
    }
    const auto ifname = Text(entry, "ifname");
    if (!ifname)
        return "an ethtool-drvinfo needs \"ifname\", the interface's name";
    exchange.key = *ifname;
    if (!bytes->empty())
        exchange.records.push_back(std::move(*bytes));
    return {};
}

} // namespace

std::string RequestKey(int protocol, const NetlinkMessage& request)
{
    std::string key;
    RequestKeyInto(protocol, request, key);
    return key;
}

void RequestKeyInto(int protocol, const NetlinkMessage& request, std::string& key)
{
    key.clear();
    if (request.size() < NLMSG_HDRLEN)
        return;
    nlmsghdr header;
    std::memcpy(&header, request.data(), sizeof header);
    // A generic family's number is the kernel's choice of the day; the command names the request.
    const std::uint16_t type = protocol == NETLINK_GENERIC ? 0 : header.nlmsg_type;
    const std::uint16_t dump = header.nlmsg_flags & NLM_F_DUMP;
    key.reserve(sizeof protocol + sizeof type + sizeof dump + request.size() - NLMSG_HDRLEN);
    key.append(reinterpret_cast<const char*>(&protocol), sizeof protocol);
    key.append(reinterpret_cast<const char*>(&type), sizeof type);
    key.append(reinterpret_cast<const char*>(&dump), sizeof dump);
    key.append(request.begin() + NLMSG_HDRLEN, request.end());
}

bool SameRequest(int protocol, const NetlinkMessage& a, const NetlinkMessage& b)
{
    const std::string key = RequestKey(protocol, a);
    return !key.empty() && key == RequestKey(protocol, b);
}

ReplayPort::ReplayPort(std::string name, Contents contents, std::function<void(const std::string&)> notice)
    : m_name(std::move(name)), m_contents(std::move(contents)), m_notice(std::move(notice))
{
    const auto& exchanges = m_contents.exchanges;
    for (std::size_t at = 0; at < exchanges.size(); ++at)
        m_index[RequestKey(exchanges[at].protocol, exchanges[at].request)].push_back(at);
    for (const RecordedNotification& notification : m_contents.notifications) {
        if (ScanEndedInterface(notification.protocol, notification.message)) {
            m_scanEnd = notification;
            break;
        }
    }
}

ReplayPort::Loaded ReplayPort::Load(const std::string& path, std::function<void(const std::string&)> notice)
{
    std::ifstream in(path);
    if (!in)
        return {nullptr, path + ": cannot be read: " + std::strerror(errno)};
    return Parse(path, in, std::move(notice));
}

ReplayPort::Loaded ReplayPort::Parse(const std::string& name, std::istream& in,
                                     std::function<void(const std::string&)> notice)
{
    Contents contents;
    std::optional<RecordedExchange> open;
    std::string text;
    std::size_t line = 0;
    const auto refused = [&](const std::string& why) { return Loaded{nullptr, Place(name, line) + why}; };
    for (LineRead read = ReadLine(in, text); read != LineRead::End; read = ReadLine(in, text)) {
        ++line;
        if (read == LineRead::TooLong)
            return refused("a line longer than " + std::to_string(kLongestLine) + " bytes");
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const json entry = json::parse(text, nullptr, false);
        if (entry.is_discarded() || !entry.is_object() || !entry.contains("dir") || !entry["dir"].is_string())
            return refused("not a recording line (a JSON object with \"dir\")");
        const std::string dir = entry["dir"].get<std::string>();
        if (open && dir != "reply" && dir != "done")
            return refused((dir == "request" ? std::string("a request") : "a \"" + dir + "\" line") +
                           " before the answer to line " + std::to_string(open->line) + " ended");
        if (dir == "request") {
            const auto protocol = Integer(entry, "protocol", 0, std::numeric_limits<std::int32_t>::max());
            const auto hex = Text(entry, "hex");
            if (!protocol || !hex)
                return refused("a request needs \"protocol\" and \"hex\"");
            const auto message = Message(*hex);
            if (!message)
                return refused("\"hex\" is not a whole netlink message");
            open = RecordedExchange{line, static_cast<int>(*protocol), *message, {}, 0};
        } else if (dir == "reply") {
            if (!open)
                return refused("a reply without a request");
            const auto hex = Text(entry, "hex");
            const auto message = hex ? Message(*hex) : std::nullopt;
            if (!message)
                return refused("\"hex\" is not a whole netlink message");
            open->replies.push_back(*message);
        } else if (dir == "done") {
            if (!open)
                return refused("an end without a request");
            const auto error = Errno(entry);
            if (!error)
                return refused("\"error\" must be 0 or a negative errno");
            open->error = *error;
            contents.exchanges.push_back(std::move(*open));
            open.reset();
        } else if (IsDeviceKind(dir)) {
            RecordedDeviceExchange exchange;
            exchange.line = line;
            if (const std::string why = ReadDevice(dir, entry, exchange); !why.empty())
                return refused(why);
            contents.devices[dir].exchanges.push_back(std::move(exchange));
        } else if (dir == kNotification) {
            const auto protocol = Integer(entry, "protocol", 0, std::numeric_limits<std::int32_t>::max());
            const auto hex = Text(entry, "hex");
            const auto message = hex ? Message(*hex) : std::nullopt;
            if (!protocol || !message)
                return refused("a notification needs \"protocol\" and \"hex\", a whole netlink message");
            contents.notifications.push_back({line, contents.exchanges.size(), static_cast<int>(*protocol), *message});
        } else {
            return refused("unknown \"dir\" \"" + dir + "\"");
        }
    }
    if (open)
        return refused("the recording ends inside the answer to line " + std::to_string(open->line));
    if (contents.exchanges.empty())
        return refused("the recording holds no request");
    if (!notice)
        notice = [](const std::string& message) { std::cerr << message << '\n'; };
    return {std::shared_ptr<ReplayPort>(new ReplayPort(name, std::move(contents), std::move(notice))), {}};
}

NetlinkReply ReplayPort::Exchange(int protocol, const NetlinkMessage& request)
{
    std::lock_guard lock(m_mutex);
    const auto& exchanges = m_contents.exchanges;
    RequestKeyInto(protocol, request, m_key);
    const auto same = m_index.find(m_key);
    if (same != m_index.end()) {
        // The next recorded one from where the run stands, else the first: the recording starts over.
        const std::vector<std::size_t>& positions = same->second;
        auto at = std::lower_bound(positions.begin(), positions.end(), m_next);
        if (at == positions.end())
            at = positions.begin();
        m_next = (*at + 1) % exchanges.size();
        ++m_answered;
        // A replayed scan takes no time: it ends as the recorded one did, at once.
        if (m_scanEnd && exchanges[*at].error == 0 && protocol == NETLINK_GENERIC &&
            GenericCommand(request) == NL80211_CMD_TRIGGER_SCAN)
            m_scanEnds.emplace_back(m_scanEnd->protocol, m_scanEnd->message);
        return NetlinkReply{exchanges[*at].error, exchanges[*at].replies};
    }
    if (m_told.insert(m_key).second) {
        std::ostringstream message;
        message << Place(m_name, exchanges[m_next].line)
                << "the run sent a request the recording does not hold (protocol " << protocol << ", " << request.size()
                << " bytes)";
        m_notice(message.str());
    }
    return NetlinkReply{-ENOMSG, {}};
}

DeviceReply ReplayPort::Device(const std::string& kind, const std::string& key, int absent)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_contents.devices.find(kind);
    if (found == m_contents.devices.end())
        return {absent, {}};
    DeviceKind& recorded = found->second;
    const std::size_t count = recorded.exchanges.size();
    for (std::size_t step = 0; step < count; ++step) {
        const RecordedDeviceExchange& exchange = recorded.exchanges[(recorded.next + step) % count];
        if (exchange.key == key) {
            recorded.next = (recorded.next + step + 1) % count;
            return {exchange.error, exchange.records};
        }
    }
    if (m_told.insert(kind + '\n' + key).second)
        m_notice(Place(m_name, recorded.exchanges[recorded.next].line) + "the run made an " + kind +
                 " exchange the recording does not hold (" + (key.empty() ? std::string("a read") : key) + ")");
    return {-ENOMSG, {}};
}

DeviceReply ReplayPort::ReadRfkill()
{
    // A host without rfkill has no /dev/rfkill.
    return Device(kRfkillRead, {}, -ENOENT);
}

int ReplayPort::WriteRfkill(const DeviceRecord& event)
{
    return Device(kRfkillWrite, Hex(event), -ENOENT).error;
}

int ReplayPort::RfkillOfPhy(std::uint32_t wiphy)
{
    return Device(kRfkillPhy, std::to_string(wiphy), -ENOENT).error;
}

DeviceReply ReplayPort::DriverInfo(const std::string& ifname)
{
    return Device(kDriverInfo, ifname, -EOPNOTSUPP);
}

std::vector<std::pair<int, NetlinkMessage>> ReplayPort::Notifications()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<int, NetlinkMessage>> heard = std::exchange(m_scanEnds, {});
    const auto& notifications = m_contents.notifications;
    for (; m_heard < notifications.size() && notifications[m_heard].after <= m_answered; ++m_heard)
        heard.emplace_back(notifications[m_heard].protocol, notifications[m_heard].message);
    return heard;
}

} // namespace driver::kernel
