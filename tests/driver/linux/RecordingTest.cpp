#include "driver/linux/Recording.h"
#include "driver/linux/Replay.h"

#include "KernelMessages.h"
#include "SceneRecording.h"
#include "driver/linux/Messages.h"
#include "driver/linux/Nl80211.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

using driver::kernel::NetlinkMessage;
using driver::kernel::NetlinkReply;
using driver::kernel::ReplayPort;

std::string Record(void (*answer)(nlbuild::StandInKernel&))
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    answer(*kernel);
    auto out = std::make_shared<std::ostringstream>();
    nlbuild::RecordScene(kernel, out);
    return out->str();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped recordings are what the builder writes today: a change of the miniport's requests shows here.
TEST(RecordingTest, ShippedRecordingsAreTheBuildersOutput)
{
    EXPECT_EQ(ReadFile(WLAN_RECORDINGS_DIR "/associated-laptop.jsonl"), Record(nlbuild::AnswerAssociatedLaptop));
    EXPECT_EQ(ReadFile(WLAN_RECORDINGS_DIR "/idle-interface.jsonl"), Record(nlbuild::AnswerIdleInterface));
}

TEST(RecordingTest, ReplayAnswersAsTheKernelDid)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerAssociatedLaptop(*kernel);
    std::istringstream in(Record(nlbuild::AnswerAssociatedLaptop));
    const ReplayPort::Loaded loaded = ReplayPort::Parse("laptop.jsonl", in);
    ASSERT_TRUE(loaded.port) << loaded.error;

    driver::kernel::Nl80211 live(kernel);
    driver::kernel::Nl80211 replayed(loaded.port);
    EXPECT_EQ(replayed.Family(), nlbuild::kFamily);
    const auto interfaces = replayed.Interfaces();
    ASSERT_EQ(interfaces.value.size(), 1u);
    EXPECT_EQ(interfaces.value[0].name, "wlan0");
    const int ifindex = interfaces.value[0].ifindex;
    // Asked twice and in another order than recorded: the recording starts over.
    for (int round = 0; round < 2; ++round) {
        const auto scan = replayed.Scan(ifindex);
        ASSERT_EQ(scan.error, 0);
        EXPECT_EQ(scan.value.size(), live.Scan(ifindex).value.size());
        EXPECT_EQ(replayed.Counters(ifindex).value.rxBytes, live.Counters(ifindex).value.rxBytes);
    }
}

