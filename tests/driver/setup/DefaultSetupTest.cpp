#include "driver/setup/DefaultSetup.h"

#include "KernelMessages.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using driver::CardChoice;
using Kind = driver::CardChoice::Kind;

struct ChoiceCase {
    const char* text;
    bool ok;
    Kind kind;
    std::string path;
};

class CardChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(CardChoiceTest, ParsesTheFourChoices)
{
    CardChoice choice;
    std::string error;
    EXPECT_EQ(driver::ParseCardChoice(GetParam().text, choice, error), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(choice.kind, GetParam().kind);
        EXPECT_EQ(choice.path, GetParam().path);
    } else {
        EXPECT_EQ(error, std::string("needs sim, linux, auto or replay:FILE, not \"") + GetParam().text + "\"");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CardChoiceTest,
                         testing::Values(ChoiceCase{"sim", true, Kind::Sim, ""},
                                         ChoiceCase{"linux", true, Kind::Linux, ""},
                                         ChoiceCase{"auto", true, Kind::Auto, ""},
                                         ChoiceCase{"replay:/tmp/a b.jsonl", true, Kind::Replay, "/tmp/a b.jsonl"},
                                         ChoiceCase{"replay:", false, Kind::Auto, ""},
                                         ChoiceCase{"Linux", false, Kind::Auto, ""},
                                         ChoiceCase{"", false, Kind::Auto, ""}));

class DefaultSetupTest : public testing::Test {
protected:
    driver::DefaultSetupOptions Options(Kind kind, std::string path = {})
    {
        driver::DefaultSetupOptions options;
        options.card = {kind, std::move(path)};
        options.kernelPort = kernel;
        options.notice = [this](const std::string& text) { notices.push_back(text); };
        return options;
    }

    void NoWirelessKernel() { kernel->Answer(NETLINK_GENERIC, nlbuild::kFamilyRequest, {-ENOENT, {}}); }

    std::shared_ptr<nlbuild::StandInKernel> kernel = std::make_shared<nlbuild::StandInKernel>();
    std::vector<std::string> notices;
};

TEST_F(DefaultSetupTest, LinuxWithoutWirelessInterfaceFailsClearly)
{
    NoWirelessKernel();
    const driver::CardSetup setup = driver::MakeDefaultHost(Options(Kind::Linux));
    EXPECT_FALSE(setup.ok());
    EXPECT_EQ(setup.error().Message().rfind("no wireless interface found", 0), 0u) << setup.error().Message();
}

TEST_F(DefaultSetupTest, AutoWithoutWirelessInterfaceRunsOnTheSimulatedCard)
{
    NoWirelessKernel();
    const driver::CardSetup setup = driver::MakeDefaultHost(Options(Kind::Auto));
    ASSERT_TRUE(setup.ok()) << setup.error().Message();
    EXPECT_TRUE(setup.value().card);
    EXPECT_EQ(setup.value().host->Bindings(),
              (std::vector<std::u16string>{driver::kCardBinding, driver::kWiredBinding}));
}

TEST_F(DefaultSetupTest, AutoAndLinuxBindTheKernelsInterfaces)
{
    nlbuild::AnswerAssociatedLaptop(*kernel);
    for (Kind kind : {Kind::Auto, Kind::Linux}) {
        const driver::CardSetup setup = driver::MakeDefaultHost(Options(kind));
        ASSERT_TRUE(setup.ok()) << setup.error().Message();
        EXPECT_FALSE(setup.value().card);
        EXPECT_EQ(setup.value().host->Bindings(), std::vector<std::u16string>{u"wlan0"});
    }
}

TEST_F(DefaultSetupTest, ScenarioImpliesTheSimulatedCard)
{
    nlbuild::AnswerAssociatedLaptop(*kernel);
    driver::DefaultSetupOptions options = Options(Kind::Auto);
    options.scenarioPath = "/nonexistent/scenario.json";
    EXPECT_EQ(driver::MakeDefaultHost(options).error().Message().find("/nonexistent/scenario.json"), 0u);
    options.card.kind = Kind::Linux;
    EXPECT_EQ(driver::MakeDefaultHost(options).error().Message(),
              "a scenario runs on the simulated card: --scenario cannot be combined with --card linux or replay");
}

TEST_F(DefaultSetupTest, ReplayBindsTheRecordedInterfaces)
{
    const driver::CardSetup setup = driver::MakeDefaultHost(
        Options(Kind::Replay, WLAN_RECORDINGS_DIR "/associated-laptop.jsonl"));
    ASSERT_TRUE(setup.ok()) << setup.error().Message();
    EXPECT_EQ(setup.value().host->Bindings(), std::vector<std::u16string>{u"wlan0"});
    EXPECT_TRUE(kernel->requests().empty());
}

TEST_F(DefaultSetupTest, ReplayOfABadRecordingNamesFileAndLine)
{
    const std::string path = testing::TempDir() + "bad-recording.jsonl";
    std::ofstream(path) << "{\"dir\":\"done\",\"error\":0}\n";
    const driver::CardSetup setup = driver::MakeDefaultHost(Options(Kind::Replay, path));
    EXPECT_FALSE(setup.ok());
    EXPECT_EQ(setup.error().Message(), path + ":1: an end without a request");
    std::remove(path.c_str());
}

TEST_F(DefaultSetupTest, RecordWritesTheRunsTrafficForAReplay)
{
    nlbuild::AnswerAssociatedLaptop(*kernel);
    const std::string path = testing::TempDir() + "run-recording.jsonl";
    driver::DefaultSetupOptions options = Options(Kind::Linux);
    options.recordPath = path;
    ASSERT_TRUE(driver::MakeDefaultHost(options).ok());
    const driver::CardSetup replayed = driver::MakeDefaultHost(Options(Kind::Replay, path));
    ASSERT_TRUE(replayed.ok()) << replayed.error().Message();
    EXPECT_EQ(replayed.value().host->Bindings(), std::vector<std::u16string>{u"wlan0"});

    options.card.kind = Kind::Sim;
    EXPECT_EQ(driver::MakeDefaultHost(options).error().Message(),
              "--record writes the kernel's traffic: it needs --card linux");
    options.card.kind = Kind::Linux;
    options.recordPath = "/nonexistent/dir/rec.jsonl";
    EXPECT_EQ(driver::MakeDefaultHost(options).error().Message(), "/nonexistent/dir/rec.jsonl: cannot be written");
    std::remove(path.c_str());
}

} // namespace
