#include "programs/wlanutil/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace wlanutil {
namespace {

ParsedOptions Parse(std::vector<std::string_view> args) { return ParseOptions(args); }

TEST(Options, NoArgumentsOpensTheWindowOnTheDefaults)
{
    auto const r = Parse({});
    ASSERT_FALSE(r.error);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scale, 1);
    EXPECT_TRUE(r.options.scenario.empty());
    EXPECT_TRUE(r.options.script.empty());
}

TEST(Options, ReadsEveryOptionInBothSpellings)
{
    auto const r = Parse({"--scenario", "s.json", "--store=reg.db", "--scale=3", "--headless", "--script",
                          "demo.script", "--engineering"});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.options.scenario, "s.json");
    EXPECT_EQ(r.options.store, "reg.db");
    auto const onDaemon = Parse({"--daemon=/run/d.sock"});
    ASSERT_FALSE(onDaemon.error) << *onDaemon.error;
    EXPECT_EQ(onDaemon.options.daemon, "/run/d.sock");
    EXPECT_EQ(r.options.scale, 3);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.script, "demo.script");
    EXPECT_TRUE(r.options.engineering);
    EXPECT_FALSE(r.options.help);
}

struct BadArgs {
    std::vector<std::string_view> args;
    const char* fragment;
};

class OptionsReject : public testing::TestWithParam<BadArgs> {};

TEST_P(OptionsReject, WithAMessage)
{
    auto const r = ParseOptions(GetParam().args);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->find(GetParam().fragment), std::string::npos) << *r.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsReject,
                         testing::Values(BadArgs{{"--bogus"}, "unknown argument"},
                                         BadArgs{{"extra"}, "unknown argument"},
                                         BadArgs{{"--script"}, "needs a value"},
                                         BadArgs{{"--store="}, "needs a value"},
                                         BadArgs{{"--scale", "0"}, "--scale"},
                                         BadArgs{{"--scale", "9"}, "--scale"},
                                         BadArgs{{"--scale", "2x"}, "--scale"},
                                         BadArgs{{"--headless=yes"}, "unknown argument"},
                                         BadArgs{{"--daemon", "d.sock", "--scenario", "s.json"}, "--scenario"},
                                         BadArgs{{"--scenario=missing.json", "--daemon=d.sock"}, "--scenario"}));

TEST(Options, UsageNamesEveryOption)
{
    std::string const usage = Usage("wlanutil");
    for (const char* name : {"--scenario", "--store", "--daemon", "--scale", "--headless", "--script",
                             "--engineering", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

} // namespace
} // namespace wlanutil
