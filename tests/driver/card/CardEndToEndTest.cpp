// The card as the utility reaches it: raw OIDs through the protocol driver's client library, with the
// driver hosted in this process on a virtual clock, and in the wlan-driverd daemon.
#include "tests/support/DaemonProcess.h"

#include "driver/card/CardParameters.h"
#include "driver/host/InProcess.h"
#include "driver/setup/CardSetup.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/Registry.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A default Answer means that the library call itself failed. 0xFFFFFFFF differs from the NDIS
// statuses compared here, so such a failure cannot pass for a reply of the card.
struct Answer {
    DWORD status = 0xFFFFFFFF;
    Bytes data;
};

Answer QueryOid(HANDLE adapter, DWORD oid, DWORD length)
{
    Answer answer;
    answer.data.assign(length, 0);
    // In and out: the buffer size going in, the number of bytes written coming back.
    DWORD got = length;
    if (W32N_QueryOidSync(adapter, oid, answer.data.data(), &got, &answer.status) != 0)
        return {};
    // After a refusal the data is emptied, so the zero fill cannot be mistaken for an answer.
    // Check the status or the size before reading a field.
    answer.data.resize(answer.status == ndis::NDIS_STATUS_SUCCESS ? got : 0);
    return answer;
}

// Sends a set through the library's asynchronous request path and waits for its end. The data is
// taken by value because the request points into it, and it must stay alive until completion.
DWORD SetOid(HANDLE adapter, DWORD oid, Bytes data)
{
    W32N_REQUEST* request = W32N_AllocateRequest();
    if (!request)
        return 0xFFFFFFFF;
    request->RequestType = ndis::NDIS_REQUEST_SET;
    request->Oid = oid;
    request->BufferLength = static_cast<DWORD>(data.size());
    request->Buffer = data.empty() ? nullptr : data.data();
    // The call may finish at once or return pending. Waiting is right in the second case alone;
    // otherwise the result is already final.
    DWORD result = W32N_SubmitRequest(adapter, request);
    if (result == W32N_PENDING)
        result = W32N_WaitForRequest(request, INFINITE);
    // The status lives inside the request, so it is copied out before the request is freed.
    const DWORD status = result == 0 ? request->NdisStatus : 0xFFFFFFFF;
    W32N_FreeRequest(request);
    return status;
}

// Returns an empty list both when the control channel cannot be opened and when nothing is bound.
std::vector<std::u16string> Bindings()
{
    std::vector<std::u16string> names;
    HANDLE control = W32N_OpenControlChannel();
    if (control == INVALID_HANDLE_VALUE)
        return names;
    char16_t buffer[64] = {};
    DWORD returned = 0;
    // The size is passed in bytes, 128 for the 64 characters.
    if (W32N_EnumProtocolBindings(control, buffer, sizeof buffer, &returned) == 0) {
        // Names lie one after another, each ended by a zero, and an empty name ends the list.
        // "WRX50401" takes 9 characters and "ETHER1" takes 7, so the walk stops at index 16. The
        // zeroed buffer makes an empty list stop at once.
        for (const char16_t* name = buffer; *name; name += std::char_traits<char16_t>::length(name) + 1)
            names.emplace_back(name);
    }
    W32N_CloseControlChannel(control);
    return names;
}

