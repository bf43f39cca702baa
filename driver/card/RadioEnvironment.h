// The networks in range of the card. Each network's signal drifts around its mean: the drift is a pure
// function of the scenario's seed, the network and the time, so a virtual clock replays it exactly.
#pragma once

#include "driver/card/Scenario.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace driver {

class RadioEnvironment {
public:
    // How far the signal wanders from its mean, in dB, and how often it takes a new course.
    static constexpr int kDriftDb = 4;
    static constexpr std::uint64_t kDriftStepMs = 1000;

    RadioEnvironment(std::vector<ScenarioNetwork> networks, std::uint64_t seed);

    std::size_t Count() const { return m_networks.size(); }
    const ScenarioNetwork& Network(std::size_t index) const { return m_networks.at(index); }

    // The signal strength of a network at a time, in dBm.
    int RssiAt(std::size_t index, std::uint64_t nowMs) const;
    void SetMeanRssi(std::size_t index, int rssi);

    std::optional<std::size_t> Find(const MacAddress& bssid) const;
    // The network of that SSID and mode with the strongest mean signal (the first listed on a tie); an
    // empty SSID accepts any network of the mode.
    std::optional<std::size_t> Strongest(std::string_view ssid, NetworkMode mode) const;

private:
    int Offset(std::size_t index, std::uint64_t step) const;

    std::vector<ScenarioNetwork> m_networks;
    std::uint64_t m_seed;
};

} // namespace driver
