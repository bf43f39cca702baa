// The About page of the running utility: the driver version from the store the card's installer left,
// from the driver when the store has none, and as stored when it is not four numbers.
#include "tests/support/WlanutilRun.h"

#include "adapter/CWlanAdapter.h"
#include "platform/win/Registry.h"
#include "resources/AboutTemplate129Ids.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace test {
namespace {

using ::testing::IsEmpty;
using namespace resources::about_template129;

struct AboutCase {
    const char* name;
    bool seeded;                          // the parameter key exists before the card starts
    std::optional<std::u16string> stored; // "DriverVersion" in it
    const char* shown;
};

class AboutEndToEndTest : public ::testing::TestWithParam<AboutCase> {
protected:
    TempFolder folder;
    TempStore store;
};

// The built-in card is driver version 1.2.3.45. It writes its parameters, "DriverVersion" among them,
// only into a store that has none yet.
TEST_P(AboutEndToEndTest, ShowsTheVersionsOnTheFifthTab)
{
    const AboutCase& c = GetParam();
    if (c.seeded) {
        ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"Ssid", u"HomeNet"));
        if (c.stored) {
            ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"DriverVersion", *c.stored));
        }
    }
    win::CloseRegistry();
    const ProgramRun run = RunWlanutil(WLANUTIL_PROGRAM, folder.Path(), {"tab 4\ndump\n", store.Path(), "", {}});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    const nlohmann::json& dump = run.dumps[0];
    SCOPED_TRACE(dump.dump());
    EXPECT_EQ(dump["windows"][0]["active_page"], "About");
    auto controls = ControlsById(dump);
    EXPECT_EQ(controls[IDC_DRIVER_VERSION]["text"], c.shown);
    EXPECT_EQ(controls[IDC_UTILITY_VERSION]["text"], "1.05.00.2005\n");
    EXPECT_EQ(controls[IDC_VENDOR]["visible"], true);
    EXPECT_FALSE(controls[IDC_VENDOR]["text"].get<std::string>().empty());
    EXPECT_EQ(controls[IDC_WEB_LINK]["visible"], false);
    EXPECT_EQ(controls[IDC_MAIL_LINK]["visible"], false);
    EXPECT_THAT(dump["message_boxes"], IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stores, AboutEndToEndTest,
                         ::testing::Values(AboutCase{"WrittenByTheCard", false, std::nullopt, "1.02.03.0045"},
                                           AboutCase{"MissingAskTheDriver", true, std::nullopt, "1.2"},
                                           AboutCase{"NotFourNumbers", true, u"5.1", "5.1"},
                                           AboutCase{"StoredFourNumbers", true, u"2.0.7.812", "2.00.07.0812"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace test
