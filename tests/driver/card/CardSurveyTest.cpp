// The site survey: it takes its time, the list keeps the previous result meanwhile, and the list's
// layout and count follow the published BSSID list.
#include "CardFixture.h"

#include "platform/ndis/RecordOffsets.h"

#include <utility>

namespace {

using cardtest::Bytes;
using cardtest::CardFixture;

// Starts site surveys by OID, moves virtual time forward and reads back the network list or the
// link state. A survey runs for 2000 ms, and a new result replaces the old one when it ends. The
// list is a fixed block of 3332 bytes: a four-byte count, then 32 slots of 104 bytes, so record n
// begins at 4 + n * 104. The count can be larger than the number of slots.
class CardSurveyTest : public CardFixture {
protected:
    std::uint32_t ListCount() { return ndis::get_le32(Query(ndis::OID_PRIV_BSSID_LIST).data, 0); }
    void Scan() { SetOk(ndis::OID_PRIV_BSSID_LIST_SCAN, {}); }
};

TEST_F(CardSurveyTest, TheListFillsOnlyWhenTheSurveyHasRunTwoSeconds)
{
    Start();
    EXPECT_EQ(ListCount(), 0u);
    Scan();
    // One millisecond short of the end, so the two checks pin the moment of publication to exactly
    // 2000 ms.
    Advance(1999);
    EXPECT_EQ(ListCount(), 0u);
    Advance(1);
    EXPECT_EQ(ListCount(), 6u);
}

// What a poller of the card waits for: the earlier of the survey's end and the scenario's next event,
// each gone once it has happened.
TEST_F(CardSurveyTest, TheNextDueTimeIsTheSurveysEndOrTheScenariosNextEvent)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    driver::ScenarioEvent drop;
    drop.atMs = 3000;
    drop.type = driver::EventType::LinkDrop;
    scenario.events = {drop};
    Start(scenario); // at 1000 on the card's clock
    EXPECT_EQ(card->NextDueMs(), std::optional<std::uint64_t>(4000));
    Scan();
    EXPECT_EQ(card->NextDueMs(), std::optional<std::uint64_t>(3000)) << "the survey ends first";
    Advance(2000);
    EXPECT_EQ(ListCount(), 6u);
    EXPECT_EQ(card->NextDueMs(), std::optional<std::uint64_t>(4000)) << "the event is left";
    Advance(1000);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    EXPECT_EQ(card->NextDueMs(), std::nullopt);
}

TEST_F(CardSurveyTest, ASecondSurveyShowsThePreviousListUntilItEnds)
{
    Start();
    Scan();
    Advance(2000);
    const Bytes first = Query(ndis::OID_PRIV_BSSID_LIST).data;
    Scan();
    Advance(1000);
    // Halfway through the second survey the whole block must be unchanged, byte for byte, and not
    // merely its count.
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID_LIST).data, first);
    Advance(1000);
    EXPECT_EQ(ListCount(), 6u);
}

TEST_F(CardSurveyTest, TheLastSurveyThatRanToItsEndIsTimed)
{
    Start();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), ndis::SURVEY_DURATION_NONE);
    Scan();
    Advance(1000);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), ndis::SURVEY_DURATION_NONE);
    Advance(1500);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), 2000u);
    // A survey cut short by the radio going off is no measure of one.
    Scan();
    SetOk(ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(0));
    Advance(5000);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), 2000u);
}

