// CProtocolBinding: API version checks, the binding list and closing, against a driver host in this
// process whose version answer and binding list a test can spoil.
#include "adapter/CProtocolBinding.h"

#include "driver/host/DriverHost.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/Prompt.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TestComboList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A protocol driver whose version call and binding list can be made to fail or to lie; every other call
// goes to a real driver host.
class SpoiledDriver final : public pcandis4::DriverEndpoint {
public:
    explicit SpoiledDriver(std::shared_ptr<driver::DriverHost> host) : m_host(std::move(host)) {}

    // Each path hands over the reply exactly once. The two spoiled calls answer at once and return
    // early, because falling through would also pass the call to the host and answer it twice.
    void Handle(const pcandis4::Call& call, pcandis4::ReplyFn done) override
    {
        if (call.op == pcandis4::Op::GetApiVersion) {
            pcandis4::Reply reply;
            // An empty version makes the call itself fail, while a set one makes it succeed with
            // that number. The two lead to different messages in Open.
            if (version)
                reply.value = *version;
            else
                reply.result = ERROR_GEN_FAILURE;
            done(std::move(reply));
            return;
        }
        if (call.op == pcandis4::Op::EnumBindings && failBindingList) {
            pcandis4::Reply reply;
            reply.result = ERROR_GEN_FAILURE;
            done(std::move(reply));
            return;
        }
        m_host->Handle(call, std::move(done));
    }

    // Starts as the host's own version, so a test that leaves it alone gets a driver that opens
    // normally.
    std::optional<std::uint32_t> version = driver::DriverHost::kApiVersion;
    bool failBindingList = false;

private:
    std::shared_ptr<driver::DriverHost> m_host;
};

// Calls travel from the binding through the W32N library to the endpoint the loader returns, which
// is the spoiled driver in front of the real host. The loader and the library's loaded driver
// outlive a single test, so the constructor and destructor have to set up and undo them in pairs.
class ProtocolBindingTest : public ::testing::Test {
protected:
    ProtocolBindingTest()
    {
        pcandis4::SetDaemonSocketPath(std::string());
        // The lambda captures this fixture, so it must not stay registered after the fixture is
        // gone. Every attempt is counted, including those that return null because no driver is to
        // be found.
        pcandis4::RegisterDriverLoader([this]() -> std::shared_ptr<pcandis4::DriverEndpoint> {
            ++loads;
            return driverLoaded ? spoiled : nullptr;
        });
    }
    ~ProtocolBindingTest() override
    {
        // The loader goes first, so that nothing can load through it again, and then the library
        // drops the driver it holds. Otherwise the next test could start with this test's driver
        // still loaded.
        pcandis4::RegisterDriverLoader(nullptr);
        W32N_Unload();
        pcandis4::SetDaemonSocketPath(std::nullopt);
    }

    // The only difference between a wireless and a wired binding here is whether the miniport has
    // an answer for the network type OID. The miniport is returned so that a test can look at what
    // it was asked.
    std::shared_ptr<test::ScriptedMiniport> Bind(const std::u16string& name, bool wireless)
    {
        auto miniport = std::make_shared<test::ScriptedMiniport>();
        if (wireless)
            miniport->AnswerWord(ndis::OID_802_11_NETWORK_TYPE_IN_USE, 1);
        host->AddBinding(name, miniport);
        return miniport;
    }

    std::shared_ptr<driver::DriverHost> host = std::make_shared<driver::DriverHost>();
    // Built from the host, so it has to be declared after it.
    std::shared_ptr<SpoiledDriver> spoiled = std::make_shared<SpoiledDriver>(host);
    bool driverLoaded = true;
    std::atomic<int> loads{0};
    win::PromptRecorder prompts;
    CProtocolBinding binding;
    test::TestComboList combo;
};

struct VersionCase {
    DWORD version;
    bool compatible;
};

class VersionCompatibility : public ::testing::TestWithParam<VersionCase> {};

// Only the second-lowest byte decides, and it must be 0x04. For 0x1234040E that byte is 0x04, so
// the upper half does not matter; for 0x050E it is 0x05, and the equal low byte does not help.
TEST_P(VersionCompatibility, OnlyBitsEightToFifteenCount)
{
    EXPECT_EQ(CProtocolBinding::IsCompatibleVersion(GetParam().version), GetParam().compatible);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionCompatibility,
                         ::testing::Values(VersionCase{0x040E, true}, VersionCase{0x0401, true},
                                           VersionCase{0x04FF, true}, VersionCase{0x1234040E, true},
                                           VersionCase{0x050E, false}, VersionCase{0x030E, false},
                                           VersionCase{0x0000, false}));

