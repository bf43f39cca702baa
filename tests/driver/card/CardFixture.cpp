/*
 * Builds request buffers and drives a simulated card by hand, so that a test decides what the card
 * is asked and when time passes. Start has to come first, because it creates the card that the
 * request methods and Advance use. Query and Set requests go to the card with a callback that
 * fills local variables, so the reply must arrive before Request returns. The Word, Wide and Ok
 * variants add a check for success on top. The card reads the same clock that Advance moves.
 */
#include "CardFixture.h"

namespace cardtest {

Bytes Word(std::uint32_t value)
{
    Bytes b(4);
    ndis::put_le32(b, 0, value);
    return b;
}

Bytes Mac(const driver::MacAddress& mac)
{
    return Bytes(mac.begin(), mac.end());
}

std::uint32_t FixedLength(std::uint32_t oid)
{
    const ndis::OidInfo* info = ndis::FindOid(oid);
    // An OID missing from the table gets a 4-byte buffer, so a test can still send it.
    return info ? info->length : 4;
}

Bytes SsidRequest(const std::string& ssid)
{
    // The text must fit in the 32 bytes behind the length word; the rest stays zero.
    Bytes request(ndis::SSID_RECORD_LENGTH, 0);
    ndis::put_le32(request, 0, static_cast<std::uint32_t>(ssid.size()));
    std::copy(ssid.begin(), ssid.end(), request.begin() + 4);
    return request;
}

std::vector<driver::ScenarioNetwork> ManyNetworks(std::size_t count)
{
    std::vector<driver::ScenarioNetwork> networks;
    for (std::size_t i = 0; i < count; ++i) {
        driver::ScenarioNetwork n;
        n.ssid = "Net" + std::to_string(i);
        // The index fills the last two octets, so addresses stay distinct up to 65536 networks:
        // 300 gives 01 2C.
        n.bssid = {0x00, 0x11, 0x22, 0x33, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        // Channels run from 1 to 11 and start over, so network 11 is on channel 1 again. Signals
        // run from -50 down to -89 in the same way.
        n.channel = static_cast<int>(1 + i % 11);
        n.rssi = -50 - static_cast<int>(i % 40);
        n.rates = {0x82, 0x84};
        networks.push_back(n);
    }
    return networks;
}

void CardFixture::Start(driver::Scenario scenario, bool useStore, bool announce, driver::PresenceHooks hooks)
{
    driver::SimulatedCardOptions options;
    options.useStore = useStore;
    options.announcePresence = announce;
    options.hooks = std::move(hooks);
    card = std::make_shared<driver::SimulatedCard>(std::move(scenario), clock, std::move(options));
    // Lets the card act once on its start before the test asks anything.
    card->Poll();
}

driver::MiniportReply CardFixture::Query(std::uint32_t oid, std::uint32_t length)
{
    return QueryWith(oid, Bytes(length, 0));
}

driver::MiniportReply CardFixture::QueryWith(std::uint32_t oid, const Bytes& buffer)
{
    driver::MiniportReply reply;
    bool completed = false;
    card->Request({ndis::NDIS_REQUEST_QUERY, oid, static_cast<std::uint32_t>(buffer.size()), buffer},
                  [&](driver::MiniportReply r) {
                      reply = std::move(r);
                      completed = true;
                  });
    // The callback holds references to these locals, so a reply that came after the return would
    // write to dead variables.
    EXPECT_TRUE(completed) << "the card keeps no request pending";
    return reply;
}

driver::MiniportReply CardFixture::Set(std::uint32_t oid, const Bytes& data)
{
    driver::MiniportReply reply;
    card->Request({ndis::NDIS_REQUEST_SET, oid, static_cast<std::uint32_t>(data.size()), data},
                  [&](driver::MiniportReply r) { reply = std::move(r); });
    return reply;
}

std::uint32_t CardFixture::QueryWord(std::uint32_t oid)
{
    const driver::MiniportReply reply = Query(oid);
    EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS) << std::hex << oid;
    return ndis::get_le32(reply.data, 0);
}

std::uint64_t CardFixture::QueryWide(std::uint32_t oid)
{
    const driver::MiniportReply reply = Query(oid);
    EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS) << std::hex << oid;
    return ndis::get_le64(reply.data, 0);
}

void CardFixture::SetOk(std::uint32_t oid, const Bytes& data)
{
    EXPECT_EQ(Set(oid, data).status, ndis::NDIS_STATUS_SUCCESS) << std::hex << oid;
}

void CardFixture::SetSsid(const std::string& ssid)
{
    SetOk(ndis::OID_PRIV_SSID, SsidRequest(ssid));
}

void CardFixture::Advance(std::uint64_t ms)
{
    clock->Advance(ms);
    // One poll follows the whole step, however long, so several scenario events may fall due in
    // it.
    card->Poll();
}

} // namespace cardtest
