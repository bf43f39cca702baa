// A wired Ethernet adapter bound beside the card: it answers the two queries of an adapter open and
// NDIS_STATUS_NOT_SUPPORTED to everything else, so the utility's 802.11 query does not list it.
#pragma once

#include "driver/Miniport.h"

#include <array>
#include <cstdint>

namespace driver {

class WiredMiniport final : public Miniport {
public:
    explicit WiredMiniport(std::array<std::uint8_t, 6> mac = {0x00, 0x50, 0xBF, 0x12, 0x34, 0x56});
    void Request(const MiniportRequest& request, Completion complete) override;

private:
    std::array<std::uint8_t, 6> mac_;
};

} // namespace driver
