// The smallest wireless miniport: it answers the two queries of an adapter open and the 802.11 network
// type, enough for the utility to find a card. Stands in until the simulated card is bound instead.
#pragma once

#include "driver/Miniport.h"

#include <array>
#include <cstdint>

namespace driver {

class StandInCardMiniport final : public Miniport {
public:
    explicit StandInCardMiniport(std::array<std::uint8_t, 6> mac = {0x00, 0x0B, 0x6B, 0x01, 0x02, 0x03});
    void Request(const MiniportRequest& request, Completion complete) override;

private:
    std::array<std::uint8_t, 6> mac_;
};

} // namespace driver
