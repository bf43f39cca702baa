#include "driver/linux/Recording.h"

#include <linux/netlink.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace driver::kernel {

namespace {

using nlohmann::json;

constexpr char kDigits[] = "0123456789abcdef";
// Far more than any request or dump a run makes; a larger message is not a recording of ours.
constexpr std::size_t kMaxMessage = 1 << 20;

std::string Hex(const NetlinkMessage& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

int Nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A whole netlink message in hex: even length, hex digits, a header whose length is the message's.
std::optional<NetlinkMessage> Message(const std::string& hex)
{
    if (hex.size() % 2 != 0 || hex.size() / 2 < NLMSG_HDRLEN || hex.size() / 2 > kMaxMessage)
        return std::nullopt;
    NetlinkMessage bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = Nibble(hex[2 * i]);
        const int low = Nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    nlmsghdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.nlmsg_len != bytes.size())
        return std::nullopt;
    return bytes;
}

std::string Place(const std::string& name, std::size_t line)
{
    return name + ":" + std::to_string(line) + ": ";
}

} // namespace

bool SameRequest(int protocol, const NetlinkMessage& a, const NetlinkMessage& b)
{
    if (a.size() != b.size() || a.size() < NLMSG_HDRLEN)
        return false;
    nlmsghdr ha;
    nlmsghdr hb;
    std::memcpy(&ha, a.data(), sizeof ha);
    std::memcpy(&hb, b.data(), sizeof hb);
    // A generic family's number is the kernel's choice of the day; the command names the request.
    if (protocol != NETLINK_GENERIC && ha.nlmsg_type != hb.nlmsg_type)
        return false;
    if ((ha.nlmsg_flags & NLM_F_DUMP) != (hb.nlmsg_flags & NLM_F_DUMP))
        return false;
    return std::equal(a.begin() + NLMSG_HDRLEN, a.end(), b.begin() + NLMSG_HDRLEN);
}

RecordingPort::RecordingPort(std::shared_ptr<NetlinkPort> inner, std::shared_ptr<std::ostream> out, std::function<std::uint64_t()> now)
    : inner_(std::move(inner)), out_(std::move(out)), now_(std::move(now)), start_(now_())
{
}

NetlinkReply RecordingPort::Exchange(int protocol, const NetlinkMessage& request)
{
    std::lock_guard lock(mutex_);
    const auto line = [&](json entry) {
        entry["time_ms"] = now_() - start_;
        *out_ << entry.dump() << '\n';
    };
    line({{"dir", "request"}, {"protocol", protocol}, {"hex", Hex(request)}});
    NetlinkReply reply = inner_->Exchange(protocol, request);
    for (const NetlinkMessage& message : reply.messages)
        line({{"dir", "reply"}, {"hex", Hex(message)}});
    line({{"dir", "done"}, {"error", reply.error}});
    out_->flush();
    return reply;
}

ReplayPort::ReplayPort(std::string name, std::vector<RecordedExchange> exchanges, std::function<void(const std::string&)> notice)
    : name_(std::move(name)), exchanges_(std::move(exchanges)), notice_(std::move(notice))
{
}

ReplayPort::Loaded ReplayPort::Load(const std::string& path, std::function<void(const std::string&)> notice)
{
    std::ifstream in(path);
    if (!in)
        return {nullptr, path + ": cannot be read: " + std::strerror(errno)};
    return Parse(path, in, std::move(notice));
}

ReplayPort::Loaded ReplayPort::Parse(const std::string& name, std::istream& in, std::function<void(const std::string&)> notice)
{
    std::vector<RecordedExchange> exchanges;
    std::optional<RecordedExchange> open;
    std::string text;
    std::size_t line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const json entry = json::parse(text, nullptr, false);
        if (entry.is_discarded() || !entry.is_object() || !entry.contains("dir") || !entry["dir"].is_string())
            return {nullptr, Place(name, line) + "not a recording line (a JSON object with \"dir\")"};
        const std::string dir = entry["dir"].get<std::string>();
        if (dir == "request") {
            if (open)
                return {nullptr, Place(name, line) + "a request before the answer to line " + std::to_string(open->line) + " ended"};
            const auto protocol = entry.find("protocol");
            const auto hex = entry.find("hex");
            if (protocol == entry.end() || !protocol->is_number_integer() || hex == entry.end() || !hex->is_string())
                return {nullptr, Place(name, line) + "a request needs \"protocol\" and \"hex\""};
            const auto message = Message(hex->get<std::string>());
            if (!message)
                return {nullptr, Place(name, line) + "\"hex\" is not a whole netlink message"};
            open = RecordedExchange{line, protocol->get<int>(), *message, {}, 0};
        } else if (dir == "reply") {
            if (!open)
                return {nullptr, Place(name, line) + "a reply without a request"};
            const auto hex = entry.find("hex");
            const auto message = hex != entry.end() && hex->is_string() ? Message(hex->get<std::string>()) : std::nullopt;
            if (!message)
                return {nullptr, Place(name, line) + "\"hex\" is not a whole netlink message"};
            open->replies.push_back(*message);
        } else if (dir == "done") {
            if (!open)
                return {nullptr, Place(name, line) + "an end without a request"};
            const auto error = entry.find("error");
            if (error == entry.end() || !error->is_number_integer() || error->get<long long>() > 0 ||
                error->get<long long>() < -4095)
                return {nullptr, Place(name, line) + "\"error\" must be 0 or a negative errno"};
            open->error = error->get<int>();
            exchanges.push_back(std::move(*open));
            open.reset();
        } else {
            return {nullptr, Place(name, line) + "unknown \"dir\" \"" + dir + "\""};
        }
    }
    if (open)
        return {nullptr, Place(name, line) + "the recording ends inside the answer to line " + std::to_string(open->line)};
    if (exchanges.empty())
        return {nullptr, Place(name, line) + "the recording holds no request"};
    if (!notice)
        notice = [](const std::string& message) { std::cerr << message << '\n'; };
    return {std::shared_ptr<ReplayPort>(new ReplayPort(name, std::move(exchanges), std::move(notice))), {}};
}

NetlinkReply ReplayPort::Exchange(int protocol, const NetlinkMessage& request)
{
    std::lock_guard lock(mutex_);
    const std::size_t count = exchanges_.size();
    for (std::size_t step = 0; step < count; ++step) {
        const RecordedExchange& recorded = exchanges_[(next_ + step) % count];
        if (recorded.protocol == protocol && SameRequest(protocol, recorded.request, request)) {
            next_ = (next_ + step + 1) % count;
            return NetlinkReply{recorded.error, recorded.replies};
        }
    }
    std::ostringstream message;
    message << Place(name_, exchanges_[next_].line) << "the run sent a request the recording does not hold (protocol "
            << protocol << ", " << request.size() << " bytes)";
    notice_(message.str());
    return NetlinkReply{-ENOMSG, {}};
}

} // namespace driver::kernel
