// The channel table and the two ways a frequency is read back as a channel: by the table (the adapter,
// the survey, the simulated card) and by the 5 MHz steps of the bands (the kernel's card).
#include "platform/ndis/Channels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct KhzCase {
    std::uint32_t khz;
    int count;
    int channel;
};

TEST(ChannelsTest, AFrequencyIsTheChannelOfTheTableWithThatCentreAmongTheFirstCount)
{
    for (const KhzCase& c : {KhzCase{2412000, ndis::CHANNELS_24GHZ, 1}, KhzCase{2484000, ndis::CHANNELS_24GHZ, 14},
                             KhzCase{2413000, ndis::CHANNELS_24GHZ, 0}, KhzCase{5180000, ndis::CHANNELS_24GHZ, 0},
                             KhzCase{5180000, ndis::CHANNEL_COUNT, 36}, KhzCase{5080000, ndis::CHANNEL_COUNT, 16},
                             KhzCase{4980000, ndis::CHANNEL_COUNT, 252}, KhzCase{5825000, ndis::CHANNEL_COUNT, 0},
                             KhzCase{0, ndis::CHANNEL_COUNT, 0}}) {
        EXPECT_EQ(ndis::ChannelOfFrequencyKhz(c.khz, c.count), c.channel) << c.khz << " among " << c.count;
    }
}

TEST(ChannelsTest, EveryFrequencyOfTheTableIsItsOwnChannelsAndNoOther)
{
    int known = 0;
    for (int channel = 1; channel <= ndis::CHANNEL_COUNT; ++channel) {
        const std::uint32_t khz = ndis::ChannelFrequencyKhz(channel);
        if (khz == 0)
            continue;
        ++known;
        EXPECT_EQ(ndis::ChannelOfFrequencyKhz(khz), channel);
    }
    // 1-14, 16, eight of 34-48, four of 52-64, eleven of 100-140, four of 149-161, four of 240-252.
    EXPECT_EQ(known, 46);
    EXPECT_EQ(ndis::ChannelFrequencyKhz(0), 0u);
    EXPECT_EQ(ndis::ChannelFrequencyKhz(257), 0u);
}

struct MhzCase {
    std::uint32_t mhz;
    int channel;
};

TEST(ChannelsTest, TheKernelsFrequenciesCountInFiveMegahertzStepsOfTheirBand)
{
    for (const MhzCase& c :
         {MhzCase{2412, 1}, MhzCase{2437, 6}, MhzCase{2472, 13}, MhzCase{2484, 14}, MhzCase{2413, 1}, MhzCase{2411, 0},
          MhzCase{2477, 0}, MhzCase{5180, 36}, MhzCase{5825, 165}, MhzCase{5900, 180}, MhzCase{5899, 179},
          MhzCase{5901, 0}, MhzCase{4920, 0}, MhzCase{0, 0}}) {
        EXPECT_EQ(ndis::ChannelOfFrequencyMhz(c.mhz), c.channel) << c.mhz;
    }
}

} // namespace
