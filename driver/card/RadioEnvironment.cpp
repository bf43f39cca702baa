#include "driver/card/RadioEnvironment.h"

#include <algorithm>

namespace driver {

namespace {

std::uint64_t Mix(std::uint64_t x)
{
    // splitmix64: cheap, well spread, and the same on every platform.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

RadioEnvironment::RadioEnvironment(std::vector<ScenarioNetwork> networks, std::uint64_t seed)
    : m_networks(std::move(networks)), m_seed(seed)
{}

int RadioEnvironment::Offset(std::size_t index, std::uint64_t step) const
{
    const std::uint64_t h = Mix(m_seed ^ Mix(index * 0x100000001B3ULL ^ Mix(step)));
    return static_cast<int>(h % (2 * kDriftDb + 1)) - kDriftDb;
}

int RadioEnvironment::RssiAt(std::size_t index, std::uint64_t nowMs) const
{
    const ScenarioNetwork& network = m_networks.at(index);
    // The signal moves in a straight line from one step's offset to the next, as a walking user sees it.
    const std::uint64_t step = nowMs / kDriftStepMs;
    const auto into = static_cast<std::int64_t>(nowMs % kDriftStepMs);
    const std::int64_t from = Offset(index, step);
    const std::int64_t to = Offset(index, step + 1);
    const std::int64_t offset = from + (to - from) * into / static_cast<std::int64_t>(kDriftStepMs);
    return std::clamp(network.rssi + static_cast<int>(offset), -120, 0);
}

void RadioEnvironment::SetMeanRssi(std::size_t index, int rssi)
{
    m_networks.at(index).rssi = rssi;
}

std::optional<std::size_t> RadioEnvironment::Find(const MacAddress& bssid) const
{
    for (std::size_t i = 0; i < m_networks.size(); ++i) {
        if (m_networks[i].bssid == bssid)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> RadioEnvironment::Strongest(std::string_view ssid, NetworkMode mode) const
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < m_networks.size(); ++i) {
        const ScenarioNetwork& n = m_networks[i];
        if (n.mode != mode || (!ssid.empty() && n.ssid != ssid))
            continue;
        if (!best || n.rssi > m_networks[*best].rssi)
            best = i;
    }
    return best;
}

} // namespace driver
