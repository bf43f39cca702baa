// Closing the main dialog: the adapter goes first, once, and then the protocol driver is closed, once,
// however often the pages ask the dialog to end while they are destroyed.
#include "platform/framework/Automation.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Transport.h"
#include "shell/CUtilityDlg.h"
#include "tests/shell/ShellFixture.h"

#include "driver/host/DriverHost.h"

namespace shelltest {
namespace {

// Filled in by the adapter's destructor and the driver token's deleter. The -1 stands for "no
// adapter deleted yet", which keeps it apart from 0, "deleted while the driver was not yet
// released".
struct Counters {
    int adaptersDeleted = 0;
    int driverLoads = 0;
    int driverReleases = 0;
    int releasesWhenAdapterDeleted = -1;
};

class CountingAdapter : public CCardAdapter {
public:
    CountingAdapter(LPCTSTR name, Counters& counters) : CCardAdapter(name), m_counters(counters) {}
    // The release count is copied at the moment of deletion; the two totals alone could not tell
    // which of the two went first.
    ~CountingAdapter() override
    {
        ++m_counters.adaptersDeleted;
        m_counters.releasesWhenAdapterDeleted = m_counters.driverReleases;
    }

private:
    Counters& m_counters;
};

class CountingUtilityDlg : public CUtilityDlg {
public:
    // The dialog and its adapters keep a reference, so the Counters must be declared before the
    // dialog and outlive it.
    explicit CountingUtilityDlg(Counters& counters) : m_counters(counters) {}

    void OnOK() override
    {
        // Each request is counted before the base class decides what to do with it, so ignored
        // requests count as well.
        ++okCalls;
        CUtilityDlg::OnOK();
    }
    int okCalls = 0;

protected:
    // The dialog creates its adapter through this virtual method, which lets the test put in an
    // adapter that reports its own deletion.
    std::unique_ptr<CCardAdapter> MakeAdapter(LPCTSTR adapterName) override
    {
        return std::make_unique<CountingAdapter>(adapterName, m_counters);
    }

private:
    Counters& m_counters;
};

// The driver as the client library loads it; the test sees each load and the release of each.
void RegisterCountingLoader(const std::shared_ptr<driver::DriverHost>& host, Counters& counters)
{
    pcandis4::SetDaemonSocketPath(std::string());
    pcandis4::RegisterDriverLoader([host, &counters]() -> std::shared_ptr<pcandis4::DriverEndpoint> {
        ++counters.driverLoads;
        // The token exists for its deleter, which runs when the last copy of the endpoint handed
        // out below is dropped; that is the release being counted.
        std::shared_ptr<int> token(new int(0), [&counters](int* p) {
            ++counters.driverReleases;
            delete p;
        });
        // The aliasing constructor points at the host but shares ownership of the token, so
        // dropping the endpoint runs the token's deleter and not the host's. The host is kept
        // alive by the captured pointer.
        return std::shared_ptr<pcandis4::DriverEndpoint>(token, host.get());
    });
}

TEST_F(ShellTest, ClosingDeletesTheAdapterOnceThenClosesTheDriverOnce)
{
    auto host = std::make_shared<driver::DriverHost>();
    host->AddBinding(u"WRX50401", WirelessMiniport());
    Counters counters;
    RegisterCountingLoader(host, counters);
    {
        CountingUtilityDlg dlg(counters);
        // DoModal does not return until the dialog ends, so the steps are carried out from the
        // loop's idle handler.
        loop.SetIdleHandler([&](int) {
            // The About page too, so that every page that ends the dialog from its destroy handler exists.
            fw::automation::SelectTab(&dlg, 4);
            return fw::automation::CloseWindow(&dlg);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The handler refers to dlg, so it is removed before dlg goes out of scope.
        loop.SetIdleHandler(nullptr);
        EXPECT_EQ(dlg.GetSheet().GetSafeHwnd(), nullptr);
        // The dialog object still exists here, so the sheet and the adapter went with the window
        // and not with the destructor.
        EXPECT_EQ(dlg.GetAdapter(), nullptr);
    }
    EXPECT_EQ(counters.adaptersDeleted, 1);
    // Zero releases at the adapter's deletion, together with one release in the end, proves the
    // order: adapter first, driver second.
    EXPECT_EQ(counters.releasesWhenAdapterDeleted, 0);
    EXPECT_EQ(counters.driverLoads, 1);
    EXPECT_EQ(counters.driverReleases, 1);
    // The registered loader holds a reference to the local counters, so it must not stay
    // registered after the test.
    pcandis4::RegisterDriverLoader(nullptr);
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

TEST_F(ShellTest, PagesAskingToEndWhileDestroyedChangeNothing)
{
    auto host = std::make_shared<driver::DriverHost>();
    host->AddBinding(u"WRX50401", WirelessMiniport());
    Counters counters;
    RegisterCountingLoader(host, counters);
    CountingUtilityDlg dlg(counters);
    ASSERT_TRUE(dlg.Create(CUtilityDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    // Page windows are made lazily; without this step the About page would have no window and no
    // destroy handler to run.
    ASSERT_TRUE(fw::automation::SelectTab(&dlg, 4));
    ASSERT_FALSE(dlg.IsEnding());
    ASSERT_EQ(dlg.okCalls, 0);

    dlg.DestroyWindow();
    EXPECT_GE(dlg.okCalls, 3) << "the Status, Statistics and About pages end the dialog as they go";
    // OnOK was called during the destruction, yet the dialog does not count as ending: such late
    // requests are dropped.
    EXPECT_FALSE(dlg.IsEnding());
    EXPECT_EQ(counters.adaptersDeleted, 1);
    EXPECT_EQ(counters.driverReleases, 1);
    pcandis4::RegisterDriverLoader(nullptr);
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

} // namespace
} // namespace shelltest
