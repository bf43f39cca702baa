#include "driver/linux/Recording.h"

#include "driver/linux/RecordingLines.h"

#include <nlohmann/json.hpp>

namespace driver::kernel {

using nlohmann::json;
using recording::Hex;

namespace {

void WriteLine(std::ostream& out, std::uint64_t timeMs, json entry)
{
    entry["time_ms"] = timeMs;
    // An interface's name is bytes, not always UTF-8: what is not is written as U+FFFD.
    out << entry.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

} // namespace

RecordingPort::RecordingPort(std::shared_ptr<NetlinkPort> inner, std::shared_ptr<std::ostream> out,
                             std::function<std::uint64_t()> now)
    : m_inner(std::move(inner)), m_out(std::move(out)), m_now(std::move(now)), m_start(m_now())
{}

NetlinkReply RecordingPort::Exchange(int protocol, const NetlinkMessage& request)
{
    std::lock_guard lock(m_mutex);
    WriteLine(*m_out, m_now() - m_start, {{"dir", "request"}, {"protocol", protocol}, {"hex", Hex(request)}});
    NetlinkReply reply = m_inner->Exchange(protocol, request);
    for (const NetlinkMessage& message : reply.messages)
        WriteLine(*m_out, m_now() - m_start, {{"dir", "reply"}, {"hex", Hex(message)}});
    WriteLine(*m_out, m_now() - m_start, {{"dir", "done"}, {"error", reply.error}});
    m_out->flush();
    return reply;
}

DeviceReply RecordingPort::ReadRfkill()
{
    std::lock_guard lock(m_mutex);
    DeviceReply reply = m_inner->ReadRfkill();
    json events = json::array();
    for (const DeviceRecord& event : reply.records)
        events.push_back(Hex(event));
    WriteLine(*m_out, m_now() - m_start, {{"dir", "rfkill-read"}, {"error", reply.error}, {"events", events}});
    m_out->flush();
    return reply;
}

int RecordingPort::WriteRfkill(const DeviceRecord& event)
{
    std::lock_guard lock(m_mutex);
    const int error = m_inner->WriteRfkill(event);
    WriteLine(*m_out, m_now() - m_start, {{"dir", "rfkill-write"}, {"hex", Hex(event)}, {"error", error}});
    m_out->flush();
    return error;
}

int RecordingPort::RfkillOfPhy(std::uint32_t wiphy)
{
    std::lock_guard lock(m_mutex);
    const int answer = m_inner->RfkillOfPhy(wiphy);
    WriteLine(*m_out, m_now() - m_start, {{"dir", "rfkill-phy"}, {"wiphy", wiphy}, {"answer", answer}});
    m_out->flush();
    return answer;
}

DeviceReply RecordingPort::DriverInfo(const std::string& ifname)
{
    std::lock_guard lock(m_mutex);
    DeviceReply reply = m_inner->DriverInfo(ifname);
    const std::string hex = reply.records.empty() ? std::string() : Hex(reply.records.front());
    WriteLine(*m_out, m_now() - m_start,
              {{"dir", "ethtool-drvinfo"}, {"ifname", ifname}, {"error", reply.error}, {"hex", hex}});
    m_out->flush();
    return reply;
}

void RecordingPort::Listen()
{
    m_inner->Listen();
}

std::vector<std::pair<int, NetlinkMessage>> RecordingPort::Notifications()
{
    std::lock_guard lock(m_mutex);
    auto notifications = m_inner->Notifications();
    // Polled often and mostly empty: only what was heard is written.
    for (const auto& [protocol, message] : notifications)
        WriteLine(*m_out, m_now() - m_start, {{"dir", "notification"}, {"protocol", protocol}, {"hex", Hex(message)}});
    if (!notifications.empty())
        m_out->flush();
    return notifications;
}

} // namespace driver::kernel