TEST(RecordingTest, RequestTheRecordingDoesNotHoldIsNamed)
{
    std::istringstream in(Record(nlbuild::AnswerIdleInterface));
    std::vector<std::string> notices;
    const ReplayPort::Loaded loaded = ReplayPort::Parse("idle.jsonl", in,
                                                        [&](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(loaded.port) << loaded.error;
    driver::kernel::Nl80211 replayed(loaded.port);
    // The idle interface never asked for a station: no recorded answer.
    const auto station = replayed.Station(3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(station.error, -ENOMSG);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("idle.jsonl:", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("does not hold"), std::string::npos);

    // Asked again on every refresh, the same request fails each time and is told once; another is told.
    EXPECT_EQ(replayed.Station(3, {1, 2, 3, 4, 5, 6}).error, -ENOMSG);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(replayed.Station(3, {6, 5, 4, 3, 2, 1}).error, -ENOMSG);
    EXPECT_EQ(notices.size(), 2u);
}

TEST(RecordingTest, DeviceExchangesReplayAsRecorded)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerAssociatedLaptop(*kernel);
    std::istringstream in(Record(nlbuild::AnswerAssociatedLaptop));
    std::vector<std::string> notices;
    const ReplayPort::Loaded loaded = ReplayPort::Parse("laptop.jsonl", in,
                                                        [&](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(loaded.port) << loaded.error;
    ReplayPort& replay = *loaded.port;

    EXPECT_EQ(replay.RfkillOfPhy(0), kernel->RfkillOfPhy(0));
    const auto events = replay.ReadRfkill();
    EXPECT_EQ(events.error, 0);
    EXPECT_EQ(events.records, kernel->rfkillRead.records);
    const auto info = replay.DriverInfo("wlan0");
    EXPECT_EQ(info.error, 0);
    EXPECT_EQ(info.records, kernel->DriverInfo("wlan0").records);
    EXPECT_EQ(replay.WriteRfkill(nlbuild::RfkillEventRecord({1, 1, 2, false, false})), 0);
    EXPECT_TRUE(notices.empty());

    // What the run did not do while recording is named, as a request is.
    EXPECT_EQ(replay.WriteRfkill(nlbuild::RfkillEventRecord({1, 1, 2, true, false})), -ENOMSG);
    EXPECT_EQ(replay.DriverInfo("wlp2s0").error, -ENOMSG);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].rfind("laptop.jsonl:", 0), 0u) << notices[0];
    EXPECT_NE(notices[1].find("ethtool-drvinfo"), std::string::npos) << notices[1];
    EXPECT_EQ(replay.DriverInfo("wlp2s0").error, -ENOMSG);
    EXPECT_EQ(notices.size(), 2u);
}

// A recording made before the devices were recorded answers as a host without them.
TEST(RecordingTest, RecordingWithoutDeviceLinesAnswersAsAHostWithoutTheDevices)
{
    std::istringstream in(R"({"dir":"request","protocol":16,"hex":"140000001c000000000000000000000005010000"})"
                          "\n"
                          R"({"dir":"done","error":0})"
                          "\n");
    std::vector<std::string> notices;
    const ReplayPort::Loaded loaded = ReplayPort::Parse("old.jsonl", in,
                                                        [&](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(loaded.port) << loaded.error;
    EXPECT_EQ(loaded.port->ReadRfkill().error, -ENOENT);
    EXPECT_EQ(loaded.port->RfkillOfPhy(0), -ENOENT);
    EXPECT_EQ(loaded.port->WriteRfkill({0, 0, 0, 0, 1, 2, 1, 0}), -ENOENT);
    EXPECT_EQ(loaded.port->DriverInfo("wlan0").error, -EOPNOTSUPP);
    EXPECT_TRUE(loaded.port->Notifications().empty());
    EXPECT_TRUE(notices.empty());
}

// A notification is heard once, when the run has come as far as the recording had.
TEST(RecordingTest, NotificationsReplayWhereTheyWereHeard)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerIdleInterface(*kernel);
    auto out = std::make_shared<std::ostringstream>();
    driver::kernel::RecordingPort recorder(kernel, out, [] { return std::uint64_t{0}; });
    driver::kernel::Nl80211 recorded(
        std::shared_ptr<driver::kernel::NetlinkPort>(&recorder, [](driver::kernel::NetlinkPort*) {}));
    EXPECT_TRUE(recorder.Notifications().empty());
    recorded.Interfaces();
    kernel->notifications.emplace_back(NETLINK_ROUTE, nlbuild::DelLinkNotification(3));
    ASSERT_EQ(recorder.Notifications().size(), 1u);

    std::istringstream in(out->str());
    const ReplayPort::Loaded loaded = ReplayPort::Parse("removed.jsonl", in);
    ASSERT_TRUE(loaded.port) << loaded.error;
    driver::kernel::Nl80211 replayed(loaded.port);
    EXPECT_TRUE(loaded.port->Notifications().empty());
    replayed.Family();
    EXPECT_TRUE(loaded.port->Notifications().empty());
    replayed.Interfaces();
    const auto heard = loaded.port->Notifications();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, NETLINK_ROUTE);
    EXPECT_EQ(heard[0].second, nlbuild::DelLinkNotification(3));
    replayed.Interfaces();
    EXPECT_TRUE(loaded.port->Notifications().empty());
}

// The stand-in kernel, telling in one list when it was asked to listen and which commands it was sent.
class ListeningKernel final : public driver::kernel::NetlinkPort {
public:
    explicit ListeningKernel(std::shared_ptr<nlbuild::StandInKernel> kernel) : m_kernel(std::move(kernel)) {}
    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override
    {
        events.push_back(std::to_string(driver::kernel::GenericCommand(request)));
        return m_kernel->Exchange(protocol, request);
    }
    driver::kernel::DeviceReply ReadRfkill() override { return m_kernel->ReadRfkill(); }
    int WriteRfkill(const driver::kernel::DeviceRecord& event) override { return m_kernel->WriteRfkill(event); }
    int RfkillOfPhy(std::uint32_t wiphy) override { return m_kernel->RfkillOfPhy(wiphy); }
    driver::kernel::DeviceReply DriverInfo(const std::string& ifname) override { return m_kernel->DriverInfo(ifname); }
    std::vector<std::pair<int, NetlinkMessage>> Notifications() override { return m_kernel->Notifications(); }
    void Listen() override { events.emplace_back("listen"); }

    std::vector<std::string> events;

private:
    std::shared_ptr<nlbuild::StandInKernel> m_kernel;
};

// A scan's end is a notification: whatever port lies between, it listens before the scan is asked for.
TEST(RecordingTest, ScanListensForItsEndBeforeItIsAskedFor)
{
    auto stand = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerIdleInterface(*stand);
    stand->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    auto kernel = std::make_shared<ListeningKernel>(stand);
    auto recorder = std::make_shared<driver::kernel::RecordingPort>(kernel, std::make_shared<std::ostringstream>(),
                                                                    [] { return std::uint64_t{0}; });
    driver::kernel::Nl80211 nl80211(recorder);
    nl80211.Interfaces();
    EXPECT_EQ(std::count(kernel->events.begin(), kernel->events.end(), "listen"), 0);
    ASSERT_EQ(nl80211.TriggerScan(3), 0);
    const auto listened = std::find(kernel->events.begin(), kernel->events.end(), "listen");
    ASSERT_NE(listened, kernel->events.end());
    EXPECT_EQ(std::next(listened),
              std::find(kernel->events.begin(), kernel->events.end(), std::to_string(NL80211_CMD_TRIGGER_SCAN)));
}

struct BadRecording {
    const char* name;
    std::string text;
    std::string error;
};

class BadRecordingTest : public testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, IsRefusedWithFileAndLine)
{
    std::istringstream in(GetParam().text);
    const ReplayPort::Loaded loaded = ReplayPort::Parse("bad.jsonl", in);
    EXPECT_FALSE(loaded.port);
    EXPECT_EQ(loaded.error, GetParam().error);
}

// A 20-byte generic message: length 20, type 0x1c, then a genl header.
const std::string kMessage = "140000001c000000000000000000000005010000";
const std::string kRequest = R"({"dir":"request","time_ms":0,"protocol":16,"hex":")" + kMessage + "\"}\n";
const std::string kDone = R"({"dir":"done","time_ms":0,"error":0})"
                          "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecordingTest,
    testing::Values(
        BadRecording{"NotJson", kRequest + "{oops\n", "bad.jsonl:2: not a recording line (a JSON object with \"dir\")"},
        BadRecording{"Truncated", kRequest + R"({"dir":"reply","time_ms":0,"hex":")" + kMessage + "\"}\n",
                     "bad.jsonl:2: the recording ends inside the answer to line 1"},
        BadRecording{"OddHex",
                     R"({"dir":"request","protocol":16,"hex":"140"})"
                     "\n",
                     "bad.jsonl:1: \"hex\" is not a whole netlink message"},
        BadRecording{"LengthLies",
                     R"({"dir":"request","protocol":16,"hex":"ff0000001c000000000000000000000005010000"})"
                     "\n",
                     "bad.jsonl:1: \"hex\" is not a whole netlink message"},
        BadRecording{"NotHex",
                     R"({"dir":"request","protocol":16,"hex":"zz0000001c000000000000000000000005010000"})"
                     "\n",
                     "bad.jsonl:1: \"hex\" is not a whole netlink message"},
        BadRecording{"ReplyFirst", R"({"dir":"reply","hex":")" + kMessage + "\"}\n",
                     "bad.jsonl:1: a reply without a request"},
        BadRecording{"DoneFirst", kDone, "bad.jsonl:1: an end without a request"},
        BadRecording{"TwoRequests", kRequest + kRequest, "bad.jsonl:2: a request before the answer to line 1 ended"},
        BadRecording{"PositiveError",
                     kRequest +
                         R"({"dir":"done","error":5})"
                         "\n",
                     "bad.jsonl:2: \"error\" must be 0 or a negative errno"},
        BadRecording{"UnknownDir",
                     R"({"dir":"sideways"})"
                     "\n",
                     "bad.jsonl:1: unknown \"dir\" \"sideways\""},
        BadRecording{"NoProtocol", R"({"dir":"request","hex":")" + kMessage + "\"}\n",
                     "bad.jsonl:1: a request needs \"protocol\" and \"hex\""},
        BadRecording{"Empty", "", "bad.jsonl:0: the recording holds no request"},
        BadRecording{"DeviceInsideAnswer",
                     kRequest +
                         R"({"dir":"rfkill-read","error":0,"events":[]})"
                         "\n",
                     "bad.jsonl:2: a \"rfkill-read\" line before the answer to line 1 ended"},
        BadRecording{"EventsNotAList",
                     R"({"dir":"rfkill-read","error":0,"events":"00"})"
                     "\n",
                     "bad.jsonl:1: an rfkill-read needs \"events\", a list of hex texts"},
        BadRecording{"EventNotHex",
                     R"({"dir":"rfkill-read","error":0,"events":["0g"]})"
                     "\n",
                     "bad.jsonl:1: an rfkill-read needs \"events\", a list of hex texts"},
        BadRecording{"WriteOddHex",
                     R"({"dir":"rfkill-write","error":0,"hex":"000"})"
                     "\n",
                     "bad.jsonl:1: \"hex\" is not hex"},
        BadRecording{"WriteNoError",
                     R"({"dir":"rfkill-write","hex":"00"})"
                     "\n",
                     "bad.jsonl:1: \"error\" must be 0 or a negative errno"},
        BadRecording{"PhyNegative",
                     R"({"dir":"rfkill-phy","wiphy":-1,"answer":0})"
                     "\n",
                     "bad.jsonl:1: an rfkill-phy needs \"wiphy\" (a phy's number) and \"answer\" (a switch's index or "
                     "a negative errno)"},
        BadRecording{"PhyAnswerTooSmall",
                     R"({"dir":"rfkill-phy","wiphy":0,"answer":-5000})"
                     "\n",
                     "bad.jsonl:1: an rfkill-phy needs \"wiphy\" (a phy's number) and \"answer\" (a switch's index or "
                     "a negative errno)"},
        BadRecording{"DriverInfoNoName",
                     R"({"dir":"ethtool-drvinfo","error":0,"hex":""})"
                     "\n",
                     "bad.jsonl:1: an ethtool-drvinfo needs \"ifname\", the interface's name"},
        BadRecording{"DriverInfoHugeError",
                     R"({"dir":"ethtool-drvinfo","ifname":"wlan0","error":-18446744073709551615,"hex":""})"
                     "\n",
                     "bad.jsonl:1: \"error\" must be 0 or a negative errno"},
        BadRecording{"NotificationNotAMessage",
                     R"({"dir":"notification","protocol":0,"hex":"00"})"
                     "\n",
                     "bad.jsonl:1: a notification needs \"protocol\" and \"hex\", a whole netlink message"},
        BadRecording{"LineWithoutEnd", kRequest + std::string((std::size_t{1} << 20) + 1, '0'),
                     "bad.jsonl:2: a line longer than 1048576 bytes"},
        BadRecording{"OnlyDevices",
                     R"({"dir":"rfkill-phy","wiphy":0,"answer":-2})"
                     "\n",
                     "bad.jsonl:1: the recording holds no request"}),
    [](const testing::TestParamInfo<BadRecording>& c) { return c.param.name; });

TEST(RecordingTest, MissingFileIsNamed)
{
    const ReplayPort::Loaded loaded = ReplayPort::Load("/nonexistent/rec.jsonl");
    EXPECT_FALSE(loaded.port);
    EXPECT_EQ(loaded.error.rfind("/nonexistent/rec.jsonl: cannot be read", 0), 0u) << loaded.error;
}

} // namespace
