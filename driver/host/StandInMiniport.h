// The smallest miniports: they answer the two queries of an adapter open and NDIS_STATUS_NOT_SUPPORTED to
// everything else, except that a wireless one also answers the 802.11 network type, enough for the
// utility to find a card. A wired one stands for an Ethernet adapter bound beside the card, which the
// utility's 802.11 query does not list; a wireless one stands in until a card is bound instead.
#pragma once

#include "driver/Miniport.h"

#include <array>
#include <cstdint>

namespace driver {

class StandInMiniport final : public Miniport {
public:
    enum class Medium { Wired, Wireless };
    using Mac = std::array<std::uint8_t, 6>;

    static constexpr Mac kWiredMac{0x00, 0x50, 0xBF, 0x12, 0x34, 0x56};
    static constexpr Mac kWirelessMac{0x00, 0x0B, 0x6B, 0x01, 0x02, 0x03};

    explicit StandInMiniport(Medium medium)
        : StandInMiniport(medium, medium == Medium::Wired ? kWiredMac : kWirelessMac)
    {}
    StandInMiniport(Medium medium, Mac mac) : m_medium(medium), m_mac(mac) {}

    void Request(const MiniportRequest& request, Completion complete) override;

private:
    Medium m_medium;
    Mac m_mac;
};

} // namespace driver