TEST_F(CardSurveyTest, ARecordCarriesTheNetworkInThePublishedLayout)
{
    Start();
    Scan();
    Advance(2000);
    const Bytes list = Query(ndis::OID_PRIV_BSSID_LIST).data;
    ASSERT_EQ(list.size(), 3332u);
    // The third network of the default scenario: "Office-WEP", channel 1, privacy on.
    const std::span<const std::uint8_t> r = std::span<const std::uint8_t>(list).subspan(4 + 2 * 104, 104);
    EXPECT_EQ(ndis::get_le32(r, 0), 104u);
    EXPECT_EQ(Bytes(r.begin() + 4, r.begin() + 10), (Bytes{0x00, 0x14, 0x6C, 0x11, 0x22, 0x33}));
    // The SSID is stored as a length at offset 12 and its bytes from offset 16. Ten letters end at
    // offset 25, so the byte at 26 must already be zero.
    EXPECT_EQ(ndis::get_le32(r, 12), 10u);
    EXPECT_EQ(std::string(r.begin() + 16, r.begin() + 26), "Office-WEP");
    EXPECT_EQ(r[26], 0);
    EXPECT_EQ(ndis::get_le32(r, 48), 1u);
    // The reported strength may stray from the nominal value, so anything from -67 to -59 passes.
    EXPECT_NEAR(ndis::get_le32s(r, 52), -63, 4);
    EXPECT_EQ(ndis::get_le32(r, 60), 32u);
    EXPECT_EQ(ndis::get_le32(r, 72), 2412000u);
    EXPECT_EQ(ndis::get_le32(r, 92), 1u);
    // Rates are in units of 500 kbit/s, with the top bit marking a basic rate: 130 is 0x80 + 2, or
    // 1 Mbit/s, and 132 is 0x80 + 4. The remaining places of the eight are zero.
    EXPECT_EQ(Bytes(r.begin() + 96, r.end()), (Bytes{130, 132, 11, 22, 0, 0, 0, 0}));
    // The ad hoc cell is listed with infrastructure mode 0.
    EXPECT_EQ(ndis::get_le32(std::span<const std::uint8_t>(list).subspan(4 + 4 * 104, 104), 92), 0u);
    // Slots past the last network stay empty.
    EXPECT_TRUE(std::all_of(list.begin() + 4 + 6 * 104, list.end(), [](std::uint8_t b) { return b == 0; }));
}

// A network given by a frequency of its own is reported on that frequency, whatever the channel table says.
TEST_F(CardSurveyTest, ANetworkGivenByItsFrequencyIsListedOnIt)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    scenario.networks.resize(2);
    // Channel 0 goes with a network that is given by its frequency instead.
    scenario.networks[0].channel = 0;
    scenario.networks[0].frequencyKhz = 5180000;
    scenario.networks[1].channel = 0;
    // The largest 32-bit value shows that the frequency is carried unsigned and unaltered.
    scenario.networks[1].frequencyKhz = 0xFFFFFFFF;
    Start(scenario);
    Scan();
    Advance(2000);
    const Bytes list = Query(ndis::OID_PRIV_BSSID_LIST).data;
    ASSERT_EQ(ndis::get_le32(list, 0), 2u);
    EXPECT_EQ(ndis::get_le32(std::span<const std::uint8_t>(list).subspan(4, 104), 72), 5180000u);
    EXPECT_EQ(ndis::get_le32(std::span<const std::uint8_t>(list).subspan(4 + 104, 104), 72), 0xFFFFFFFFu);
}

TEST_F(CardSurveyTest, MoreThan32NetworksGiveTheRealCountAnd32Records)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    scenario.networks = cardtest::ManyNetworks(40);
    Start(scenario);
    Scan();
    Advance(2000);
    const Bytes list = Query(ndis::OID_PRIV_BSSID_LIST).data;
    ASSERT_EQ(list.size(), 3332u);
    EXPECT_EQ(ndis::get_le32(list, 0), 40u);
    // The last slot, index 31, starts at 3228 and ends at 3332, the end of the block. Anyone
    // walking the list has to stop at 32 records even though the count says 40.
    const std::size_t last = 4 + 31 * 104;
    EXPECT_EQ(ndis::get_le32(list, last), 104u);
    EXPECT_EQ(std::string(list.begin() + last + 16, list.begin() + last + 21), "Net31");
}

TEST_F(CardSurveyTest, WithTheRadioOffTheSurveyFindsNothing)
{
    Start();
    Scan();
    Advance(2000);
    SetOk(ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(0));
    // Switching the radio off empties the list at once, without waiting for a survey. A scan
    // request is still accepted afterwards but finds nothing.
    EXPECT_EQ(ListCount(), 0u);
    Scan();
    Advance(2000);
    EXPECT_EQ(ListCount(), 0u);
}

TEST_F(CardSurveyTest, ADisconnectedCardReportsScanningWhileItSurveys)
{
    Start();
    // No network has this name, so the card stays unassociated; the status is 2 during the survey
    // and falls back to 1 when it ends.
    SetSsid("Nowhere");
    Scan();
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 2u);
    Advance(2000);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
}

TEST_F(CardSurveyTest, AnIdleCardIsScanningOnlyWhileItSurveys)
{
    Start();
    // After a disassociation the card is idle rather than looking for a network, so its link state
    // returns to 0 after the survey.
    SetOk(ndis::OID_PRIV_DISASSOCIATE, {});
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 0u);
    Scan();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 1u);
    Advance(2000);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 0u);
}

} // namespace
