// Every kind of input file the programs read, cut short (at every length up to 4 KiB, or a sample of the
// lengths where reading is slow) and with bytes flipped at random (fixed seeds), read as its program reads
// it: each is read or refused with a message that names the file, never a crash, and a refusal leaves the
// file and its folder exactly as they were. The bad-files campaign of wlan-reliability is the long form.
#include "platform/win/Registry.h"
#include "tools/reliability/FileKinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using reliability::BadFilePlan;

struct Case {
    std::string kind;
    BadFilePlan plan;
    bool refusesSome = true; // EEPROM words are taken up to the first bad token, never refused for their content
};

BadFilePlan Plan(unsigned seed, unsigned long flipRuns = 200)
{
    BadFilePlan plan;
    plan.seed = seed;
    plan.flipRuns = flipRuns;
    return plan;
}

// The longer texts (the scenario, the form description) parse in milliseconds under the sanitizers: every
// cut through their first 256 bytes, then every third length, and fewer flips.
BadFilePlan LongTextPlan(unsigned seed)
{
    BadFilePlan plan = Plan(seed, 100);
    plan.everyCut = 256;
    plan.stride = 3;
    return plan;
}

// A store opens in milliseconds, not microseconds: it is cut at every length through its 100-byte header
// and a little past it, then at a stride that lands everywhere in a page.
BadFilePlan StorePlan()
{
    BadFilePlan plan = Plan(13, 30);
    plan.everyCut = 128;
    plan.stride = 97;
    plan.mostCut = std::size_t(1) << 20;
    return plan;
}

class BadFilesTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/wlan-bad-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::create_directories(m_folder / "scratch");
        fs::create_directories(m_folder / "files");
    }
    void TearDown() override
    {
        win::CloseRegistry();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path m_folder;
};

TEST_P(BadFilesTest, EachCutOrFlipIsReadOrRefusedNamingTheFileAndLeavingItsFolderAsItWas)
{
    const Case& c = GetParam();
    for (const reliability::FileKind& kind : reliability::InputFileKinds(m_folder / "scratch")) {
        if (kind.name != c.kind)
            continue;
        ASSERT_FALSE(kind.sound.empty());
        const reliability::BadFileCounts counts = reliability::TryBadFiles(kind, m_folder / "files", c.plan,
                                                                           [](const std::string& what) {
                                                                               ADD_FAILURE() << what;
                                                                           });
        // The figures of the run, for the gtest report.
        RecordProperty("tried", static_cast<int>(counts.tried));
        RecordProperty("refused", static_cast<int>(counts.refused));
        EXPECT_EQ(counts.tried, counts.refused + counts.read);
        EXPECT_GT(counts.tried, c.plan.flipRuns);
        if (c.refusesSome)
            EXPECT_GT(counts.refused, 0u);
        else
            EXPECT_EQ(counts.refused, 0u);
        return;
    }
    FAIL() << "no input file kind " << c.kind;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadFilesTest,
                         testing::Values(Case{"scenario", LongTextPlan(11)}, Case{"store", StorePlan()},
                                         Case{"eeprom-words", Plan(17), false},
                                         Case{"form-description", LongTextPlan(19)}, Case{"ini", Plan(23)},
                                         Case{"cab", Plan(29)}, Case{"wlanutil-script", Plan(31)},
                                         Case{"corvel-script", Plan(37)}),
                         [](const testing::TestParamInfo<Case>& test) {
                             std::string name;
                             for (char c : test.param.kind)
                                 name += c == '-' ? '_' : c;
                             return name;
                         });

} // namespace
