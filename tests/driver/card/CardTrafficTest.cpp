// Traffic counters grow with the time spent associated and start again when the card restarts.
#include "CardFixture.h"

namespace {

using cardtest::CardFixture;

// Checks that the counters equal the scenario's rates multiplied by the virtual time spent
// associated. `SetUp` starts the default card, so a test begins with counters at zero and moves
// time itself; the last test calls `Start` again with its own events.
class CardTrafficTest : public CardFixture {
protected:
    void SetUp() override { Start(); }
};

TEST_F(CardTrafficTest, CountersGrowByTheScenariosRatesOverVirtualTime)
{
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_SENT), 0u);
    Advance(10000);
    // Default scenario: 12000 and 48000 bytes/s, 40 and 90 frames/s, 1 % and 2 % errors.
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_SENT), 120000u);
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_RECEIVED), 480000u);
    // Errors are taken out of the frame total: 40 * 10 = 400 frames with 1 % lost leaves 396 and
    // 4, and 90 * 10 = 900 with 2 % lost leaves 882 and 18.
    EXPECT_EQ(QueryWord(ndis::OID_GEN_XMIT_OK), 396u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_XMIT_ERROR), 4u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_RCV_OK), 882u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_RCV_ERROR), 18u);

    const cardtest::Bytes stats = Query(ndis::OID_PRIV_STATISTICS).data;
    EXPECT_EQ(ndis::get_le32(stats, 0), 104u);
    EXPECT_EQ(ndis::get_le64(stats, 8), 396u);  // frames sent
    EXPECT_EQ(ndis::get_le64(stats, 80), 882u); // frames received
    EXPECT_EQ(ndis::get_le64(stats, 96), 18u);  // FCS errors
    const cardtest::Bytes kinds = Query(ndis::OID_PRIV_RX_ERROR_COUNTS).data;
    // One in twenty of the good frames, rounded down: 882 / 20 = 44.
    EXPECT_EQ(ndis::get_le32(kinds, 4), 882u / 20);

    // Half a second adds half a second's bytes, 6000, so growth does not wait for whole seconds.
    Advance(500);
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_SENT), 126000u);
}

TEST_F(CardTrafficTest, NothingIsCountedWhileDisconnected)
{
    Advance(1000);
    SetSsid("Nowhere");
    Advance(30000);
    // One connected second gives 48000 bytes, and the 30 seconds without a network add none. After
    // reconnecting, the count goes on from there to 96000.
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_RECEIVED), 48000u);
    SetSsid("HomeNet");
    Advance(1000);
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_RECEIVED), 96000u);
}

TEST_F(CardTrafficTest, CountersRestartWhenTheCardIsTakenOutAndPutBack)
{
    Advance(5000);
    card->RemoveCard();
    EXPECT_EQ(Query(ndis::OID_PRIV_BYTES_SENT).status, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    // Time spent outside the slot must not show up in the counters after insertion.
    Advance(5000);
    card->InsertCard();
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_SENT), 0u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_XMIT_OK), 0u);
    Advance(1000);
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_SENT), 12000u);
}

TEST_F(CardTrafficTest, ScenarioRemovalAndInsertionHappenWithoutRequests)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    driver::ScenarioEvent out;
    out.atMs = 3000;
    out.type = driver::EventType::CardRemoval;
    driver::ScenarioEvent in = out;
    in.atMs = 8000;
    in.type = driver::EventType::CardInsertion;
    scenario.events = {out, in};
    Start(scenario);
    Advance(2999);
    EXPECT_TRUE(card->IsInserted());
    Advance(1);
    EXPECT_FALSE(card->IsInserted());
    Advance(5000);
    EXPECT_TRUE(card->IsInserted());
    Advance(2000);
    // Insertion came at 8000 ms, so two seconds count: 2 * 12000. The 36000 bytes from before the
    // removal are gone.
    EXPECT_EQ(QueryWide(ndis::OID_PRIV_BYTES_SENT), 24000u);
}

} // namespace
