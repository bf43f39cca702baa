// The settings the card runs with: those its driver reads from the driver-parameter store when it
// starts, and that requests change while it runs.
#pragma once

#include "platform/ndis/CardValues.h"

#include <array>
#include <cstdint>
#include <string>

namespace driver {

struct CardSettings {
    std::string ssid; // 8-bit bytes, at most 32; empty joins any network
    bool radioOn = true;
    int channel = 6; // the channel of an ad hoc cell the card would start
    std::uint32_t powerWord = ndis::WordOf(ndis::PowerMode::Off);
    std::array<std::uint8_t, 8> desiredRates{ndis::RATES_11B[0], ndis::RATES_11B[1], ndis::RATES_11B[2],
                                             ndis::RATES_11B[3]};
    std::uint32_t infrastructureMode = ndis::WordOf(ndis::InfrastructureMode::Infrastructure);
    std::uint32_t role = ndis::WordOf(ndis::DeviceRole::Station);
    std::uint32_t authMode = ndis::WordOf(ndis::AuthMode::Open);
    std::uint32_t preamble = 0;
    std::uint32_t fragThreshold = 2346;
    std::uint32_t rtsThreshold = 2347;
    std::uint32_t environment = 0;
    std::int32_t antenna = 0; // 0, 1, or -1 for diversity
};

} // namespace driver
