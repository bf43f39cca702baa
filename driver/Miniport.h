// The miniport seam: what the driver host asks of a card's driver, whichever card it drives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace driver {

struct MiniportRequest {
    std::uint32_t type = 0; // ndis::NDIS_REQUEST_QUERY or NDIS_REQUEST_SET
    std::uint32_t oid = 0;
    std::uint32_t bufferLength = 0; // the caller's buffer size in bytes
    std::vector<std::uint8_t> data; // set: the bytes sent (bufferLength of them); query: the buffer's
                                    // contents as the caller filled it (bufferLength bytes)
};

struct MiniportReply {
    std::uint32_t status = 0;       // NDIS status
    std::vector<std::uint8_t> data; // query: the bytes written (at most bufferLength)
    std::uint32_t bytesDone = 0;    // bytes written (query) or read (set)
    std::uint32_t bytesNeeded = 0;
};

using Completion = std::function<void(MiniportReply)>;

class Miniport {
public:
    virtual ~Miniport() = default;
    // Answers a request: either calls complete before returning (completed at once) or keeps it and
    // calls it later from the host's thread (pending). Never throws; a request it cannot serve gets an
    // error status.
    virtual void Request(const MiniportRequest& request, Completion complete) = 0;
};

} // namespace driver
