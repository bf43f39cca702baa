// Association, link state, signal and the scenario's link events, on a virtual clock.
#include "CardFixture.h"

#include "platform/ndis/RecordOffsets.h"

#include <utility>

namespace {

using cardtest::Bytes;
using cardtest::CardFixture;

// Octets are in address order, so the constant compares directly with the six bytes of a BSSID
// reply.
const Bytes kHomeAp{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E};
const Bytes kNoBssid(6, 0);

class CardAssociationTest : public CardFixture {
protected:
    // Reads the reply as a 4-byte little-endian length followed by the text. The length is capped
    // at 32, the room left in the 36-byte record, so a wrong length word cannot carry the copy
    // past the text field.
    std::string QuerySsidText()
    {
        const driver::MiniportReply reply = Query(ndis::OID_PRIV_SSID);
        const std::uint32_t length = ndis::get_le32(reply.data, 0);
        return std::string(reply.data.begin() + 4, reply.data.begin() + 4 + std::min<std::uint32_t>(length, 32));
    }

    // Pins down the disconnected but searching state through four separate OIDs: media status 1,
    // link state 1, a zeroed BSSID and no speed. The checks are EXPECTs, so one mismatch does not
    // hide the others.
    void ExpectScanning()
    {
        EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
        EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 1u);
        EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kNoBssid);
        EXPECT_EQ(QueryWord(ndis::OID_GEN_LINK_SPEED), 0u);
    }
};

TEST_F(CardAssociationTest, StartsAssociatedToTheStrongestAccessPointOfTheScenariosSsid)
{
    Start();
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kHomeAp); // -52 dBm on channel 6, not -74 on 11
    EXPECT_EQ(QuerySsidText(), "HomeNet");
    EXPECT_EQ(QueryWord(ndis::OID_GEN_LINK_SPEED), 110000u); // 11 Mbps in units of 100 bit/s
    const driver::MiniportReply config = Query(ndis::OID_PRIV_CONFIGURATION);
    EXPECT_EQ(ndis::get_le32(config.data, 0), 32u);
    // The frequency is in kHz: channel 6 lies at 2407 + 5 * 6 = 2437 MHz.
    EXPECT_EQ(ndis::get_le32(config.data, 12), 2437000u);
}

TEST_F(CardAssociationTest, ASetSsidJoinsTheStrongestOfEqualSsidsWhateverTheOrder)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    auto weak = cardtest::ManyNetworks(3);
    for (auto& n : weak)
        n.ssid = "Twin";
    // These replace the generated signals -50, -51 and -52. The strongest is placed in the middle,
    // so a card that took the first or the last match would fail.
    weak[0].rssi = -80;
    weak[1].rssi = -45;
    weak[2].rssi = -60;
    scenario.networks = weak;
    Start(scenario);
    // The scenario's own wanted SSID is left as it was, so the association checked below comes
    // from this set.
    SetSsid("Twin");
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, cardtest::Mac(weak[1].bssid));
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
}

TEST_F(CardAssociationTest, AnSsidOutOfRangeLeavesTheCardDisconnectedAndScanning)
{
    Start();
    // The set itself succeeds although no network matches; the failure to join shows in the state,
    // not in the status.
    SetSsid("Nowhere");
    ExpectScanning();
    EXPECT_EQ(QuerySsidText(), "Nowhere"); // the wanted SSID while it is not found
    // A signed dBm value travels as an unsigned word, so -100 arrives as 0xFFFFFF9C and needs the
    // cast.
    EXPECT_EQ(static_cast<std::int32_t>(QueryWord(ndis::OID_PRIV_RSSI)), -100);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_QUALITY), 0u);
    // Joining happens within the set: no time is advanced before the BSSID is read.
    SetSsid("Office-WEP");
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, (Bytes{0x00, 0x14, 0x6C, 0x11, 0x22, 0x33}));
}

