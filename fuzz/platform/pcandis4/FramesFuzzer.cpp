// Feeds arbitrary bytes to the daemon's frame reader and decoders (calls, replies, and what a reply's data
// tells of the daemon), as a client or a daemon could send them. Whatever decodes must encode again to the same body.
#include "platform/pcandis4/FrameReader.h"
#include "platform/pcandis4/Frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void CheckCall(std::span<const std::uint8_t> body)
{
    const auto call = pcandis4::DecodeCall(body);
    if (!call.ok)
        return;
    std::vector<std::uint8_t> again;
    if (!pcandis4::EncodeCall(call.value, again) || again.size() != body.size() + pcandis4::kFrameHeader ||
        std::memcmp(again.data() + pcandis4::kFrameHeader, body.data(), body.size()) != 0)
        std::abort();
}

// A reply's data as a daemon's card list or store path: whatever decodes as a card list encodes again
// to the same bytes.
void CheckDaemonFacts(std::span<const std::uint8_t> data)
{
    pcandis4::DecodeStorePath(data);
    const auto cards = pcandis4::DecodeCardInterfaces(data);
    if (!cards.ok)
        return;
    const std::vector<std::uint8_t> again = pcandis4::EncodeCardInterfaces(cards.value);
    if (again.size() != data.size() || !std::equal(again.begin(), again.end(), data.begin()))
        std::abort();
}

void CheckReply(std::span<const std::uint8_t> body)
{
    const auto reply = pcandis4::DecodeReply(body);
    if (!reply.ok)
        return;
    CheckDaemonFacts(reply.value.data);
    std::vector<std::uint8_t> again;
    if (!pcandis4::EncodeReply(reply.value, again) || again.size() != body.size() + pcandis4::kFrameHeader ||
        std::memcmp(again.data() + pcandis4::kFrameHeader, body.data(), body.size()) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pcandis4::FrameReader reader;
    std::size_t at = 0;
    // The stream arrives in pieces of a size the first byte chooses, as a socket may split it.
    const std::size_t piece = size > 0 ? (data[0] % 61) + 1 : 1;
    while (at < size) {
        auto space = reader.Space();
        const std::size_t n = std::min({piece, space.size(), size - at});
        std::memcpy(space.data(), data + at, n);
        reader.Commit(n);
        at += n;
        std::span<const std::uint8_t> body;
        for (;;) {
            const auto status = reader.Next(body);
            if (status == pcandis4::FrameReader::Status::Malformed)
                return 0;
            if (status == pcandis4::FrameReader::Status::NeedMore)
                break;
            CheckCall(body);
            CheckReply(body);
        }
    }
    return 0;
}
