// Feeds arbitrary bytes to the IP helper's reader of the kernel's routing-socket answers, as one datagram
// and again as two, and checks that nothing it keeps lies outside what it was given.
#include "platform/win/IpHelperNetlink.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The input: how many requests are outstanding (one byte), the first one's sequence number (four bytes,
// little-endian), then the datagram's bytes.
constexpr std::size_t kHeader = 5;

void Check(const win::route::Reply& reply, std::size_t size, std::uint32_t first, std::uint32_t count)
{
    for (const auto& address : reply.addresses)
        if ((address.label && address.label->size() > 16) || address.prefixLength > 32)
            __builtin_trap();
    for (const auto& link : reply.links)
        if (link.name.size() > 16 || link.index == 0 || (link.hardwareAddress && link.hardwareAddress->size() > size))
            __builtin_trap();
    for (std::uint32_t sequence : reply.answered)
        if (sequence - first >= count)
            __builtin_trap(); // an answer to a request that was never made
    // Every record kept took at least a message header of the bytes.
    if ((reply.addresses.size() + reply.answered.size()) * 16 > size)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    const std::uint32_t count = data[0];
    std::uint32_t first = 0;
    for (int i = 0; i < 4; ++i)
        first |= static_cast<std::uint32_t>(data[1 + i]) << (8 * i);
    const std::span<const std::uint8_t> datagram(data + kHeader, size - kHeader);

    win::route::Reply whole;
    win::route::ReadReply(datagram, first, count, whole);
    Check(whole, datagram.size(), first, count);

    win::route::Reply split;
    const std::size_t half = datagram.size() / 2;
    win::route::ReadReply(datagram.first(half), first, count, split);
    win::route::ReadReply(datagram.subspan(half), first, count, split);
    Check(split, datagram.size(), first, count);
    return 0;
}
