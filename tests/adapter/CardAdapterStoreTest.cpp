// What an adapter setter persists is what the card applies when it starts again: each setter runs on the
// simulated card, the card is taken out and put back (its driver restarts and reads the store), and the
// matching query must give the value that was set.
#include "adapter/CCardAdapter.h"
#include "driver/base/Clock.h"
#include "driver/card/Scenario.h"
#include "driver/card/SimulatedCard.h"
#include "platform/win/Prompt.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/TempStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ::testing::IsEmpty;

constexpr char16_t kBinding[] = u"WRX50401";

struct RoundTripCase {
    const char* name;
    std::function<BOOL(CCardAdapter&)> set;
    // Reads the value back; true when it is the one that was set.
    std::function<bool(CCardAdapter&)> readsBack;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    StoreRoundTrip()
    {
        driver::SimulatedCardOptions options;
        options.announcePresence = false; // the binding stays, so the adapter's handle outlives the restart
        card = std::make_shared<driver::SimulatedCard>(driver::DefaultScenario().value(), clock, options);
        driver = std::make_unique<test::InProcessDriver>(test::InProcessDriver::Bindings{{kBinding, card}});
        adapter = std::make_unique<CCardAdapter>(kBinding);
    }

    void RestartCard()
    {
        card->RemoveCard();
        card->InsertCard();
    }

    test::TempStore store;
    win::PromptRecorder prompts;
    std::shared_ptr<driver::ManualClock> clock = std::make_shared<driver::ManualClock>(1000);
    std::shared_ptr<driver::SimulatedCard> card;
    std::unique_ptr<test::InProcessDriver> driver;
    std::unique_ptr<CCardAdapter> adapter;
};

TEST_P(StoreRoundTrip, TheCardStartsWithTheValueThatWasSet)
{
    const RoundTripCase& c = GetParam();
    ASSERT_TRUE(c.set(*adapter));
    RestartCard();
    EXPECT_TRUE(c.readsBack(*adapter));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

template <typename Get>
std::function<bool(CCardAdapter&)> Reads(Get get, int expected)
{
    return [get, expected](CCardAdapter& a) {
        int value = expected + 1000;
        return get(a, &value) == TRUE && value == expected;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Setters, StoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"PowerMode", [](CCardAdapter& a) { return a.SetPowerMode(1); },
                      Reads([](CCardAdapter& a, int* v) { return a.GetPowerMode(v); }, 1)},
        RoundTripCase{"Antenna", [](CCardAdapter& a) { return a.SetRxAntenna(2); },
                      Reads([](CCardAdapter& a, int* v) { return a.GetRxAntenna(v); }, 2)},
        RoundTripCase{"Rate", [](CCardAdapter& a) { return a.SetDesiredRate(3); },
                      Reads([](CCardAdapter& a, int* v) { return a.GetDesiredRate(v); }, 3)},
        RoundTripCase{"NetworkType", [](CCardAdapter& a) { return a.SetNetworkType(1); },
                      Reads([](CCardAdapter& a, int* v) { return a.GetNetworkType(v) == 8 ? TRUE : FALSE; }, 1)},
        RoundTripCase{"Ssid", [](CCardAdapter& a) { return a.SetSsid(u"Café€", TRUE); },
                      [](CCardAdapter& a) {
                          CString ssid;
                          return a.GetSsid(&ssid) == TRUE && ssid == CString(u"Café€");
                      }},
        RoundTripCase{"NegativePreamble", [](CCardAdapter& a) { return a.SetPreambleType(-5); },
                      Reads([](CCardAdapter& a, int* v) { return a.GetPreambleType(v); }, -5)},
        RoundTripCase{"Channel",
                      [](CCardAdapter& a) {
                          // Away from any network, the card keeps the channel of its own cell.
                          NDIS_802_11_CONFIGURATION config{};
                          return a.SetSsid(u"Nowhere", TRUE) && a.SetIbssChannel(config, 11, 100);
                      },
                      [](CCardAdapter& a) {
                          NDIS_802_11_CONFIGURATION config{};
                          int channel = 0;
                          return a.GetChannel(&config, &channel) == TRUE && channel == 11;
                      }}),
    [](const auto& p) { return std::string(p.param.name); });

// What is stored for an SSID is exactly the bytes the card was sent, one per UTF-16 unit, so a reader of
// the low bytes gets the same SSID.
TEST_F(StoreRoundTrip, TheStoredSsidHoldsTheBytesSent)
{
    ASSERT_TRUE(adapter->SetSsid(u"Café€", TRUE));
    const auto stored = test::TempStore::Read(CWlanAdapter::PARAMETER_KEY, u"Ssid");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, (std::vector<std::uint8_t>{'C', 0, 'a', 0, 'f', 0, 0xE9, 0, 0x80, 0, 0, 0}));
    CString read;
    ASSERT_TRUE(adapter->ReadParameter(u"Ssid", &read, FALSE));
    EXPECT_EQ(read, CString(u"Café€"));
}

} // namespace
