#include "programs/wlanutil/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace wlanutil {
namespace {

struct Parsed {
    frontend::ParseOutcome outcome;
    Options options;
};

Parsed Parse(std::vector<std::string> args)
{
    Parsed parsed;
    parsed.outcome = ParseOptions(args, parsed.options);
    return parsed;
}

TEST(Options, NoArgumentsOpensTheWindowOnTheDefaults)
{
    auto const r = Parse({});
    ASSERT_TRUE(r.outcome.run) << r.outcome.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scale, 1);
    EXPECT_TRUE(r.options.scenario.empty());
    EXPECT_TRUE(r.options.script.empty());
}

TEST(Options, ReadsEveryOptionInBothSpellings)
{
    auto const r = Parse({"--scenario", "s.json", "--store=reg.db", "--scale=3", "--headless", "--script",
                          "demo.script", "--engineering"});
    ASSERT_TRUE(r.outcome.run) << r.outcome.error;
    EXPECT_EQ(r.options.scenario, "s.json");
    EXPECT_EQ(r.options.store, "reg.db");
    EXPECT_EQ(r.options.scale, 3);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.script, "demo.script");
    EXPECT_TRUE(r.options.engineering);
    auto const onDaemon = Parse({"--daemon=/run/d.sock"});
    ASSERT_TRUE(onDaemon.outcome.run) << onDaemon.outcome.error;
    EXPECT_EQ(onDaemon.options.daemon, "/run/d.sock");
}

TEST(Options, CardIsAutoUnlessChosen)
{
    auto const none = Parse({});
    EXPECT_EQ(none.options.card.card.kind, driver::CardChoice::Kind::Auto);
    EXPECT_FALSE(none.options.card.cardGiven);
    auto const replay = Parse({"--card", "replay:rec.jsonl"});
    ASSERT_TRUE(replay.outcome.run) << replay.outcome.error;
    EXPECT_EQ(replay.options.card.card.kind, driver::CardChoice::Kind::Replay);
    EXPECT_EQ(replay.options.card.card.path, "rec.jsonl");
    auto const record = Parse({"--card=linux", "--record", "out.jsonl"});
    ASSERT_TRUE(record.outcome.run) << record.outcome.error;
    EXPECT_EQ(record.options.card.card.kind, driver::CardChoice::Kind::Linux);
    EXPECT_EQ(record.options.card.record, "out.jsonl");
}

TEST(Options, AnOptionGivenTwiceTakesTheLastValue)
{
    auto const r = Parse({"--scale", "2", "--store", "a.db", "--scale=4", "--store", "b.db"});
    ASSERT_TRUE(r.outcome.run) << r.outcome.error;
    EXPECT_EQ(r.options.scale, 4);
    EXPECT_EQ(r.options.store, "b.db");
}

struct BadArgs {
    std::vector<std::string> args;
    const char* error;
};

class OptionsReject : public testing::TestWithParam<BadArgs> {};

TEST_P(OptionsReject, WithTheUsageCodeAndOneLine)
{
    auto const r = Parse(GetParam().args);
    EXPECT_FALSE(r.outcome.run);
    EXPECT_EQ(r.outcome.exitCode, kExitUsage);
    EXPECT_EQ(r.outcome.error, GetParam().error);
    EXPECT_EQ(r.outcome.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsReject,
    testing::Values(BadArgs{{"--bogus"}, "unknown option --bogus"}, BadArgs{{"extra"}, "unknown argument \"extra\""},
                    BadArgs{{"--script"}, "--script needs a value"},
                    BadArgs{{"--headless", "--store"}, "--store needs a value"},
                    BadArgs{{"--store="}, "--store needs a value"},
                    BadArgs{{"--scale", "0"}, "--scale needs a whole number from 1 to 8"},
                    BadArgs{{"--scale", "9"}, "--scale needs a whole number from 1 to 8"},
                    BadArgs{{"--scale", "2x"}, "--scale needs a whole number from 1 to 8"},
                    BadArgs{{"--scale", "-1"}, "--scale needs a whole number from 1 to 8"},
                    BadArgs{{"--daemon", "d.sock", "--scenario", "s.json"},
                            "--scenario describes the card hosted here; a daemon serves its own (give the "
                            "scenario to wlan-driverd)"},
                    BadArgs{{"--card", "wifi"}, "--card needs sim, linux, auto or replay:FILE, not \"wifi\""},
                    BadArgs{{"--record="}, "--record needs a value"},
                    BadArgs{{"--daemon", "d.sock", "--card", "linux"},
                            "--card and --record choose the card hosted here; a daemon serves its own (give them "
                            "to wlan-driverd)"}));

TEST(Options, HelpAndVersionEndTheRunWithTheirText)
{
    for (const char* help : {"--help", "-h"}) {
        auto const r = Parse({"--headless", help});
        EXPECT_FALSE(r.outcome.run);
        EXPECT_EQ(r.outcome.exitCode, 0);
        for (const char* name : {"--scenario", "--store", "--daemon", "--scale", "--headless", "--script",
                                 "--engineering", "--card", "--record", "--help", "--version", "Script steps"})
            EXPECT_NE(r.outcome.out.find(name), std::string::npos) << name;
    }
    auto const version = Parse({"--version"});
    EXPECT_FALSE(version.outcome.run);
    EXPECT_EQ(version.outcome.exitCode, 0);
    EXPECT_EQ(version.outcome.out, "wlanutil 1.05.00.2005\n");
}

} // namespace
} // namespace wlanutil
