// The client library's operations, run once with the driver in this process and once through the
// daemon's server loop on a real socket.
#include "RecordingMiniport.h"
#include "tests/support/BindingNames.h"
#include "tests/support/ThreadDaemon.h"

#include "driver/host/DriverHost.h"
#include "driver/host/InProcess.h"
#include "driver/host/StandInMiniport.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/DeviceNotify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::ThreadDaemon;
using test::Utf16List;
using testing_support::RecordingMiniport;

constexpr DWORD kPrivateOid = 0xFFA0C001;
constexpr DWORD kKeptOid = 0xFFA0C002;

enum class Mode { InProcess, Daemon };

void PrintTo(Mode mode, std::ostream* os)
{
    *os << (mode == Mode::InProcess ? "in process" : "through the daemon");
}

// A request record that goes back to the library however the test ends.
struct Record {
    W32N_REQUEST* r = W32N_AllocateRequest();
    ~Record() { W32N_FreeRequest(r); }
    void Fill(DWORD type, DWORD oid, void* buffer, DWORD length)
    {
        r->RequestType = type;
        r->Oid = oid;
        r->Buffer = buffer;
        r->BufferLength = length;
    }
};

class W32NTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        card->Answer(ndis::OID_802_11_NETWORK_TYPE_IN_USE, {1, 0, 0, 0});
        card->Keep(kKeptOid);
        host->AddBinding(u"WLAN1", card);
        host->AddBinding(u"ETHER1", std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wired));
        W32N_SetWaitBound(0);
        if (GetParam() == Mode::InProcess) {
            pcandis4::SetDaemonSocketPath("");
            driver::InstallInProcess(host);
        } else {
            daemon = std::make_unique<ThreadDaemon>(host);
            ASSERT_TRUE(daemon->Listening());
            pcandis4::SetDaemonSocketPath(daemon->Path());
            pcandis4::RegisterDriverLoader(nullptr); // a fall-back to this process would hide a failure
        }
        control = W32N_OpenControlChannel();
        ASSERT_NE(control, INVALID_HANDLE_VALUE);
    }

    void TearDown() override
    {
        W32N_CloseControlChannel(control);
        driver::UninstallInProcess();
        daemon.reset();
        pcandis4::SetDaemonSocketPath(std::nullopt);
        W32N_SetWaitBound(0);
    }

    HANDLE OpenCard()
    {
        HANDLE adapter = W32N_OpenAdapter(u"WLAN1");
        EXPECT_NE(adapter, INVALID_HANDLE_VALUE);
        return adapter;
    }

    std::shared_ptr<RecordingMiniport> card = std::make_shared<RecordingMiniport>();
    std::shared_ptr<driver::DriverHost> host = std::make_shared<driver::DriverHost>();
    std::unique_ptr<ThreadDaemon> daemon;
    HANDLE control = INVALID_HANDLE_VALUE;
};

TEST_P(W32NTest, LibraryAndDriverReportTheSameApiVersion)
{
    EXPECT_EQ(W32N_GetLibraryApiVersion(), 0x040Eu);
    DWORD version = 0;
    EXPECT_EQ(W32N_GetDriverApiVersion(control, &version), 0u);
    EXPECT_EQ(version, 0x040Eu);
    if (daemon) {
        EXPECT_EQ(daemon->ClientCount(), 1u) << "the call should have gone through the daemon's socket";
    }
}

TEST_P(W32NTest, ListsTheBindingsAsUtf16NamesEndedByAnEmptyName)
{
    std::uint8_t buffer[128];
    std::memset(buffer, 0xCC, sizeof buffer);
    DWORD returned = 0;

    ASSERT_EQ(W32N_EnumProtocolBindings(control, buffer, sizeof buffer, &returned), 0u);

    const auto expected = Utf16List({u"WLAN1", u"ETHER1"});
    ASSERT_EQ(returned, expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + returned), expected);
    EXPECT_EQ(buffer[returned], 0xCC) << "nothing is written past the list";
}

