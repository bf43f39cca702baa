#include "programs/wlan-driverd/DaemonOptions.h"

#include <gtest/gtest.h>

namespace driverd {
namespace {

struct Parsed {
    frontend::ParseOutcome outcome;
    DaemonOptions options;
};

Parsed Parse(std::vector<std::string> args)
{
    Parsed parsed;
    parsed.outcome = ParseDaemonOptions(args, parsed.options);
    return parsed;
}

TEST(DaemonOptions, ReadsEveryOption)
{
    const Parsed r = Parse({"--socket", "/run/d.sock", "--scenario=s.json", "--store", "r.db", "--ready-fd", "3",
                            "--hold-oid", "FFA0C0FF", "--hold-oid=0x0d010102", "--max-clients", "2", "--idle-timeout",
                            "100", "--read-timeout=200", "--log-interval", "86400000", "--group", "netdev"});
    ASSERT_TRUE(r.outcome.run) << r.outcome.error;
    EXPECT_EQ(r.options.socketPath, "/run/d.sock");
    EXPECT_EQ(r.options.scenarioPath, "s.json");
    EXPECT_EQ(r.options.storePath, "r.db");
    EXPECT_EQ(r.options.readyFd, 3);
    EXPECT_EQ(r.options.group, "netdev");
    EXPECT_EQ(r.options.heldOids, (std::vector<std::uint32_t>{0xFFA0C0FFu, 0x0d010102u}));
    EXPECT_EQ(r.options.limits.maxClients, 2u);
    EXPECT_EQ(r.options.limits.idleTimeout, std::chrono::milliseconds(100));
    EXPECT_EQ(r.options.limits.readTimeout, std::chrono::milliseconds(200));
    EXPECT_EQ(r.options.limits.logInterval, std::chrono::hours(24));
}

TEST(DaemonOptions, MetricsOnLoopbackUnlessAnAddressIsGiven)
{
    struct Case {
        const char* value;
        const char* host;
        int port;
    };
    for (const Case& c : {Case{"9100", "127.0.0.1", 9100}, Case{"0.0.0.0:9100", "0.0.0.0", 9100},
                          Case{"[::1]:0", "::1", 0}, Case{"localhost:65535", "localhost", 65535}}) {
        const Parsed r = Parse({"--metrics", c.value});
        ASSERT_TRUE(r.outcome.run) << c.value << ": " << r.outcome.error;
        EXPECT_EQ(r.options.metricsHost, c.host) << c.value;
        EXPECT_EQ(r.options.metricsPort, c.port) << c.value;
    }
    EXPECT_EQ(Parse({}).options.metricsPort, -1) << "no endpoint unless asked for";
}

TEST(DaemonOptions, WithoutOptionsTheDefaults)
{
    const Parsed r = Parse({});
    ASSERT_TRUE(r.outcome.run) << r.outcome.error;
    EXPECT_EQ(r.options.socketPath, "");
    EXPECT_EQ(r.options.readyFd, -1);
    EXPECT_TRUE(r.options.heldOids.empty());
    EXPECT_EQ(r.options.limits.maxClients, driver::DaemonLimits{}.maxClients);
}

struct Bad {
    std::vector<std::string> args;
    const char* error;
};

class DaemonOptionsReject : public testing::TestWithParam<Bad> {};

TEST_P(DaemonOptionsReject, WithCodeTwoAndOneLine)
{
    const Parsed r = Parse(GetParam().args);
    EXPECT_FALSE(r.outcome.run);
    EXPECT_EQ(r.outcome.exitCode, kExitBadInput);
    EXPECT_EQ(r.outcome.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DaemonOptionsReject,
    testing::Values(Bad{{"--frobnicate"}, "unknown option --frobnicate"}, Bad{{"serve"}, "unknown argument \"serve\""},
                    Bad{{"--store"}, "--store needs a value"}, Bad{{"--group="}, "--group needs a value"},
                    Bad{{"--metrics", "65536"}, "--metrics needs [ADDRESS:]PORT with a port from 0 to 65535"},
                    Bad{{"--metrics", ":9100"}, "--metrics needs [ADDRESS:]PORT with a port from 0 to 65535"},
                    Bad{{"--metrics", "host:"}, "--metrics needs [ADDRESS:]PORT with a port from 0 to 65535"},
                    Bad{{"--metrics", "host"}, "--metrics needs [ADDRESS:]PORT with a port from 0 to 65535"},
                    Bad{{"--hold-oid", "0d010102", "0d010103"}, "unknown argument \"0d010103\""},
                    Bad{{"--hold-oid", "0x1FFFFFFFF"}, "--hold-oid needs a hexadecimal number from 0x0 to 0xffffffff"},
                    Bad{{"--hold-oid", "oid"}, "--hold-oid needs a hexadecimal number from 0x0 to 0xffffffff"},
                    Bad{{"--ready-fd", "65536"}, "--ready-fd needs a whole number from 0 to 65535"},
                    Bad{{"--max-clients", "0"}, "--max-clients needs a whole number from 1 to 65536"},
                    Bad{{"--idle-timeout", "86400001"}, "--idle-timeout needs a whole number from 1 to 86400000"},
                    Bad{{"--read-timeout", "1s"}, "--read-timeout needs a whole number from 1 to 86400000"},
                    Bad{{"--log-interval", "0"}, "--log-interval needs a whole number from 1 to 86400000"}));

} // namespace
} // namespace driverd
