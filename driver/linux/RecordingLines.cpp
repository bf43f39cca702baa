#include "driver/linux/RecordingLines.h"

#include <linux/netlink.h>

#include <cstring>

namespace driver::kernel::recording {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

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

} // namespace

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Bytes(const std::string& hex)
{
    if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = Nibble(hex[2 * i]);
        const int low = Nibble(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

std::optional<NetlinkMessage> Message(const std::string& hex)
{
    auto bytes = Bytes(hex);
    if (!bytes || bytes->size() < NLMSG_HDRLEN)
        return std::nullopt;
    nlmsghdr header;
    std::memcpy(&header, bytes->data(), sizeof header);
    if (header.nlmsg_len != bytes->size())
        return std::nullopt;
    return bytes;
}

std::string Place(const std::string& name, std::size_t line)
{
    return name + ":" + std::to_string(line) + ": ";
}

} // namespace driver::kernel::recording
