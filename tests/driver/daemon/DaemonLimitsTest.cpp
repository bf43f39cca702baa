// What one client of wlan-driverd may hold, against the real daemon on its socket: open adapters per
// connection, connections, idle connections and frames left unfinished; and a log a runaway cannot fill.
#include "tests/support/DaemonProcess.h"
#include "tests/support/RawClient.h"

#include "platform/ndis/Oids.h"
#include "platform/pcandis4/Frames.h"
#include "platform/win/WinTypes.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

namespace {

using testing_support::DaemonProcess;
using testing_support::RawClient;

constexpr char16_t kWired[] = u"ETHER1";
constexpr std::size_t kAdaptersPerClient = 64;

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(DaemonLimitsTest, OneConnectionHoldsAtMost64AdaptersAndTheRefusalSaysSo)
{
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start()) << daemon.Log();
    RawClient greedy(daemon.SocketPath());
    std::vector<std::uint32_t> opened;
    for (std::size_t i = 0; i < kAdaptersPerClient; ++i) {
        const auto reply = greedy.Open(kWired);
        ASSERT_TRUE(reply && reply->result == 0) << i;
        opened.push_back(reply->value);
    }

    const auto refused = greedy.Open(kWired);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, static_cast<std::uint32_t>(ERROR_TOO_MANY_OPEN_FILES));
    RawClient other(daemon.SocketPath());
    const auto otherOpen = other.Open(kWired);
    EXPECT_TRUE(otherOpen && otherOpen->result == 0) << "the cap is per connection";
    const auto closed = greedy.Close(opened.back());
    ASSERT_TRUE(closed && closed->result == 0);
    const auto reopened = greedy.Open(kWired);
    EXPECT_TRUE(reopened && reopened->result == 0) << "a closed adapter makes room";

    daemon.Signal(SIGTERM);
    EXPECT_EQ(Count(daemon.Log(), "a client may hold 64 open adapters"), 1u) << daemon.Log();
}

// Connections the daemon closes on its own, each with the reason it logs.
struct DeadlineCase {
    const char* name;
    std::vector<std::uint8_t> sent;
    bool answered;
    const char* logged;
};

std::vector<std::uint8_t> ApiVersionCall()
{
    pcandis4::Call call;
    call.op = pcandis4::Op::GetApiVersion;
    call.id = 1;
    std::vector<std::uint8_t> frame;
    pcandis4::EncodeCall(call, frame);
    return frame;
}

std::vector<DeadlineCase> DeadlineCases()
{
    auto half = ApiVersionCall();
    half.resize(half.size() / 2);
    return {
        {"connected and silent", {}, false, "idle with nothing open"},
        {"asked for the version, then silent", ApiVersionCall(), true, "idle with nothing open"},
        {"half a frame", half, false, "frame left unfinished"},
        {"three bytes of a length", {0x20, 0x00, 0x00}, false, "frame left unfinished"},
    };
}

TEST(DaemonLimitsTest, IdleConnectionsAndUnfinishedFramesAreClosedAtTheirDeadline)
{
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start({"--idle-timeout", "200", "--read-timeout", "200"})) << daemon.Log();
    RawClient holder(daemon.SocketPath());
    const auto adapter = holder.Open(kWired);
    ASSERT_TRUE(adapter && adapter->result == 0);

    for (const DeadlineCase& c : DeadlineCases()) {
        SCOPED_TRACE(c.name);
        RawClient client(daemon.SocketPath());
        ASSERT_TRUE(client.SendBytes(c.sent));
        if (c.answered) {
            EXPECT_TRUE(client.Next()) << "a whole call is answered";
        }
        EXPECT_TRUE(client.ClosedByDaemon());
        EXPECT_NE(daemon.Log().find(std::string("dropped a client: ") + c.logged), std::string::npos) << daemon.Log();
    }
    const auto served = holder.Request(adapter->value, 0, 0x00010111, std::vector<std::uint8_t>(4));
    EXPECT_TRUE(served && served->result == 0) << "a connection that holds an adapter is never idle";
}

TEST(DaemonLimitsTest, AClientThatStopsTakingItsRepliesIsLetGoAtTheReadDeadline)
{
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start({"--read-timeout", "200"})) << daemon.Log();
    RawClient stalled(daemon.SocketPath());
    const auto card = stalled.Open(u"WRX50401");
    ASSERT_TRUE(card && card->result == 0);

    // More scan lists than the socket holds, far fewer than the daemon keeps before it gives up at once.
    pcandis4::Call ask = pcandis4::QueryCall(card->value, ndis::OID_PRIV_BSSID_LIST, ndis::BSSID_LIST_LENGTH);
    for (std::uint32_t id = 100; id < 250; ++id) {
        ask.id = id;
        std::vector<std::uint8_t> frame;
        ASSERT_TRUE(pcandis4::EncodeCall(ask, frame));
        ASSERT_TRUE(stalled.SendBytes(frame));
    }

    EXPECT_TRUE(stalled.HungUpWithoutReading()) << "an open adapter does not keep a client that takes no replies";
    daemon.Signal(SIGTERM);
    EXPECT_NE(daemon.Log().find("dropped a client: stopped taking replies"), std::string::npos) << daemon.Log();
}

TEST(DaemonLimitsTest, RefusalsPastTheConnectionLimitAreLoggedAsAFewLinesAndACount)
{
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start({"--max-clients", "2", "--log-interval", "600000"})) << daemon.Log();
    RawClient first(daemon.SocketPath());
    RawClient second(daemon.SocketPath());
    ASSERT_TRUE(first.Open(kWired));
    ASSERT_TRUE(second.Open(kWired));

    for (int i = 0; i < 12; ++i) {
        RawClient refused(daemon.SocketPath());
        EXPECT_TRUE(refused.ClosedByDaemon()) << i;
    }
    EXPECT_TRUE(first.Open(kWired)) << "the clients within the limit are served on";

    daemon.Signal(SIGTERM);
    const std::string log = daemon.Log();
    const std::string refusal = "refused a client: 2 connections are open, the most one daemon serves";
    EXPECT_EQ(Count(log, refusal + "\n"), 5u) << log;
    EXPECT_EQ(Count(log, refusal + " (7 more in 600 s)\n"), 1u) << log;
}

} // namespace
