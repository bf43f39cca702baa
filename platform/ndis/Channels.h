// Radio channels and their centre frequencies, as the card's records carry them (kHz). The adapter's
// frequency table, the Site Survey's channel column, the simulated card and the kernel's card all read
// channels from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ndis {

constexpr int CHANNEL_COUNT = 256;
// Channels 1 to 14, the 2.4 GHz band the card's 802.11b radio uses.
constexpr int CHANNELS_24GHZ = 14;

namespace detail {

constexpr std::uint32_t CHANNEL_SPACING_KHZ = 5000;
// Channel n of the 2.4 GHz band is 2407 MHz + 5 MHz × n, up to 13; 14 stands apart.
constexpr std::uint32_t BAND_24GHZ_BASE_KHZ = 2407000;
constexpr std::uint32_t CHANNEL_14_KHZ = 2484000;
// Channel n of the 5 GHz band is 5000 MHz + 5 MHz × n.
constexpr std::uint32_t BAND_5GHZ_BASE_KHZ = 5000000;

// Channels first, first + step, ..., last at base + spacing × n.
struct ChannelRun {
    int first;
    int last;
    int step;
    std::uint32_t baseKhz;
};

// The channels the adapter knows; every other channel number has no frequency. Channels 240 to 252 are
// the 4.9 GHz band: 5000 MHz less 5 MHz per step from channel 256.
inline constexpr ChannelRun CHANNEL_RUNS[] = {
    {1, 13, 1, BAND_24GHZ_BASE_KHZ},
    {16, 16, 1, BAND_5GHZ_BASE_KHZ},
    {34, 48, 2, BAND_5GHZ_BASE_KHZ},
    {52, 64, 4, BAND_5GHZ_BASE_KHZ},
    {100, 140, 4, BAND_5GHZ_BASE_KHZ},
    {149, 161, 4, BAND_5GHZ_BASE_KHZ},
    {240, 252, 4, BAND_5GHZ_BASE_KHZ - CHANNEL_SPACING_KHZ* CHANNEL_COUNT},
};

constexpr std::array<std::uint32_t, CHANNEL_COUNT> MakeChannelFrequencies()
{
    std::array<std::uint32_t, CHANNEL_COUNT> table{};
    for (const ChannelRun& run : CHANNEL_RUNS)
        for (int n = run.first; n <= run.last; n += run.step)
            table[static_cast<std::size_t>(n - 1)] = run.baseKhz + CHANNEL_SPACING_KHZ * static_cast<std::uint32_t>(n);
    table[14 - 1] = CHANNEL_14_KHZ;
    return table;
}

} // namespace detail

// Centre frequency in kHz of channel n at entry n - 1; 0 for a channel number without a frequency.
inline constexpr std::array<std::uint32_t, CHANNEL_COUNT> CHANNEL_FREQUENCIES_KHZ = detail::MakeChannelFrequencies();

// The centre frequency of channel 1..256 in kHz; 0 for one without a frequency or out of range.
constexpr std::uint32_t ChannelFrequencyKhz(int channel)
{
    if (channel < 1 || channel > CHANNEL_COUNT)
        return 0;
    return CHANNEL_FREQUENCIES_KHZ[static_cast<std::size_t>(channel - 1)];
}

// The channel among the first `count` of the table whose centre is khz; 0 when none is (and for 0 kHz).
constexpr int ChannelOfFrequencyKhz(std::uint32_t khz, int count = CHANNEL_COUNT)
{
    if (khz == 0)
        return 0;
    for (int channel = 1; channel <= count && channel <= CHANNEL_COUNT; ++channel)
        if (CHANNEL_FREQUENCIES_KHZ[static_cast<std::size_t>(channel - 1)] == khz)
            return channel;
    return 0;
}

// The channel number of any frequency of the two bands, counted in 5 MHz steps as the kernel counts
// them (a frequency between two centres takes the lower one); 0 outside the bands.
constexpr int ChannelOfFrequencyMhz(std::uint32_t mhz)
{
    constexpr std::uint32_t spacing = detail::CHANNEL_SPACING_KHZ / 1000;
    if (mhz == detail::CHANNEL_14_KHZ / 1000)
        return 14;
    const std::uint32_t base24 = detail::BAND_24GHZ_BASE_KHZ / 1000;
    if (mhz >= base24 + spacing && mhz <= base24 + spacing * 13)
        return static_cast<int>((mhz - base24) / spacing);
    const std::uint32_t base5 = detail::BAND_5GHZ_BASE_KHZ / 1000;
    if (mhz >= base5 && mhz <= base5 + 900)
        return static_cast<int>((mhz - base5) / spacing);
    return 0;
}

static_assert(ChannelFrequencyKhz(1) == 2412000 && ChannelFrequencyKhz(13) == 2472000);
static_assert(ChannelFrequencyKhz(14) == 2484000 && ChannelFrequencyKhz(15) == 0);
static_assert(ChannelFrequencyKhz(16) == 5080000 && ChannelFrequencyKhz(36) == 5180000);
static_assert(ChannelFrequencyKhz(240) == 4920000 && ChannelFrequencyKhz(256) == 0);
static_assert(ChannelOfFrequencyMhz(2437) == 6 && ChannelOfFrequencyMhz(5180) == 36);

} // namespace ndis
