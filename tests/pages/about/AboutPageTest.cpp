/*
 * Opens the About page inside a property sheet on a scripted card and a temporary settings store,
 * then reads its controls back through the automation layer. Each test prepares the store and the
 * card first and calls Open() last, because the driver version is settled while the page is being
 * created. A stored version wins and the driver is asked only when none is stored; without an
 * adapter neither source is used. The recorded card requests and prompts show which path was
 * taken.
 */
#include "pages/CAbout.h"

#include "platform/framework/Automation.h"
#include "platform/framework/Image.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/Resources.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "resources/AboutTemplate129Ids.h"
#include "resources/Bitmap136Ids.h"
#include "resources/Resources.h"
#include "tests/support/AdapterTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace resources::about_template129;

class AboutPageTest : public AdapterTest {
protected:
    AboutPageTest() { resources::RegisterAll(); }
    // The window goes while the page and the loop still exist; the members are destroyed only
    // after this body, in reverse order of declaration.
    ~AboutPageTest() override { sheet.DestroyWindow(); }

    // The page needs its adapter before the sheet creates it. A failed ASSERT_TRUE here returns
    // from Open() only, and the calling test runs on.
    void Open(bool withAdapter = true)
    {
        page.Attach(withAdapter ? adapter.get() : nullptr, nullptr);
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
    }
    CString Text(int id) { return fw::automation::Control(&page, id).text; }

    fw::VirtualLoop loop;
    CAbout page;
    CPropertySheet sheet;
};

// `stored` and `driver` are independent, so a row can offer both sources and show which one is
// used. `driverQueries` tells a stored version from a driver answer that happens to look the same.
struct VersionCase {
    const char* name;
    std::optional<std::u16string> stored; // the "DriverVersion" value; none: missing
    std::optional<std::uint32_t> driver;  // the driver's vendor version word; none: the query fails
    const char16_t* shown;
    std::size_t driverQueries;
    bool failureShown;
};

class AboutVersionTest : public AboutPageTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AboutVersionTest, ShowsTheDriverVersionFromTheStoreOrElseFromTheDriver)
{
    const VersionCase& c = GetParam();
    if (c.stored) {
        ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"DriverVersion", *c.stored));
    }
    // The card gets its answer in the stored rows too; a needless query would succeed there and be
    // noticed only through the request count.
    if (c.driver)
        card->AnswerWord(ndis::OID_GEN_VENDOR_DRIVER_VERSION, *c.driver);
    else
        card->AnswerStatus(ndis::OID_GEN_VENDOR_DRIVER_VERSION, ndis::NDIS_STATUS_FAILURE);
    Open();
    EXPECT_EQ(Text(IDC_DRIVER_VERSION), CString(c.shown));
    EXPECT_EQ(page.GetDriverVersionText(), CString(c.shown));
    EXPECT_EQ(card->Requests(ndis::OID_GEN_VENDOR_DRIVER_VERSION).size(), c.driverQueries);
    if (c.failureShown)
        EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Failed to read driver version")));
    else
        EXPECT_THAT(prompts.texts, IsEmpty());
    EXPECT_EQ(Text(IDC_UTILITY_VERSION), CString(u"1.05.00.2005\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AboutVersionTest,
    ::testing::Values(VersionCase{"StoredFourNumbers", u"1.2.3.45", 0x00030014, u"1.02.03.0045", 0, false},
                      VersionCase{"StoredWideNumbers", u"10.20.300.12345", 0x00030014, u"10.20.300.12345", 0, false},
                      VersionCase{"StoredNotFourNumbers", u"2.1 beta", 0x00030014, u"2.1 beta", 0, false},
                      VersionCase{"StoredEmpty", u"", 0x00030014, u"", 0, false},
                      VersionCase{"MissingFromTheDriver", std::nullopt, 0x00020001, u"2.1", 1, false},
                      VersionCase{"MissingDriverMinorTwenty", std::nullopt, 0x00030014, u"3.20", 1, false},
                      VersionCase{"MissingAndTheDriverFails", std::nullopt, std::nullopt, u"", 1, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AboutPageTest, WithoutAnAdapterTheDriverVersionIsNotAvailable)
{
    // A version is stored on purpose: "N/A" then shows that the store is not read either when the
    // adapter is missing.
    ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"DriverVersion", u"1.2.3.4"));
    Open(false);
    EXPECT_EQ(Text(IDC_DRIVER_VERSION), CString(u"N/A"));
    EXPECT_EQ(Text(IDC_UTILITY_VERSION), CString(u"1.05.00.2005\n"));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(AboutPageTest, ShowsTheVendorLineAndThePictureButNoLinks)
{
    Open();
    EXPECT_FALSE(Text(IDC_VENDOR).IsEmpty());
    EXPECT_TRUE(fw::automation::Control(&page, IDC_VENDOR).visible);
    for (int link : {IDC_WEB_LINK, IDC_MAIL_LINK}) {
        EXPECT_FALSE(fw::automation::Control(&page, link).visible);
        // Click returns false for a control that cannot be used, so a hidden link cannot be
        // followed by automation.
        EXPECT_FALSE(fw::automation::Click(&page, link));
    }
    int pictures = 0;
    int visibleGroups = 0;
    // Only visible controls count, so the page may hold hidden pictures or group boxes without
    // failing here.
    for (const fw::automation::ControlState& control : fw::automation::Controls(&page)) {
        pictures += control.kind == CString(u"picture") && control.visible ? 1 : 0;
        visibleGroups += control.kind == CString(u"groupbox") && control.visible ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(visibleGroups, 1);
    const fw::Image* picture = fw::FindBitmap(resources::IDB_ABOUT_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 176);
    EXPECT_EQ(picture->height, 62);
}

} // namespace
} // namespace test
