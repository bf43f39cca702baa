// The card's request contract: every OID of the table is answered in its direction, buffer lengths are
// checked before anything is read, unknown requests are refused, and faults can be injected.
#include "CardFixture.h"
#include "tests/support/MiniportConformance.h"

namespace {

using cardtest::Bytes;
using cardtest::CardFixture;
using test::conformance::MiniportConformanceTest;

// Drives a simulated card through its request interface and checks the status, length and bytes of
// each reply. SetUp starts the card, so a CardOidTest body begins with it running. A shared
// conformance suite is run against a card built here by hand, and a table of bad values runs on a
// fixture of its own. Several register-like OIDs work in two steps: a set names what to read, and
// the next query returns it, so the order of those calls matters.
class CardOidTest : public CardFixture {
protected:
    void SetUp() override { Start(); }
};

// The card answers every OID of the table in each of its directions; the refused requests leave the
// radio and the association as they were.
test::conformance::Subject SimulatedCardSubject()
{
    auto clock = std::make_shared<driver::ManualClock>(1000);
    driver::SimulatedCardOptions options;
    options.useStore = false;
    options.announcePresence = false;
    auto card = std::make_shared<driver::SimulatedCard>(driver::DefaultScenario().value(), clock, std::move(options));
    card->Poll();
    // The predicate ignores both arguments and accepts, so this card claims no exception for an
    // OID or a direction.
    return {card, [](const ndis::OidInfo&, std::uint32_t) { return true; },
            [card] {
                // The lambda holds its own shared pointer, so the card lives as long as the
                // subject does. Media status 0 means connected; 1 or 2 here would show that a
                // refused request had disturbed the link.
                const driver::MiniportReply reply = test::conformance::Send(*card, ndis::NDIS_REQUEST_QUERY,
                                                                            ndis::OID_GEN_MEDIA_CONNECT_STATUS,
                                                                            Bytes(4));
                EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
                EXPECT_EQ(ndis::get_le32(reply.data, 0), 0u);
            }};
}

// The table is given the factory function and not a finished card, so no card is built while the
// tests are being registered.
INSTANTIATE_TEST_SUITE_P(OidTable, MiniportConformanceTest,
                         testing::Values(test::conformance::Card{"SimulatedCard", SimulatedCardSubject}),
                         test::conformance::CardName);

TEST_F(CardOidTest, ALargerQueryBufferGetsTheFixedLength)
{
    // The client library asks for the address with 8 bytes when it opens the adapter.
    const driver::MiniportReply reply = Query(ndis::OID_802_3_CURRENT_ADDRESS, 8);
    ASSERT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(reply.bytesDone, 6u);
    // The comparison covers the size too, so the two spare bytes of the 8-byte buffer must not
    // appear in the reply.
    EXPECT_EQ(reply.data, (Bytes{0x02, 0x50, 0x40, 0x3A, 0x21, 0x5C}));
}

TEST_F(CardOidTest, UnknownOidsAndWrongDirectionsAreNotSupported)
{
    EXPECT_EQ(Query(0xFFA0CFFF, 64).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(Set(0xFFA0CFFF, Bytes(4)).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    // This OID can be set but not queried, and the next one the other way round. Both requests
    // carry a plausible length, so the status speaks for the direction and not for the size.
    EXPECT_EQ(Query(ndis::OID_PRIV_RADIO_SWITCH, 4).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(Set(ndis::OID_PRIV_BSSID, Bytes(6)).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    driver::MiniportReply reply;
    // Type 7 is neither query nor set, though the OID itself is known. The callback writes to a
    // local by reference and the result is checked at once, so the card has to answer before
    // Request returns.
    card->Request({7, ndis::OID_GEN_LINK_SPEED, 4, Bytes(4)}, [&](driver::MiniportReply r) { reply = std::move(r); });
    EXPECT_EQ(reply.status, ndis::NDIS_STATUS_NOT_SUPPORTED);
}

TEST_F(CardOidTest, ARequestWhoseBytesFallShortOfItsLengthReadsNothingPastThem)
{
    // A set that claims 36 bytes but carries 2: refused, not read past its end.
    driver::MiniportReply reply;
    card->Request({ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_SSID, 36, Bytes{0x20, 0}},
                  [&](driver::MiniportReply r) { reply = std::move(r); });
    EXPECT_EQ(reply.status, ndis::NDIS_STATUS_INVALID_LENGTH);
    // A query selector shorter than claimed counts as zeros.
    card->Request({ndis::NDIS_REQUEST_QUERY, ndis::OID_PRIV_AUX_REGISTER, 8, Bytes{}},
                  [&](driver::MiniportReply r) { reply = std::move(r); });
    // With no bytes supplied the register address is taken as 0, which is a valid address, hence
    // success and not a length error.
    EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
}

struct RangeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters that gtest accepts there.
    const char* name;
    std::uint32_t oid;
    // Must have the length the OID expects; otherwise the length check would answer first and the
    // range check would not be reached.
    Bytes data;
};

// CardFixture is already a gtest fixture, so the parameter comes in through the interface class.
// This class does not inherit CardOidTest's SetUp, which is why the test body calls Start itself.
class CardRangeTest : public CardFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(CardRangeTest, AValueOutOfRangeGetsInvalidData)
{
    Start();
    EXPECT_EQ(Set(GetParam().oid, GetParam().data).status, ndis::NDIS_STATUS_INVALID_DATA);
}

Bytes Ssid33()
{
    // Four bytes of length and 32 of name make the 36 of a full request. The size is right, and
    // the stated length of 33 is the one thing wrong.
    Bytes b(36, 'x');
    ndis::put_le32(b, 0, 33);
    return b;
}

Bytes Config(std::uint32_t frequency)
{
    // The frequency sits at offset 12 and is in kHz, so 5180000 is 5.18 GHz.
    Bytes b(32, 0);
    ndis::put_le32(b, 12, frequency);
    return b;
}

// Most values lie just past a limit. The MAC register address is little-endian at offset 4: 0x00,
// 0x05 is 0x500, one word past the last register 0x4FC, and 0xF5, 0x02 is 0x2F5, not a multiple of
// 4. Both ask for a read, so reads are range checked as well. An EEPROM of 256 bytes has words 0
// to 127, so word 128 is refused.
INSTANTIATE_TEST_SUITE_P(Table, CardRangeTest, ::testing::Values(
    RangeCase{"SsidLongerThan32", ndis::OID_PRIV_SSID, Ssid33()},
    RangeCase{"InfrastructureMode2", ndis::OID_PRIV_INFRASTRUCTURE_MODE, cardtest::Word(2)},
    RangeCase{"Role3", ndis::OID_PRIV_DEVICE_ROLE, cardtest::Word(3)},
    RangeCase{"AuthMode3", ndis::OID_PRIV_AUTH_MODE, cardtest::Word(3)},
    RangeCase{"WepSwitch2", ndis::OID_PRIV_WEP_SWITCH, cardtest::Word(2)},
    RangeCase{"RadioSwitch2", ndis::OID_PRIV_RADIO_SWITCH, cardtest::Word(2)},
    RangeCase{"PowerMode3", ndis::OID_PRIV_POWER_MODE, cardtest::Word(3)},
    RangeCase{"FragThresholdBelow256", ndis::OID_PRIV_FRAG_THRESHOLD, cardtest::Word(255)},
    RangeCase{"RtsThresholdAbove2347", ndis::OID_PRIV_RTS_THRESHOLD, cardtest::Word(2348)},
    RangeCase{"Antenna2", ndis::OID_PRIV_RX_ANTENNA, cardtest::Word(2)},
    RangeCase{"DesiredRateUnknown", ndis::OID_PRIV_DESIRED_RATES, Bytes{2, 108, 0, 0, 0, 0, 0, 0}},
    RangeCase{"DesiredRatesEmpty", ndis::OID_PRIV_DESIRED_RATES, Bytes(8, 0)},
    RangeCase{"ConfigurationOnA5GHzChannel", ndis::OID_PRIV_CONFIGURATION, Config(5180000)},
    RangeCase{"BasebandIndex128", ndis::OID_PRIV_BBCR, Bytes{0, 128, 1}},
    RangeCase{"BasebandOperation2", ndis::OID_PRIV_BBCR, Bytes{2, 1, 1}},
    RangeCase{"MacRegisterPastTheEnd", ndis::OID_PRIV_MCR, Bytes{1, 0, 0, 0, 0x00, 0x05, 0, 0, 0, 0, 0, 0}},
    RangeCase{"MacRegisterUnaligned", ndis::OID_PRIV_MCR, Bytes{1, 0, 0, 0, 0xF5, 0x02, 0, 0, 0, 0, 0, 0}},
    RangeCase{"EepromWordPastTheSize", ndis::OID_PRIV_EEPROM, Bytes{1, 1, 128, 0, 0, 0}},
    RangeCase{"EepromSizeWritten", ndis::OID_PRIV_EEPROM, Bytes{0, 0, 0, 0, 0, 1}},
    RangeCase{"KeyMode2", ndis::OID_PRIV_KEY_BLOCK, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 2}},
    RangeCase{"RecordIndex16", ndis::OID_PRIV_INDEXED_RECORD, [] { Bytes b(48, 0); b[0] = 16; return b; }()},
    RangeCase{"OptionFlag2", ndis::OID_PRIV_OPTION_FLAGS, Bytes{2, 0, 0, 0, 0, 0, 0, 0}},
    RangeCase{"FrameLongerThan2348", ndis::OID_PRIV_FRAME_BLOCK, [] { Bytes b(2360, 0); ndis::put_le32(b, 0, 2349); return b; }()}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CardOidTest, AnInjectedFaultFailsTheChosenRequestsAndCountsThem)
{
    card->FailOid(ndis::OID_GEN_LINK_SPEED, ndis::NDIS_STATUS_FAILURE, 2);
    EXPECT_EQ(Query(ndis::OID_GEN_LINK_SPEED).status, ndis::NDIS_STATUS_FAILURE);
    // A request for another OID passes and does not use up one of the two failures.
    EXPECT_EQ(Query(ndis::OID_GEN_MEDIA_CONNECT_STATUS).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Query(ndis::OID_GEN_LINK_SPEED).status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(Query(ndis::OID_GEN_LINK_SPEED).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(card->FaultsFired(ndis::OID_GEN_LINK_SPEED), 2);
    EXPECT_EQ(card->FaultsFired(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0);

    card->FailOid(ndis::OID_PRIV_SSID, ndis::NDIS_STATUS_INVALID_DATA, -1);
    EXPECT_EQ(Set(ndis::OID_PRIV_SSID, cardtest::SsidRequest("Office-WEP")).status, ndis::NDIS_STATUS_INVALID_DATA);
    EXPECT_EQ(card->FaultsFired(ndis::OID_PRIV_SSID), 1);
    card->ClearFaults();
    // The address is still that of the first association: the set that was made to fail has not
    // moved the card.
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID).data, (Bytes{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));
}

TEST_F(CardOidTest, BasebandAndMacRegistersRoundTripAndTakeTheScenarioValuesAtPowerUp)
{
    // Byte 0 is the operation (0 writes, 1 reads), byte 1 the register and byte 2 the value. A
    // read is a set with operation 1, after which the query returns the three bytes with the value
    // filled in.
    SetOk(ndis::OID_PRIV_BBCR, Bytes{0, 5, 0x3C});
    SetOk(ndis::OID_PRIV_BBCR, Bytes{1, 5, 0});
    EXPECT_EQ(Query(ndis::OID_PRIV_BBCR).data, (Bytes{1, 5, 0x3C}));
    // 127 is the highest register; the range table has 128 refused.
    SetOk(ndis::OID_PRIV_BBCR, Bytes{1, 127, 0});
    EXPECT_EQ(Query(ndis::OID_PRIV_BBCR).data, (Bytes{1, 127, 0}));

    // The same two-step scheme in 12 bytes: operation at 0, address at 4, value at 8, the last two
    // little-endian.
    Bytes read(12, 0);
    read[0] = 1;
    ndis::put_le32(read, 4, 0x2F4);
    SetOk(ndis::OID_PRIV_MCR, read);
    EXPECT_EQ(ndis::get_le32(Query(ndis::OID_PRIV_MCR).data, 8), 0x40000000u); // the hardware flag is set

    Bytes write(12, 0);
    ndis::put_le32(write, 4, 0x4FC);
    ndis::put_le32(write, 8, 0xDEADBEEF);
    SetOk(ndis::OID_PRIV_MCR, write);
    ndis::put_le32(read, 4, 0x4FC);
    SetOk(ndis::OID_PRIV_MCR, read);
    const driver::MiniportReply reply = Query(ndis::OID_PRIV_MCR);
    EXPECT_EQ(ndis::get_le32(reply.data, 4), 0x4FCu);
    EXPECT_EQ(ndis::get_le32(reply.data, 8), 0xDEADBEEFu);
}

TEST_F(CardOidTest, TheEepromReportsItsSizeAndKeepsWordsAcrossARestartWhileRegistersReset)
{
    // Byte 1 chooses between the size (0) and a word (1); bytes 2 and 3 hold the word index, bytes
    // 4 and 5 the value. The size is in bytes, so 256 means 128 words.
    SetOk(ndis::OID_PRIV_EEPROM, Bytes{1, 0, 0, 0, 0, 0});
    EXPECT_EQ(ndis::get_le16(Query(ndis::OID_PRIV_EEPROM).data, 4), 256u);

    SetOk(ndis::OID_PRIV_EEPROM, Bytes{0, 1, 0x10, 0, 0x1C, 0});
    SetOk(ndis::OID_PRIV_EEPROM, Bytes{1, 1, 127, 0, 0, 0});
    EXPECT_EQ(ndis::get_le16(Query(ndis::OID_PRIV_EEPROM).data, 4), 0xFFFFu); // never written: erased
    // Differs from the power-up value 60, so the check after the restart can tell a reset register
    // from a kept one.
    SetOk(ndis::OID_PRIV_BBCR, Bytes{0, 2, 0x99});

    card->RemoveCard();
    card->InsertCard();

    SetOk(ndis::OID_PRIV_EEPROM, Bytes{1, 1, 0x10, 0, 0, 0});
    EXPECT_EQ(Query(ndis::OID_PRIV_EEPROM).data, (Bytes{1, 1, 0x10, 0, 0x1C, 0}));
    SetOk(ndis::OID_PRIV_BBCR, Bytes{1, 2, 0});
    EXPECT_EQ(Query(ndis::OID_PRIV_BBCR).data[2], 60); // the scenario's power-up value
}

TEST_F(CardOidTest, TheFourthRegisterSpaceIsReadByTheAddressInTheQuery)
{
    // Address in the first four bytes, value in the last four, little-endian: 78 56 34 12 is
    // 0x12345678. The query carries the address itself, so no selecting set comes before it.
    SetOk(ndis::OID_PRIV_AUX_REGISTER, Bytes{0x21, 0, 0, 0, 0x78, 0x56, 0x34, 0x12});
    const driver::MiniportReply reply = QueryWith(ndis::OID_PRIV_AUX_REGISTER, Bytes{0x21, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ndis::get_le32(reply.data, 4), 0x12345678u);
    EXPECT_EQ(ndis::get_le32(QueryWith(ndis::OID_PRIV_AUX_REGISTER, Bytes(8, 0)).data, 4), 0u);
}

TEST_F(CardOidTest, KeyBlockAndIndexedRecordsReadBackWhatWasWritten)
{
    Bytes key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0};
    SetOk(ndis::OID_PRIV_KEY_BLOCK, key);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_WEP_STATUS), 1u); // a key, WEP still off
    // Byte 16 is the mode: 0 stores the key, 1 asks for it. The sixteen zeros sent with mode 1
    // must not replace the stored key.
    Bytes ask(17, 0);
    ask[16] = 1;
    SetOk(ndis::OID_PRIV_KEY_BLOCK, ask);
    const driver::MiniportReply reply = Query(ndis::OID_PRIV_KEY_BLOCK);
    EXPECT_TRUE(std::equal(key.begin(), key.begin() + 16, reply.data.begin()));
    // Switch value 0 moves the status from 1, a key with WEP off, to 0.
    SetOk(ndis::OID_PRIV_WEP_SWITCH, cardtest::Word(0));
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_WEP_STATUS), 0u);

    Bytes record(48, 0);
    record[0] = 3;
    record[20] = 0xAB;
    SetOk(ndis::OID_PRIV_INDEXED_RECORD, record);
    Bytes select(48, 0);
    select[0] = 3;
    // 0xFF at byte 9 turns the set into a selection of record 3. Were it stored as a record, the
    // 0xAB at byte 20 would be lost and the comparison would fail.
    select[9] = 0xFF;
    SetOk(ndis::OID_PRIV_INDEXED_RECORD, select);
    EXPECT_EQ(Query(ndis::OID_PRIV_INDEXED_RECORD).data, record);
}

TEST_F(CardOidTest, SettingsReadBackWhatWasSet)
{
    struct Setting {
        std::uint32_t oid;
        std::uint32_t value;
    };
    // Several values sit at an edge: 2 is the last accepted power mode, authentication mode and
    // role, and the antenna takes 0xFFFFFFFF although it refuses 2.
    for (const Setting& s : {Setting{ndis::OID_PRIV_POWER_MODE, 2}, Setting{ndis::OID_PRIV_PREAMBLE_TYPE, 7},
                             Setting{ndis::OID_PRIV_FRAG_THRESHOLD, 512}, Setting{ndis::OID_PRIV_RTS_THRESHOLD, 0},
                             Setting{ndis::OID_PRIV_ENVIRONMENT, 3}, Setting{ndis::OID_PRIV_RX_ANTENNA, 0xFFFFFFFF},
                             Setting{ndis::OID_PRIV_AUTH_MODE, 2}, Setting{ndis::OID_PRIV_DEVICE_ROLE, 2}}) {
        SetOk(s.oid, cardtest::Word(s.value));
        EXPECT_EQ(QueryWord(s.oid), s.value) << std::hex << s.oid;
    }
    // This word is written through one OID and read through another, so it cannot go in the loop
    // above.
    SetOk(ndis::OID_PRIV_SETTING_WORD, cardtest::Word(0x1234));
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SETTING_WORD_QUERY), 0x1234u);
    SetOk(ndis::OID_PRIV_OPTION_FLAGS, Bytes{1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Query(ndis::OID_PRIV_OPTION_FLAGS).data, (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CardOidTest, TheDriverVersionWordHoldsMajorAndMinor)
{
    // Version 1.2 is 0x00010002: major in the upper 16 bits, minor in the lower.
    EXPECT_EQ(QueryWord(ndis::OID_GEN_VENDOR_DRIVER_VERSION), (1u << 16) | 2u);
}

} // namespace
