// The dialog templates as the program registers them: each under the identifier its header gives, no
// identifier twice among one template's controls, and every picture on a bitmap that is there.
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Resources.h"
#include "resources/AboutTemplate129Ids.h"
#include "resources/BbcrTemplate131Ids.h"
#include "resources/ConfigurationTemplate141Ids.h"
#include "resources/EepromTemplate133Ids.h"
#include "resources/McrTemplate132Ids.h"
#include "resources/ProgressTemplate139Ids.h"
#include "resources/RadioTemplate142Ids.h"
#include "resources/Resources.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "resources/StatisticsTemplate134Ids.h"
#include "resources/StatusTemplate130Ids.h"
#include "resources/UtilityTemplate102Ids.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// One template to check: the identifier it must be registered under and the caption it must carry.
struct TemplateCase {
    UINT id;
    const char16_t* caption;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TemplateCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const TemplateCase& tested, std::ostream* os)
{
    *os << "template " << tested.id;
}

class TemplateIdsTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    // The fixture is built anew for each test and parameter, so RegisterAll runs many times in one
    // process and has to bear being repeated.
    TemplateIdsTest() { resources::RegisterAll(); }

    const fw::DialogTemplate& Template() const
    {
        const fw::DialogTemplate* found = fw::FindDialogTemplate(GetParam().id);
        // An ASSERT macro can't be used in a function that returns a value, so a missing template
        // is recorded as a failure and the empty one below is returned instead of dereferencing
        // null.
        EXPECT_NE(found, nullptr) << GetParam().id;
        // Static, because the function returns a reference that must outlive the call.
        static const fw::DialogTemplate none;
        return found ? *found : none;
    }
};

TEST_P(TemplateIdsTest, TheTemplateIsRegisteredUnderItsIdentifier)
{
    EXPECT_EQ(Template().id, GetParam().id);
    // Both captions go through CString to UTF-8, so a mismatch is printed as readable text.
    EXPECT_EQ(Template().caption.ToUtf8(), CString(GetParam().caption).ToUtf8());
}

// The framework finds a control by the first match, so a second control of the same identifier would be
// unreachable.
TEST_P(TemplateIdsTest, NoTwoControlsShareAnIdentifier)
{
    // insert reports false in second when the identifier is already in the set. IDC_STATIC is
    // exempt because labels share it and nobody looks them up by it.
    std::set<int> seen;
    for (const fw::DlgControl& control : Template().controls) {
        if (control.id != IDC_STATIC) {
            EXPECT_TRUE(seen.insert(control.id).second) << "identifier " << control.id << " twice";
        }
    }
}

TEST_P(TemplateIdsTest, EveryPictureShowsARegisteredBitmap)
{
    for (const fw::DlgControl& control : Template().controls) {
        // Other kinds of control are passed over, so a template without pictures passes this test
        // with nothing checked.
        if (control.kind == fw::ControlKind::Picture) {
            EXPECT_NE(fw::FindBitmap(control.bitmapId), nullptr) << "bitmap " << control.bitmapId;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateIdsTest,
    ::testing::Values(TemplateCase{resources::utility_template102::IDD_UTILITY_DIALOG, u"SD WLAN Utility"},
                      TemplateCase{resources::about_template129::IDD_ABOUT, u"About"},
                      TemplateCase{resources::status_template130::IDD_STATUS, u"Status"},
                      TemplateCase{resources::bbcr_template131::IDD_BBCR, u"BBCR"},
                      TemplateCase{resources::mcr_template132::IDD_MCR, u"MCR"},
                      TemplateCase{resources::eeprom_template133::IDD_EEPROM, u"EEPROM"},
                      TemplateCase{resources::statistics_template134::IDD_STATISTICS, u"Statistics"},
                      TemplateCase{resources::site_survey_template135::IDD_SITE_SURVEY, u"Site Survey"},
                      TemplateCase{resources::progress_template139::IDD_PROGRESS_MSG, u"Processing ..."},
                      TemplateCase{resources::configuration_template141::IDD_CONFIGURATION, u"Configuration"},
                      TemplateCase{resources::radio_template142::IDD_RADIO, u"Radio"}),
    [](const ::testing::TestParamInfo<TemplateCase>& tested) { return std::to_string(tested.param.id); });

} // namespace
