#include "driver/linux/Recording.h"

#include "KernelMessages.h"
#include "SceneRecording.h"
#include "driver/linux/Nl80211.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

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
    const ReplayPort::Loaded loaded = ReplayPort::Parse("idle.jsonl", in, [&](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(loaded.port) << loaded.error;
    driver::kernel::Nl80211 replayed(loaded.port);
    // The idle interface never asked for a station: no recorded answer.
    const auto station = replayed.Station(3, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(station.error, -ENOMSG);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("idle.jsonl:", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("does not hold"), std::string::npos);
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
const std::string kDone = R"({"dir":"done","time_ms":0,"error":0})" "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecordingTest,
    testing::Values(
        BadRecording{"NotJson", kRequest + "{oops\n", "bad.jsonl:2: not a recording line (a JSON object with \"dir\")"},
        BadRecording{"Truncated", kRequest + R"({"dir":"reply","time_ms":0,"hex":")" + kMessage + "\"}\n",
                     "bad.jsonl:2: the recording ends inside the answer to line 1"},
        BadRecording{"OddHex", R"({"dir":"request","protocol":16,"hex":"140"})" "\n", "bad.jsonl:1: \"hex\" is not a whole netlink message"},
        BadRecording{"LengthLies", R"({"dir":"request","protocol":16,"hex":"ff0000001c000000000000000000000005010000"})" "\n",
                     "bad.jsonl:1: \"hex\" is not a whole netlink message"},
        BadRecording{"NotHex", R"({"dir":"request","protocol":16,"hex":"zz0000001c000000000000000000000005010000"})" "\n",
                     "bad.jsonl:1: \"hex\" is not a whole netlink message"},
        BadRecording{"ReplyFirst", R"({"dir":"reply","hex":")" + kMessage + "\"}\n", "bad.jsonl:1: a reply without a request"},
        BadRecording{"DoneFirst", kDone, "bad.jsonl:1: an end without a request"},
        BadRecording{"TwoRequests", kRequest + kRequest, "bad.jsonl:2: a request before the answer to line 1 ended"},
        BadRecording{"PositiveError", kRequest + R"({"dir":"done","error":5})" "\n", "bad.jsonl:2: \"error\" must be 0 or a negative errno"},
        BadRecording{"UnknownDir", R"({"dir":"sideways"})" "\n", "bad.jsonl:1: unknown \"dir\" \"sideways\""},
        BadRecording{"NoProtocol", R"({"dir":"request","hex":")" + kMessage + "\"}\n", "bad.jsonl:1: a request needs \"protocol\" and \"hex\""},
        BadRecording{"Empty", "", "bad.jsonl:0: the recording holds no request"}),
    [](const testing::TestParamInfo<BadRecording>& c) { return c.param.name; });

TEST(RecordingTest, MissingFileIsNamed)
{
    const ReplayPort::Loaded loaded = ReplayPort::Load("/nonexistent/rec.jsonl");
    EXPECT_FALSE(loaded.port);
    EXPECT_EQ(loaded.error.rfind("/nonexistent/rec.jsonl: cannot be read", 0), 0u) << loaded.error;
}

} // namespace
