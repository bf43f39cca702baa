// Radio and configuration operations: the words they send and read, the channel conversions, and which
// setters persist what, only after the driver accepted the value.
#include "platform/ndis/Oids.h"
#include "tests/adapter/OpsTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ops {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Setters of one word ---------------------------------------------------------------------------------

struct WordSetCase {
    const char* name;
    std::function<BOOL(CCardAdapter&)> call;
    std::uint32_t oid;
    std::uint32_t word;
    const char16_t* valueName; // null: nothing is persisted
    const char16_t* stored;
};

void PrintTo(const WordSetCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordSetter : public OpsTest, public ::testing::WithParamInterface<WordSetCase> {};

TEST_P(WordSetter, SendsTheWordAndPersistsItsText)
{
    const WordSetCase& c = GetParam();
    EXPECT_TRUE(c.call(*adapter));
    EXPECT_THAT(Sent(), ElementsAre(Set(c.oid, Le32(c.word))));
    if (c.valueName != nullptr) {
        EXPECT_EQ(Stored(c.valueName), c.stored);
    }
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_P(WordSetter, RefusedByTheDriverPersistsNothing)
{
    const WordSetCase& c = GetParam();
    auto fault = card->Fail(c.oid);
    EXPECT_FALSE(c.call(*adapter));
    EXPECT_TRUE(card->Fired(fault));
    if (c.valueName != nullptr) {
        EXPECT_EQ(Stored(c.valueName), u"<missing>");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Setters, WordSetter,
    ::testing::Values(WordSetCase{"radio on", [](CCardAdapter& a) { return a.SetRadioState(1); },
                                  ndis::OID_PRIV_RADIO_SWITCH, 1, u"RadioOn", u"<missing>"},
                      WordSetCase{"radio off", [](CCardAdapter& a) { return a.SetRadioState(0); },
                                  ndis::OID_PRIV_RADIO_SWITCH, 0, nullptr, nullptr},
                      WordSetCase{"power 0", [](CCardAdapter& a) { return a.SetPowerMode(0); },
                                  ndis::OID_PRIV_POWER_MODE, 0, u"PowerMode", u"0"},
                      WordSetCase{"power 1", [](CCardAdapter& a) { return a.SetPowerMode(1); },
                                  ndis::OID_PRIV_POWER_MODE, 2, u"PowerMode", u"1"},
                      WordSetCase{"power 2", [](CCardAdapter& a) { return a.SetPowerMode(2); },
                                  ndis::OID_PRIV_POWER_MODE, 1, u"PowerMode", u"2"},
                      WordSetCase{"preamble", [](CCardAdapter& a) { return a.SetPreambleType(-5); },
                                  ndis::OID_PRIV_PREAMBLE_TYPE, 0xFFFFFFFB, u"PreambleType", u"-5"},
                      WordSetCase{"frag", [](CCardAdapter& a) { return a.SetFragThreshold(2346); },
                                  ndis::OID_PRIV_FRAG_THRESHOLD, 2346, u"FragThreshold", u"2346"},
                      WordSetCase{"rts", [](CCardAdapter& a) { return a.SetRtsThreshold(1234); },
                                  ndis::OID_PRIV_RTS_THRESHOLD, 1234, u"RtsThreshold", u"1234"},
                      WordSetCase{"environment", [](CCardAdapter& a) { return a.SetEnvironmentCondition(3); },
                                  ndis::OID_PRIV_ENVIRONMENT, 3, u"EnvironmentCondition", u"3"},
                      WordSetCase{"antenna 0", [](CCardAdapter& a) { return a.SetRxAntenna(0); },
                                  ndis::OID_PRIV_RX_ANTENNA, 0, u"RxAntennaNumber", u"0"},
                      WordSetCase{"antenna 1", [](CCardAdapter& a) { return a.SetRxAntenna(1); },
                                  ndis::OID_PRIV_RX_ANTENNA, 1, u"RxAntennaNumber", u"1"},
                      WordSetCase{"antenna 2", [](CCardAdapter& a) { return a.SetRxAntenna(2); },
                                  ndis::OID_PRIV_RX_ANTENNA, 0xFFFFFFFF, u"RxAntennaNumber", u"-1"},
                      WordSetCase{"setting word", [](CCardAdapter& a) { return a.SetSettingWord(7); },
                                  ndis::OID_PRIV_SETTING_WORD, 7, nullptr, nullptr},
                      WordSetCase{"option word", [](CCardAdapter& a) { return a.SetOptionWord(9); },
                                  ndis::OID_PRIV_OPTION_WORD, 9, nullptr, nullptr}));

TEST_F(OpsTest, ChoicesOutsideTheirListsSendNothing)
{
    EXPECT_FALSE(adapter->SetPowerMode(3));
    EXPECT_FALSE(adapter->SetPowerMode(-1));
    EXPECT_THAT(prompts.texts, IsEmpty());
    EXPECT_FALSE(adapter->SetRxAntenna(3));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Wrong input at SetRxAntenna()")));
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(Stored(u"PowerMode"), u"<missing>");
    EXPECT_EQ(Stored(u"RxAntennaNumber"), u"<missing>");
}

// ---- Getters of one word ---------------------------------------------------------------------------------

struct WordGetCase {
    const char* name;
    std::function<BOOL(CCardAdapter&, int*)> call;
    std::uint32_t oid;
    Bytes reply;
    BOOL result;
    int value; // 99: left as preset
};

void PrintTo(const WordGetCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordGetter : public OpsTest, public ::testing::WithParamInterface<WordGetCase> {};

TEST_P(WordGetter, QueriesFourBytesAndConvertsTheReply)
{
    const WordGetCase& c = GetParam();
    card->Answer(c.oid, c.reply);
    int value = 99;
    EXPECT_EQ(c.call(*adapter, &value), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_THAT(Sent(), ElementsAre(Query(c.oid, Zeros(4))));
}

BOOL PowerMode(CCardAdapter& a, int* v)
{
    return a.GetPowerMode(v);
}
BOOL Preamble(CCardAdapter& a, int* v)
{
    return a.GetPreambleType(v);
}
BOOL Frag(CCardAdapter& a, int* v)
{
    return a.GetFragThreshold(v);
}
BOOL Rts(CCardAdapter& a, int* v)
{
    return a.GetRtsThreshold(v);
}
BOOL Environment(CCardAdapter& a, int* v)
{
    return a.GetEnvironmentCondition(v);
}
BOOL Antenna(CCardAdapter& a, int* v)
{
    return a.GetRxAntenna(v);
}
BOOL SettingWord(CCardAdapter& a, int* v)
{
    return a.QuerySettingWord(v);
}

INSTANTIATE_TEST_SUITE_P(
    Getters, WordGetter,
    ::testing::Values(WordGetCase{"power 0", PowerMode, ndis::OID_PRIV_POWER_MODE, Le32(0), TRUE, 0},
                      WordGetCase{"power low byte 2", PowerMode, ndis::OID_PRIV_POWER_MODE, Le32(0x102), TRUE, 1},
                      WordGetCase{"power 1", PowerMode, ndis::OID_PRIV_POWER_MODE, Le32(1), TRUE, 2},
                      WordGetCase{"power 5", PowerMode, ndis::OID_PRIV_POWER_MODE, Le32(5), TRUE, 99},
                      WordGetCase{"power short", PowerMode, ndis::OID_PRIV_POWER_MODE, {2, 0}, FALSE, 99},
                      WordGetCase{"preamble", Preamble, ndis::OID_PRIV_PREAMBLE_TYPE, Le32(0xFFFFFFFF), TRUE, -1},
                      WordGetCase{"preamble short", Preamble, ndis::OID_PRIV_PREAMBLE_TYPE, {1}, FALSE, 99},
                      WordGetCase{"frag", Frag, ndis::OID_PRIV_FRAG_THRESHOLD, Le32(2346), TRUE, 2346},
                      WordGetCase{"frag short", Frag, ndis::OID_PRIV_FRAG_THRESHOLD, {0x00, 0x01}, TRUE, 256},
                      WordGetCase{"rts", Rts, ndis::OID_PRIV_RTS_THRESHOLD, Le32(500), TRUE, 500},
                      WordGetCase{"environment 3", Environment, ndis::OID_PRIV_ENVIRONMENT, Le32(3), TRUE, 1},
                      WordGetCase{"environment 2", Environment, ndis::OID_PRIV_ENVIRONMENT, Le32(2), TRUE, 0},
                      WordGetCase{"antenna -1", Antenna, ndis::OID_PRIV_RX_ANTENNA, Le32(0xFFFFFFFF), TRUE, 2},
                      WordGetCase{"antenna 1", Antenna, ndis::OID_PRIV_RX_ANTENNA, Le32(1), TRUE, 1},
                      WordGetCase{"antenna 7", Antenna, ndis::OID_PRIV_RX_ANTENNA, Le32(7), TRUE, 99},
                      WordGetCase{"setting", SettingWord, ndis::OID_PRIV_SETTING_WORD_QUERY, Le32(42), TRUE, 42},
                      WordGetCase{"setting short", SettingWord, ndis::OID_PRIV_SETTING_WORD_QUERY, {42}, FALSE, 99}));

TEST_F(OpsTest, WordGettersLeaveTheirValueOnAFailedQuery)
{
    for (std::uint32_t oid : {ndis::OID_PRIV_POWER_MODE, ndis::OID_PRIV_FRAG_THRESHOLD, ndis::OID_PRIV_RX_ANTENNA})
        card->Fail(oid);
    int value = 99;
    EXPECT_FALSE(adapter->GetPowerMode(&value));
    EXPECT_FALSE(adapter->GetFragThreshold(&value));
    EXPECT_FALSE(adapter->GetRxAntenna(&value));
    EXPECT_EQ(value, 99);
}

// ---- GetChannel ----------------------------------------------------------------------------------------------

Bytes ConfigRecord(std::uint32_t beacon, std::uint32_t atim, std::uint32_t kHz)
{
    return Cat({Le32(32), Le32(beacon), Le32(atim), Le32(kHz), Zeros(16)});
}

struct ChannelCase {
    std::uint32_t kHz;
    int channel; // 99: left as preset
};

class GetChannel : public OpsTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(GetChannel, FindsTheFirstChannelOfTheFrequency)
{
    card->Answer(ndis::OID_PRIV_CONFIGURATION, ConfigRecord(100, 3, GetParam().kHz));
    NDIS_802_11_CONFIGURATION config;
    config.Length = 77;
    config.FHConfig.HopSet = 5;
    int channel = 99;
    EXPECT_TRUE(adapter->GetChannel(&config, &channel));
    EXPECT_EQ(channel, GetParam().channel);
    EXPECT_EQ(config.BeaconPeriod, 100u);
    EXPECT_EQ(config.ATIMWindow, 3u);
    EXPECT_EQ(config.DSConfig, GetParam().kHz);
    EXPECT_EQ(config.Length, 77u); // fields other than the three are not written
    EXPECT_EQ(config.FHConfig.HopSet, 5u);
    EXPECT_THAT(Sent(), ElementsAre(Query(ndis::OID_PRIV_CONFIGURATION, Zeros(32))));
}

INSTANTIATE_TEST_SUITE_P(Frequencies, GetChannel,
                         ::testing::Values(ChannelCase{2437000, 6}, ChannelCase{2412000, 1}, ChannelCase{2484000, 14},
                                           ChannelCase{5180000, 36}, ChannelCase{4980000, 252},
                                           ChannelCase{2437001, 99}, ChannelCase{0, 99}));

TEST_F(OpsTest, GetChannelLeavesEverythingOnAFailedQuery)
{
    auto fault = card->Fail(ndis::OID_PRIV_CONFIGURATION);
    NDIS_802_11_CONFIGURATION config;
    config.DSConfig = 1;
    int channel = 99;
    EXPECT_FALSE(adapter->GetChannel(&config, &channel));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(config.DSConfig, 1u);
    EXPECT_EQ(channel, 99);
}

// ---- SetIbssChannel ----------------------------------------------------------------------------------------

struct IbssCase {
    std::uint32_t configKHz;
    int channel;
    int beaconPeriod;
    Bytes sent;
    const char16_t* stored;
};

class SetIbssChannel : public OpsTest, public ::testing::WithParamInterface<IbssCase> {};

TEST_P(SetIbssChannel, SendsTheRecordAndStoresTheChannelNumber)
{
    const IbssCase& c = GetParam();
    NDIS_802_11_CONFIGURATION config;
    config.Length = 5;
    config.BeaconPeriod = 100;
    config.ATIMWindow = 3;
    config.DSConfig = c.configKHz;
    config.FHConfig.DwellTime = 9; // never sent: the hopping words go out as zero
    EXPECT_TRUE(adapter->SetIbssChannel(config, c.channel, c.beaconPeriod));
    EXPECT_THAT(Sent(), ElementsAre(Set(ndis::OID_PRIV_CONFIGURATION, c.sent)));
    EXPECT_EQ(Stored(u"IbssChannel"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, SetIbssChannel,
    ::testing::Values(IbssCase{2412000, 11, 0, ConfigRecord(100, 3, 2462000), u"11"},
                      IbssCase{2412000, 11, 200, ConfigRecord(200, 3, 2462000), u"11"},
                      IbssCase{2484000, 0, 0, ConfigRecord(100, 3, 2484000), u"14"},
                      IbssCase{5180000, 0, 0, ConfigRecord(100, 3, 5180000), u"0"}, // not a 2.4 GHz channel
                      IbssCase{2412000, 15, 0, ConfigRecord(100, 3, 0), u"15"},     // a channel without frequency
                      IbssCase{2412000, 300, 0, ConfigRecord(100, 3, 0), u"300"}));

TEST_F(OpsTest, SetIbssChannelRefusedStoresNothing)
{
    auto fault = card->Fail(ndis::OID_PRIV_CONFIGURATION);
    EXPECT_FALSE(adapter->SetIbssChannel(NDIS_802_11_CONFIGURATION{}, 6, 0));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Stored(u"IbssChannel"), u"<missing>");
}

} // namespace
} // namespace ops