// What the utility reads first: status, a survey, the statistics. wait is null when the card runs on real
// time, and then the counters are only checked for their layout.
void ExpectStatusSurveyAndStatistics(HANDLE adapter, const std::function<void(std::uint64_t)>& wait)
{
    EXPECT_EQ(QueryOid(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, 4).status, ndis::NDIS_STATUS_SUCCESS);
    const Answer connected = QueryOid(adapter, ndis::OID_GEN_MEDIA_CONNECT_STATUS, 4);
    // Fatal, because the next line reads four bytes that a refused query would not have. It leaves
    // this helper, not the calling test.
    ASSERT_EQ(connected.status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(ndis::get_le32(connected.data, 0), 0u);
    EXPECT_EQ(QueryOid(adapter, ndis::OID_PRIV_BSSID, 6).data, (Bytes{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));

    ASSERT_EQ(SetOid(adapter, ndis::OID_PRIV_BSSID_LIST_SCAN, {}), ndis::NDIS_STATUS_SUCCESS);
    // Matches the default scenario's survey time of 2000 ms, so the survey is complete when the
    // list is read.
    if (wait)
        wait(2000);
    const Answer list = QueryOid(adapter, ndis::OID_PRIV_BSSID_LIST, 3332);
    ASSERT_EQ(list.status, ndis::NDIS_STATUS_SUCCESS);
    // The list keeps its full fixed length although it holds just six networks. The count is in
    // the first word and the first network's SSID starts at offset 20.
    ASSERT_EQ(list.data.size(), 3332u);
    EXPECT_EQ(ndis::get_le32(list.data, 0), 6u);
    EXPECT_EQ(std::string(list.data.begin() + 20, list.data.begin() + 27), "HomeNet");

    if (wait)
        wait(10000);
    const Answer stats = QueryOid(adapter, ndis::OID_PRIV_STATISTICS, 104);
    ASSERT_EQ(stats.data.size(), 104u);
    EXPECT_EQ(ndis::get_le32(stats.data, 0), 104u);
    const Answer received = QueryOid(adapter, ndis::OID_PRIV_BYTES_RECEIVED, 8);
    ASSERT_EQ(received.data.size(), 8u);
    // The two waits add up to 12 s. That makes 12 * 90 = 1080 frames, and less 21 whole errors (2
    // % is 21.6) leaves 1059. The bytes are 12 * 48000 = 576000. On real time these totals cannot
    // be foretold.
    if (wait) {
        // Twelve seconds associated at 90 frames/s with 2 % errors, and 48000 bytes/s.
        EXPECT_EQ(ndis::get_le64(stats.data, 80), 1059u);
        EXPECT_EQ(ndis::get_le64(received.data, 0), 576000u);
    }

    const Answer tooShort = QueryOid(adapter, ndis::OID_PRIV_STATISTICS, 100);
    EXPECT_EQ(tooShort.status, ndis::NDIS_STATUS_INVALID_LENGTH);
}

class InProcessCardTest : public ::testing::Test {
protected:
    // Puts the simulated driver behind the W32N functions, which has to happen before a test's
    // first W32N call. If the setup fails, the fatal check keeps the test body from running, while
    // TearDown still does.
    void SetUp() override
    {
        driver::CardSetupOptions options;
        options.storePath = store.Path();
        options.clock = clock;
        const driver::CardSetup made = driver::MakeCardSetup(options);
        ASSERT_TRUE(made.ok()) << made.error().Message();
        setup = made.value();
        pcandis4::SetDaemonSocketPath(std::string());
        driver::InstallInProcess(setup.host);
    }
    // The host is withdrawn from the library before the fixture lets go of it, and the socket path
    // is reset so that the next test starts from the default.
    void TearDown() override
    {
        driver::UninstallInProcess();
        pcandis4::SetDaemonSocketPath(std::nullopt);
        setup = {};
    }

    // Declared first and therefore destroyed last, after the setup that was given its path.
    test::TempStore store;
    std::shared_ptr<driver::ManualClock> clock = std::make_shared<driver::ManualClock>();
    driver::HostedCard setup;
};

TEST_F(InProcessCardTest, TheUtilityFindsTheCardAndReadsStatusSurveyAndStatistics)
{
    EXPECT_EQ(Bindings(), (std::vector<std::u16string>{u"WRX50401", u"ETHER1"}));
    HANDLE wired = W32N_OpenAdapter(u"ETHER1");
    ASSERT_NE(wired, INVALID_HANDLE_VALUE);
    // The wired binding opens just as well. What sets it apart is the refusal of this OID, which
    // the wireless card answers with success.
    EXPECT_EQ(QueryOid(wired, ndis::OID_802_11_NETWORK_TYPE_IN_USE, 4).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    W32N_CloseAdapter(wired);

    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    // Moving the clock does not make the card act; the poll does.
    ExpectStatusSurveyAndStatistics(adapter, [this](std::uint64_t ms) {
        clock->Advance(ms);
        setup.card->Poll();
    });
    W32N_CloseAdapter(adapter);
}

TEST_F(InProcessCardTest, ATakenOutCardLeavesTheBindingListAndItsOpenAdapterFails)
{
    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    // The handle opened before the removal is still accepted by the library, but its queries now
    // report that the adapter is gone. It still has to be closed, and a new one is opened after
    // the card returns.
    setup.card->RemoveCard();
    EXPECT_EQ(Bindings(), (std::vector<std::u16string>{u"ETHER1"}));
    EXPECT_EQ(QueryOid(adapter, ndis::OID_GEN_MEDIA_CONNECT_STATUS, 4).status, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    W32N_CloseAdapter(adapter);

    setup.card->InsertCard();
    adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    EXPECT_EQ(QueryOid(adapter, ndis::OID_GEN_MEDIA_CONNECT_STATUS, 4).status, ndis::NDIS_STATUS_SUCCESS);
    W32N_CloseAdapter(adapter);
}

TEST(CardSetupTest, ABadScenarioFileGivesNoHostAndSaysWhere)
{
    test::TempFolder folder;
    const std::string path = folder.File("bad.json");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the setup reads it.
    std::ofstream(path) << R"({"bindings": [{"name": "W", "wireless": true}], "card": {"eeprom_bytes": 7}})";
    driver::CardSetupOptions options;
    options.scenarioPath = path;
    const driver::CardSetup setup = driver::MakeCardSetup(options);
    ASSERT_FALSE(setup.ok());
    const std::string error = setup.error().Message();
    // Searching backwards from position 0 can match just at the start, so this is a prefix test:
    // the message opens with the file, then the place in the JSON, then the field.
    EXPECT_EQ(error.rfind(path + ": /card/eeprom_bytes: field 'eeprom_bytes'", 0), 0u) << error;
}

class DaemonCardTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        W32N_Unload();
        pcandis4::SetDaemonSocketPath(std::nullopt);
    }

    std::string WriteScenario(const std::string& text)
    {
        const std::string path = scenarioFolder.File("scenario.json");
        std::ofstream(path) << text;
        return path;
    }

    test::TempFolder scenarioFolder;
    testing_support::DaemonProcess daemon;
};

TEST_F(DaemonCardTest, TheDaemonServesTheCardOfItsScenarioAndInstallsItsParametersInItsStore)
{
    // The daemon runs on real time: its survey is made instantaneous so that nothing waits.
    std::string scenario(driver::DefaultScenarioText());
    // The text must match the default scenario exactly. If it is not found, replace throws
    // std::out_of_range and the test fails here instead of running with the two-second survey.
    const std::string from = "\"survey_ms\": 2000";
    scenario.replace(scenario.find(from), from.size(), "\"survey_ms\": 0");
    const std::string store = scenarioFolder.File("registry.db");
    ASSERT_TRUE(daemon.Start({"--scenario", WriteScenario(scenario), "--store", store})) << daemon.Log();
    // The client is pointed at the socket once the daemon is up and before the first W32N call,
    // which then reaches that daemon.
    pcandis4::SetDaemonSocketPath(daemon.SocketPath());
    pcandis4::RegisterDriverLoader(nullptr);

    HANDLE adapter = W32N_OpenAdapter(u"WRX50401");
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    ExpectStatusSurveyAndStatistics(adapter, nullptr);
    W32N_CloseAdapter(adapter);

    // The registry is closed first so that the next read opens the daemon's store, and closed
    // again afterwards so that this store does not stay open for later tests.
    win::CloseRegistry();
    win::SetRegistryPath(store);
    const auto rate = test::TempStore::Read(driver::CardParameters::kKey, u"Rate");
    win::CloseRegistry();
    ASSERT_TRUE(rate);
    // The text "15" in UTF-16 little-endian with its terminating zero: three characters, six
    // bytes.
    EXPECT_EQ(rate->data, (Bytes{'1', 0, '5', 0, 0, 0}));
}

TEST_F(DaemonCardTest, ADaemonGivenABadScenarioEndsWithTheFilePlaceAndField)
{
    const std::string path = WriteScenario(R"({"bindings": [{"name": "W", "wireless": true}],
                                               "networks": [{"ssid": "x", "bssid": "00-00-00-00-00-01", "channel": 99}]})");
    EXPECT_FALSE(daemon.Start({"--scenario", path}));
    // Start has reported failure, and Wait then collects how the process ended. WIFEXITED tells a
    // regular exit from death by a signal, and the exit code must be an error.
    const int status = daemon.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    // Looked for anywhere in the log, since the daemon may write other text around it.
    EXPECT_NE(daemon.Log().find(path + ": /networks/0/channel: field 'channel'"), std::string::npos) << daemon.Log();
}

} // namespace