TEST_F(CardAssociationTest, AdHocModeJoinsOnlyAdHocCells)
{
    Start();
    SetSsid("LabCell");
    ExpectScanning(); // an ad hoc cell is not joined in infrastructure mode
    // Changing the mode makes the card look again for the SSID it already wants, so LabCell is
    // joined without being set a second time.
    SetOk(ndis::OID_PRIV_INFRASTRUCTURE_MODE, cardtest::Word(0));
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, (Bytes{0x02, 0x11, 0x22, 0x33, 0x44, 0x55}));
    // 2452 MHz is channel 9, by 2407 + 5 * 9.
    EXPECT_EQ(ndis::get_le32(Query(ndis::OID_PRIV_CONFIGURATION).data, 12), 2452000u);
}

TEST_F(CardAssociationTest, TheRadioSwitchDisconnectsAndReconnects)
{
    Start();
    SetOk(ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(0));
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 0u); // not scanning: the radio is off
    // The wanted SSID outlives the radio being off, hence no SetSsid before the reconnection.
    SetOk(ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(1));
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kHomeAp);
}

TEST_F(CardAssociationTest, TheStationFiguresKnowOnlyTheTimeSinceTheAssociation)
{
    Start();
    const auto figures = [this] {
        const Bytes record = Query(ndis::OID_PRIV_STATION_FIGURES).data;
        return std::pair{ndis::get_le32(record, ndis::STATION_KNOWN_AT),
                         ndis::get_le32(record, ndis::STATION_SECONDS_AT)};
    };
    Advance(61500);
    EXPECT_EQ(figures(), std::pair(std::uint32_t{ndis::STATION_KNOWS_SECONDS}, 61u));
    SetOk(ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(0));
    EXPECT_EQ(figures(), std::pair(0u, 0u));
    SetOk(ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(1));
    Advance(2000);
    EXPECT_EQ(figures(), std::pair(std::uint32_t{ndis::STATION_KNOWS_SECONDS}, 2u));
}

TEST_F(CardAssociationTest, DisassociateLeavesUntilANewSsid)
{
    Start();
    SetOk(ndis::OID_PRIV_DISASSOCIATE, {});
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 0u);
    // A minute of virtual time gives the card a chance to rejoin by itself, which it must not do.
    Advance(60000);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    // This is the same SSID as before. The act of setting it ends the disassociation, not a change
    // of name.
    SetSsid("HomeNet");
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
}