TEST_F(ProtocolBindingTest, StartsWithNothingOpen)
{
    EXPECT_EQ(binding.GetLibraryVersion(), 0u);
    EXPECT_EQ(binding.GetDriverVersion(), 0u);
    EXPECT_EQ(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(binding.GetAdapterCount(), 0);
}

TEST_F(ProtocolBindingTest, OpenAcceptsADriverDifferingOnlyInTheLowByte)
{
    spoiled->version = 0x0401;
    EXPECT_TRUE(binding.Open());
    // The driver's version is kept as it was answered, low byte included, and not reduced to the
    // part that is compared.
    EXPECT_EQ(binding.GetDriverVersion(), 0x0401u);
    EXPECT_EQ(binding.GetLibraryVersion(), W32N_API_VERSION);
    EXPECT_NE(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ProtocolBindingTest, OpenRefusesAnIncompatibleDriverAndClosesTheControlChannel)
{
    spoiled->version = 0x050E;
    EXPECT_FALSE(binding.Open());
    // The version can be asked only over an open control channel, so a refusal comes after the
    // channel was opened and Open has to close it again.
    EXPECT_EQ(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Library API version is not compatibility!!")));
}

TEST_F(ProtocolBindingTest, OpenReportsADriverThatDoesNotAnswerTheVersionCall)
{
    spoiled->version.reset();
    EXPECT_FALSE(binding.Open());
    EXPECT_EQ(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Driver can not fetch API!!")));
}

TEST_F(ProtocolBindingTest, OpenReportsAMissingDriver)
{
    // The loader now returns null, so Open fails at its first step and the version is never asked.
    driverLoaded = false;
    EXPECT_FALSE(binding.Open());
    EXPECT_EQ(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Can not open control channel!!")));
}

TEST_F(ProtocolBindingTest, ListAfterAFailedOpenShowsTheEnumerationErrorAndAddsNothing)
{
    Bind(u"WLAN1", true);
    spoiled->version = 0x050E;
    ASSERT_FALSE(binding.Open());
    // Drops the message from the failed Open, so that the check below sees only what ListAdapters
    // shows.
    prompts.texts.clear();

    // The result is 0 here and also after a successful listing, so it does not tell the two apart.
    // The message and the adapter count do.
    EXPECT_EQ(binding.ListAdapters(combo), 0);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"W32N_EnumProtocolBindings Error!!")));
    EXPECT_THAT(combo.entries, IsEmpty());
    EXPECT_EQ(combo.selected, -1);
    EXPECT_EQ(binding.GetAdapterCount(), 0);
}

TEST_F(ProtocolBindingTest, ListShowsTheEnumerationErrorOfTheDriver)
{
    Bind(u"WLAN1", true);
    ASSERT_TRUE(binding.Open());
    // Set after Open, so that the control channel is good and only the enumeration fails.
    spoiled->failBindingList = true;
    EXPECT_EQ(binding.ListAdapters(combo), 0);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"W32N_EnumProtocolBindings Error!!")));
    EXPECT_THAT(combo.entries, IsEmpty());
}

TEST_F(ProtocolBindingTest, ListKeepsOnlyBindingsThatAnswerTheWirelessQuery)
{
    auto wired = Bind(u"ETHER1", false);
    auto card = Bind(u"WLAN1", true);
    ASSERT_TRUE(binding.Open());

    // One adapter is listed, yet the result is 0: it is not a count.
    EXPECT_EQ(binding.ListAdapters(combo), 0);
    EXPECT_THAT(combo.entries, ElementsAre(u"WLAN1"));
    EXPECT_EQ(combo.selected, 0);
    EXPECT_EQ(binding.GetAdapterCount(), 1);
    EXPECT_THAT(prompts.texts, IsEmpty());
    // The wired binding was opened and asked, not merely skipped.
    const auto asked = wired->Requests(ndis::OID_802_11_NETWORK_TYPE_IN_USE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].IsQuery());
    // The probe offers a buffer of four bytes, the size of the word a wireless miniport answers
    // with.
    EXPECT_EQ(asked[0].bufferLength, 4u);
    EXPECT_EQ(card->Requests(ndis::OID_802_11_NETWORK_TYPE_IN_USE).size(), 1u);
}

TEST_F(ProtocolBindingTest, ListSelectsTheAlphabeticallyFirstOfASortedList)
{
    // Bound in the reverse of the expected order, so entry 0 is WLAN_A because the list is sorted
    // and not because it was bound first.
    Bind(u"wlan_b", true);
    Bind(u"WLAN_A", true);
    ASSERT_TRUE(binding.Open());
    binding.ListAdapters(combo);
    EXPECT_THAT(combo.entries, ElementsAre(u"WLAN_A", u"wlan_b"));
    EXPECT_EQ(combo.selected, 0);
    EXPECT_EQ(binding.GetAdapterCount(), 2);
}

TEST_F(ProtocolBindingTest, ListWithNoWirelessBindingSelectsNothing)
{
    Bind(u"ETHER1", false);
    ASSERT_TRUE(binding.Open());
    // Finding no wireless binding is not an error: no message is expected, and the selection stays
    // at -1 because there is no entry to select.
    binding.ListAdapters(combo);
    EXPECT_THAT(combo.entries, IsEmpty());
    EXPECT_EQ(combo.selected, -1);
    EXPECT_EQ(binding.GetAdapterCount(), 0);
}

TEST_F(ProtocolBindingTest, CloseTwiceOnlyRepeatsTheUnload)
{
    ASSERT_TRUE(binding.Open());
    ASSERT_EQ(loads, 1);
    EXPECT_TRUE(binding.Close());
    EXPECT_EQ(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    // A second Close still returns TRUE and shows no message, so callers need not remember whether
    // they have closed already.
    EXPECT_TRUE(binding.Close());
    EXPECT_EQ(binding.GetControlChannel(), INVALID_HANDLE_VALUE);
    EXPECT_THAT(prompts.texts, IsEmpty());
    // The driver was unloaded: opening again loads it afresh.
    ASSERT_TRUE(binding.Open());
    EXPECT_EQ(loads, 2);
}

} // namespace