TEST_P(W32NTest, ABindingBufferTooSmallForTheListIsMoreDataWithTheSizeNeeded)
{
    const DWORD needed = static_cast<DWORD>(Utf16List({u"WLAN1", u"ETHER1"}).size());
    for (DWORD size : {DWORD{8}, needed - 1}) {
        std::vector<std::uint8_t> buffer(size, 0xCC);
        DWORD returned = 0;
        EXPECT_EQ(W32N_EnumProtocolBindings(control, buffer.data(), size, &returned),
                  static_cast<DWORD>(ERROR_MORE_DATA));
        EXPECT_EQ(returned, needed);
        EXPECT_EQ(buffer, std::vector<std::uint8_t>(size, 0xCC)) << "a partial list is never handed out";
    }
}

TEST_P(W32NTest, OpensAKnownBindingAndReportsAnUnknownOneAsFileNotFound)
{
    HANDLE adapter = OpenCard();
    W32N_CloseAdapter(adapter);

    EXPECT_EQ(W32N_OpenAdapter(u"WLAN9"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(W32N_GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

struct LengthCase {
    const char* name;
    driver::MiniportReply reply;
    DWORD bufferLength;
    DWORD status;
    DWORD length;
};

TEST_P(W32NTest, ASynchronousQueryGivesTheLengthItsStatusCallsFor)
{
    const LengthCase cases[] = {
        {"success: the bytes written",
         {ndis::NDIS_STATUS_SUCCESS, {1, 2, 3, 4}, 4, 0},
         8,
         ndis::NDIS_STATUS_SUCCESS,
         4},
        {"invalid length: the bytes needed",
         {ndis::NDIS_STATUS_INVALID_LENGTH, {}, 0, 104},
         8,
         ndis::NDIS_STATUS_INVALID_LENGTH,
         104},
        {"buffer too short: the bytes needed",
         {ndis::NDIS_STATUS_BUFFER_TOO_SHORT, {}, 0, 16},
         8,
         ndis::NDIS_STATUS_BUFFER_TOO_SHORT,
         16},
        {"any other status: 0", {ndis::NDIS_STATUS_NOT_SUPPORTED, {}, 0, 12}, 8, ndis::NDIS_STATUS_NOT_SUPPORTED, 0},
        {"a claim beyond the buffer: the buffer",
         {ndis::NDIS_STATUS_SUCCESS, std::vector<std::uint8_t>(16, 9), 16, 0},
         8,
         ndis::NDIS_STATUS_SUCCESS,
         8},
    };
    HANDLE adapter = OpenCard();
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        card->Reply(kPrivateOid, c.reply);
        std::vector<std::uint8_t> buffer(c.bufferLength + 4, 0xEE);
        DWORD length = c.bufferLength;
        DWORD status = 0xDEAD;

        ASSERT_EQ(W32N_QueryOidSync(adapter, kPrivateOid, buffer.data(), &length, &status), 0u);

        EXPECT_EQ(status, c.status);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(buffer[c.bufferLength], 0xEE) << "nothing is written past the buffer";
    }
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, ARequestRecordComesZeroFilled)
{
    Record rec;
    ASSERT_NE(rec.r, nullptr);
    EXPECT_EQ(rec.r->NdisStatus, 0u);
    EXPECT_EQ(rec.r->RequestType, 0u);
    EXPECT_EQ(rec.r->Oid, 0u);
    EXPECT_EQ(rec.r->BufferLength, 0u);
    EXPECT_EQ(rec.r->Buffer, nullptr);
    EXPECT_EQ(rec.r->BytesDone, 0u);
    EXPECT_EQ(rec.r->BytesNeeded, 0u);
}

TEST_P(W32NTest, ARequestCompletedAtOnceFillsTheRecordAndTheBuffer)
{
    HANDLE adapter = OpenCard();
    Record rec;
    std::uint8_t buffer[4] = {};
    rec.Fill(ndis::NDIS_REQUEST_QUERY, ndis::OID_802_11_NETWORK_TYPE_IN_USE, buffer, sizeof buffer);

    EXPECT_EQ(W32N_SubmitRequest(adapter, rec.r), 0u);

    EXPECT_EQ(rec.r->NdisStatus, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(rec.r->BytesDone, 4u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(W32N_WaitForRequest(rec.r, INFINITE), 0u) << "waiting for a completed request is harmless";
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, APendingRequestIsCompletedByItsWait)
{
    HANDLE adapter = OpenCard();
    Record rec;
    std::uint8_t buffer[4] = {};
    rec.Fill(ndis::NDIS_REQUEST_QUERY, kKeptOid, buffer, sizeof buffer);

    ASSERT_EQ(W32N_SubmitRequest(adapter, rec.r), W32N_PENDING);
    ASSERT_EQ(card->KeptCount(), 1u);
    ASSERT_TRUE(card->CompleteKept({ndis::NDIS_STATUS_SUCCESS, {5, 6, 7, 8}, 4, 0}));

    EXPECT_EQ(W32N_WaitForRequest(rec.r, INFINITE), 0u);
    EXPECT_EQ(rec.r->NdisStatus, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(rec.r->BytesDone, 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4), (std::vector<std::uint8_t>{5, 6, 7, 8}));
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, ACompletionAfterTheWaitGaveUpWritesNothingOfTheCallers)
{
    HANDLE adapter = OpenCard();
    std::vector<std::uint8_t> buffer(4, 0xEE);
    {
        Record rec;
        rec.Fill(ndis::NDIS_REQUEST_QUERY, kKeptOid, buffer.data(), 4);
        ASSERT_EQ(W32N_SubmitRequest(adapter, rec.r), W32N_PENDING);
        EXPECT_EQ(W32N_WaitForRequest(rec.r, 0), static_cast<DWORD>(ERROR_TIMEOUT));
    }
    ASSERT_TRUE(card->CompleteKept({ndis::NDIS_STATUS_SUCCESS, {1, 2, 3, 4}, 4, 0}));

    // The next request on the same channel gets its own answer, not the late one.
    std::uint8_t type[4] = {};
    DWORD length = 4;
    DWORD status = 0;
    ASSERT_EQ(W32N_QueryOidSync(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, type, &length, &status), 0u);
    EXPECT_EQ(status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(type[0], 1);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(4, 0xEE));
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, AnInfiniteWaitEndsAtTheConfiguredBound)
{
    HANDLE adapter = OpenCard();
    Record rec;
    std::uint8_t buffer[4] = {};
    rec.Fill(ndis::NDIS_REQUEST_QUERY, kKeptOid, buffer, sizeof buffer);
    ASSERT_EQ(W32N_SubmitRequest(adapter, rec.r), W32N_PENDING);
    W32N_SetWaitBound(1);

    EXPECT_EQ(W32N_WaitForRequest(rec.r, INFINITE), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(card->KeptCount(), 1u) << "the request really was never completed";
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, ASetWithANullBufferAndLengthZeroIsCarried)
{
    HANDLE adapter = OpenCard();
    card->Reply(ndis::OID_PRIV_DISASSOCIATE, {ndis::NDIS_STATUS_SUCCESS, {}, 0, 0});
    Record rec;
    rec.Fill(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_DISASSOCIATE, nullptr, 0);

    EXPECT_EQ(W32N_SubmitRequest(adapter, rec.r), 0u);

    EXPECT_EQ(rec.r->NdisStatus, ndis::NDIS_STATUS_SUCCESS);
    const auto seen = card->Requests().back();
    EXPECT_EQ(seen.type, ndis::NDIS_REQUEST_SET);
    EXPECT_EQ(seen.oid, ndis::OID_PRIV_DISASSOCIATE);
    EXPECT_EQ(seen.bufferLength, 0u);
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, ASetCarriesTheCallersBytesAndLeavesTheBufferAlone)
{
    HANDLE adapter = OpenCard();
    card->Reply(kPrivateOid, {ndis::NDIS_STATUS_SUCCESS, {0xFF, 0xFF}, 2, 0});
    std::uint8_t bytes[2] = {0x12, 0x34};
    Record rec;
    rec.Fill(ndis::NDIS_REQUEST_SET, kPrivateOid, bytes, sizeof bytes);

    EXPECT_EQ(W32N_SubmitRequest(adapter, rec.r), 0u);

    EXPECT_EQ(rec.r->BytesDone, 2u);
    EXPECT_EQ(card->Requests().back().data, (std::vector<std::uint8_t>{0x12, 0x34}));
    EXPECT_EQ(bytes[0], 0x12) << "a set's buffer is the caller's input";
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, BadHandlesAreRefusedAndNeverFollowed)
{
    HANDLE closed = OpenCard();
    W32N_CloseAdapter(closed);
    const HANDLE bad[] = {closed, INVALID_HANDLE_VALUE, nullptr, reinterpret_cast<HANDLE>(std::uintptr_t{0x1234}),
                          control};
    for (HANDLE h : bad) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(h));
        Record rec;
        std::uint8_t buffer[4] = {};
        rec.Fill(ndis::NDIS_REQUEST_QUERY, kPrivateOid, buffer, sizeof buffer);
        EXPECT_EQ(W32N_SubmitRequest(h, rec.r), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        DWORD length = 4;
        DWORD status = 0;
        EXPECT_EQ(W32N_QueryOidSync(h, kPrivateOid, buffer, &length, &status),
                  static_cast<DWORD>(ERROR_INVALID_HANDLE));
        W32N_CloseAdapter(h); // ignored
        if (h != control) {
            DWORD version = 0;
            EXPECT_EQ(W32N_GetDriverApiVersion(h, &version), static_cast<DWORD>(ERROR_INVALID_HANDLE));
            EXPECT_EQ(W32N_EnumProtocolBindings(h, buffer, sizeof buffer, &length),
                      static_cast<DWORD>(ERROR_INVALID_HANDLE));
        }
    }
    DWORD version = 0;
    EXPECT_EQ(W32N_GetDriverApiVersion(control, &version), 0u) << "the control channel survives the abuse";
}

TEST_P(W32NTest, BadRecordsAreRefusedAndABusyOneIsNotSubmittedTwice)
{
    HANDLE adapter = OpenCard();
    W32N_REQUEST stranger{};
    EXPECT_EQ(W32N_SubmitRequest(adapter, &stranger), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(W32N_WaitForRequest(&stranger, 0), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    W32N_FreeRequest(&stranger); // not the library's: left alone
    W32N_FreeRequest(nullptr);

    Record rec;
    std::uint8_t buffer[4] = {};
    rec.Fill(ndis::NDIS_REQUEST_QUERY, kKeptOid, buffer, sizeof buffer);
    ASSERT_EQ(W32N_SubmitRequest(adapter, rec.r), W32N_PENDING);
    EXPECT_EQ(W32N_SubmitRequest(adapter, rec.r), W32N_ERROR_BUSY);
    EXPECT_EQ(card->KeptCount(), 1u);

    Record nullWithLength;
    nullWithLength.Fill(ndis::NDIS_REQUEST_QUERY, kPrivateOid, nullptr, 4);
    EXPECT_EQ(W32N_SubmitRequest(adapter, nullWithLength.r), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    W32N_CloseAdapter(adapter);
}

TEST_P(W32NTest, TakingTheCardOutFailsItsRequestsWithAdapterRemoved)
{
    HANDLE adapter = OpenCard();
    Record rec;
    std::uint8_t buffer[4] = {};
    rec.Fill(ndis::NDIS_REQUEST_QUERY, kKeptOid, buffer, sizeof buffer);
    ASSERT_EQ(W32N_SubmitRequest(adapter, rec.r), W32N_PENDING);

    ASSERT_TRUE(host->RemoveBinding(u"WLAN1"));

    EXPECT_EQ(W32N_WaitForRequest(rec.r, INFINITE), 0u);
    EXPECT_EQ(rec.r->NdisStatus, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    DWORD length = 4;
    DWORD status = 0;
    ASSERT_EQ(W32N_QueryOidSync(adapter, ndis::OID_802_11_NETWORK_TYPE_IN_USE, buffer, &length, &status), 0u);
    EXPECT_EQ(status, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(W32N_OpenAdapter(u"WLAN1"), INVALID_HANDLE_VALUE);
    W32N_CloseAdapter(adapter);
}

INSTANTIATE_TEST_SUITE_P(Transports, W32NTest, ::testing::Values(Mode::InProcess, Mode::Daemon), [](const auto& param) {
    return std::string(param.param == Mode::InProcess ? "InProcess" : "Daemon");
});

class DriverChoiceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        driver::UninstallInProcess();
        pcandis4::SetDaemonSocketPath(std::nullopt);
    }
};

TEST_F(DriverChoiceTest, WithNeitherADaemonNorALoaderThereIsNoControlChannel)
{
    test::TempFolder folder;
    pcandis4::SetDaemonSocketPath(folder.File("none.sock"));
    driver::UninstallInProcess();

    EXPECT_EQ(W32N_OpenControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(W32N_OpenAdapter(u"WLAN1"), INVALID_HANDLE_VALUE);
}

TEST_F(DriverChoiceTest, ADaemonOnTheConfiguredSocketIsPreferredToLoadingTheDriver)
{
    auto served = std::make_shared<driver::DriverHost>();
    served->AddBinding(u"SERVED1", std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wired));
    ThreadDaemon daemon(served);
    ASSERT_TRUE(daemon.Listening());
    auto local = std::make_shared<driver::DriverHost>();
    local->AddBinding(u"LOCAL1", std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wired));
    driver::InstallInProcess(local);

    for (const auto& [path, expected] :
         {std::pair{daemon.Path(), u"SERVED1"}, std::pair{daemon.Path() + ".gone", u"LOCAL1"}}) {
        SCOPED_TRACE(path);
        pcandis4::SetDaemonSocketPath(path);
        W32N_Unload();
        HANDLE control = W32N_OpenControlChannel();
        ASSERT_NE(control, INVALID_HANDLE_VALUE);
        std::uint8_t buffer[64] = {};
        DWORD returned = 0;
        ASSERT_EQ(W32N_EnumProtocolBindings(control, buffer, sizeof buffer, &returned), 0u);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + returned), Utf16List({expected}));
        W32N_CloseControlChannel(control);
    }
}

TEST_F(DriverChoiceTest, APortDeviceChangeInTheDaemonReachesItsClientsWithTheirNextAnswers)
{
    auto served = std::make_shared<driver::DriverHost>();
    served->AddBinding(u"ETHER1", std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wired));
    ThreadDaemon daemon(served);
    ASSERT_TRUE(daemon.Listening());
    pcandis4::SetDaemonSocketPath(daemon.Path());
    W32N_Unload();
    std::vector<std::pair<std::uint32_t, std::u16string>> heard;
    pcandis4::SetDeviceChangeHandler(
        [&heard](std::uint32_t event, const std::u16string& device) { heard.emplace_back(event, device); });
    HANDLE control = W32N_OpenControlChannel();
    ASSERT_NE(control, INVALID_HANDLE_VALUE);

    // As the card's removal and insertion broadcast them in the daemon; a device that is not a port is not
    // passed on.
    win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, CString(u"WLN1:"));
    win::BroadcastDeviceChange(DBT_DEVICEARRIVAL, 5);
    win::BroadcastPortDeviceChange(DBT_DEVICEARRIVAL, CString(u"WLN1:"));
    // The notices are queued before the next call is sent, so they come ahead of the second answer at the
    // latest.
    DWORD version = 0;
    for (int call = 0; call < 2; ++call)
        ASSERT_EQ(W32N_GetDriverApiVersion(control, &version), 0u);
    const std::vector<std::pair<std::uint32_t, std::u16string>> expected = {{DBT_DEVICEREMOVECOMPLETE, u"WLN1:"},
                                                                            {DBT_DEVICEARRIVAL, u"WLN1:"}};
    EXPECT_EQ(heard, expected);

    W32N_CloseControlChannel(control);
    pcandis4::SetDeviceChangeHandler(nullptr);
    W32N_Unload();
}

} // namespace