TEST_F(CardAssociationTest, TheLinkSpeedFollowsTheDesiredRates)
{
    Start();
    // A rate code counts 500 kbit/s, so 4 is 2 Mbps, or 20000 in units of 100 bit/s. The list has
    // eight slots and unused ones are zero.
    SetOk(ndis::OID_PRIV_DESIRED_RATES, Bytes{4, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(QueryWord(ndis::OID_GEN_LINK_SPEED), 20000u);
    EXPECT_EQ(Query(ndis::OID_PRIV_DESIRED_RATES).data, (Bytes{4, 0, 0, 0, 0, 0, 0, 0}));
    SetOk(ndis::OID_PRIV_DESIRED_RATES, Bytes{2, 4, 11, 22, 0, 0, 0, 0});
    // The fastest listed rate decides: 22 * 500 kbit/s is 11 Mbps.
    EXPECT_EQ(QueryWord(ndis::OID_GEN_LINK_SPEED), 110000u);
    // Every supported rate is a plain code, so the utility's mask is 15.
    EXPECT_EQ(Query(ndis::OID_PRIV_SUPPORTED_RATES).data, (Bytes{2, 4, 11, 22, 0, 0, 0, 0}));
}

TEST_F(CardAssociationTest, TheSignalDriftsAroundItsMeanTheSameWayForTheSameSeed)
{
    Start();
    // The second card shares the clock and the scenario, and so the seed. The test polls just the
    // fixture's card, so equal readings also show that the drift does not hang on how often a card
    // is polled.
    auto other = std::make_shared<driver::SimulatedCard>(driver::DefaultScenario().value(), clock,
                                                         driver::SimulatedCardOptions{false, false, {}});
    std::set<std::int32_t> seen;
    for (int step = 0; step < 40; ++step) {
        const auto rssi = static_cast<std::int32_t>(QueryWord(ndis::OID_PRIV_RSSI));
        driver::MiniportReply twin;
        other->Request({ndis::NDIS_REQUEST_QUERY, ndis::OID_PRIV_RSSI, 4, Bytes(4)},
                       [&](driver::MiniportReply r) { twin = std::move(r); });
        EXPECT_EQ(rssi, ndis::get_le32s(twin.data, 0));
        EXPECT_GE(rssi, -52 - 4);
        EXPECT_LE(rssi, -52 + 4);
        const std::uint32_t quality = QueryWord(ndis::OID_PRIV_LINK_QUALITY);
        // Quality is linear in the signal and clamped: -52 gives 2 * 43 = 86, -45 and above give
        // 100, -95 and below give 0.
        EXPECT_EQ(quality, static_cast<std::uint32_t>(std::clamp(2 * (rssi + 95), 0, 100)));
        seen.insert(rssi);
        // Forty steps of 500 ms cover twenty seconds of drift.
        Advance(500);
    }
    // A constant signal would pass every check in the loop, so at least three of the nine possible
    // values must have appeared.
    EXPECT_GE(seen.size(), 3u) << "the signal drifts";
}

TEST_F(CardAssociationTest, ScenarioEventsDropRestoreAndRefuseTheLinkAndMoveTheSignal)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    // Sets just the time and the type. The other fields are filled in by index below, so
    // reordering the list means changing those indexes too.
    auto event = [](std::uint64_t at, driver::EventType type) {
        driver::ScenarioEvent e;
        e.atMs = at;
        e.type = type;
        return e;
    };
    scenario.events = {event(1000, driver::EventType::LinkDrop),      event(2000, driver::EventType::LinkRestore),
                       event(3000, driver::EventType::LinkStateCode), event(4000, driver::EventType::RssiChange),
                       event(5000, driver::EventType::LinkStateCode), event(6000, driver::EventType::LinkStateCode)};
    // atMs counts from the card's start, not from the clock's reading: the clock is built with
    // 1000, yet the event at 1000 is still to come after 999 ms.
    scenario.events[2].code = 6;
    scenario.events[3].rssi = -75;
    scenario.events[3].bssid = driver::MacAddress{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x51};
    scenario.events[4].code = 7;
    scenario.events[5].code = 8;
    Start(scenario);

    // Stopping one millisecond early shows that the event fires neither early nor late.
    Advance(999);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
    Advance(1); // the link to a known access point is lost: code 8, the access point still named
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 8u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kHomeAp);
    SetSsid("HomeNet"); // no access point while the link is down
    ExpectScanning();
    // At 2000 the restore event rejoins the SSID set during the outage, with no further request.
    Advance(1000);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kHomeAp);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);

    Advance(1000); // code 6: joining
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 6u);

    // This step crosses the events at 4000 and 5000 in one poll, so the card has to apply both, in
    // order of time.
    Advance(2000); // the other access point is now the weaker by far, and code 7 associates again
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kHomeAp);

    Advance(1000); // code 8 from the scenario: refused, the access point still named
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 8u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, kHomeAp);
}

TEST_F(CardAssociationTest, AnRssiChangeWithoutBssidMovesTheAssociatedNetwork)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    driver::ScenarioEvent e;
    e.atMs = 100;
    e.type = driver::EventType::RssiChange;
    // No BSSID is given, so the new mean applies to the network the card is associated with. With
    // a drift of 4 dB the reading must lie between -24 and -16.
    e.rssi = -20;
    scenario.events = {e};
    Start(scenario);
    Advance(100);
    const auto rssi = static_cast<std::int32_t>(QueryWord(ndis::OID_PRIV_RSSI));
    EXPECT_GE(rssi, -24);
    EXPECT_LE(rssi, -16);
}

} // namespace
