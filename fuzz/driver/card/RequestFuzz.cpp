// Any sequence of requests, of any type, OID, length and contents, with time passing between them, gets
// a reply from the card: never a crash, never more bytes than the caller's buffer, and a length refusal
// always names the bytes needed.
#include "driver/card/Scenario.h"
#include "driver/card/SimulatedCard.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <cstdlib>
#include <iterator>

namespace {

constexpr std::size_t kHeader = 5;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::uint32_t PickOid(std::uint8_t index)
{
    constexpr std::size_t count = std::size(ndis::OID_TABLE);
    if (index < count)
        return ndis::OID_TABLE[index].oid;
    return 0xFFA0C000u | index;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const driver::Scenario scenario = driver::DefaultScenario();
    auto clock = std::make_shared<driver::ManualClock>();
    driver::SimulatedCardOptions options;
    options.useStore = false;
    options.announcePresence = false;
    auto card = std::make_shared<driver::SimulatedCard>(scenario, clock, options);

    std::size_t at = 0;
    while (size - at >= kHeader) {
        const std::uint8_t* h = data + at;
        at += kHeader;
        const std::uint32_t type = h[0] & 0x03;
        const std::uint32_t oid = PickOid(h[1]);
        const std::uint32_t length = static_cast<std::uint32_t>(h[2] | (h[3] << 8)) % 4096;
        clock->Advance(h[4] * 50u);
        if (h[4] == 0xFF)
            card->RemoveCard();
        else if (h[4] == 0xFE)
            card->InsertCard();
        // The bytes carried may be fewer than the length claimed.
        const std::size_t carried = std::min<std::size_t>(length, size - at);
        std::vector<std::uint8_t> bytes(data + at, data + at + carried);
        at += carried;
        bool answered = false;
        card->Request({type, oid, length, bytes}, [&](driver::MiniportReply reply) {
            answered = true;
            Check(reply.data.size() <= length && reply.bytesDone <= length);
            if (reply.status == ndis::NDIS_STATUS_INVALID_LENGTH)
                Check(reply.bytesNeeded != 0 || ndis::FindOid(oid)->length == 0);
        });
        Check(answered);
    }
    return 0;
}
