// --card as the built utility, wlanctl and wlan-driverd take it: the kernel's card on a machine without
// one, auto falling back to the simulated card, and recordings that cannot be replayed.
#include "tests/support/DaemonProcess.h"

#include "resources/StatusTemplate130Ids.h"
#include "resources/UtilityTemplate102Ids.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace resources::utility_template102;
using namespace resources::status_template130;

namespace fs = std::filesystem;
using testing_support::DaemonProcess;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Starts the built programs as separate processes with different card options and judges them by
// exit status, output and the first line of their errors. A table gives the utility, wlanctl and
// the daemon one common way to be run, so that a refusal can be checked alike on all three. Bad
// recordings are made by editing the lines of a good one and writing the result to the test's
// temporary folder, which also holds the stores. Tests that need a machine without a wireless
// device skip themselves elsewhere.
const std::string kAssociated = std::string(WLAN_RECORDINGS_DIR) + "/associated-laptop.jsonl";
constexpr int kExitUsage = 2;

// One program run the way a user starts it with a card option, in folder.
struct Program {
    // Also the prefix the program puts before its error messages, so the checks build their
    // expected text from it.
    const char* name;
    ProgramRun (*run)(const fs::path& folder, const std::string& card);
};

ProgramRun RunUtil(const fs::path& folder, const std::string& card)
{
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the program opens it.
    std::ofstream(folder / "dump.script") << "dump\n";
    return RunProgram({WLANUTIL_PROGRAM, "--headless", "--store", (folder / "util.db").string(), "--script",
                       (folder / "dump.script").string(), "--card", card},
                      ProgramEnvironment(folder), folder);
}

ProgramRun RunCtl(const fs::path& folder, const std::string& card)
{
    return RunProgram({WLANCTL_PROGRAM, "--store", (folder / "ctl.db").string(), "--card", card, "list"},
                      ProgramEnvironment(folder), folder);
}

// A daemon that gets ready counts as status 0 and is stopped again, so that one serving by mistake fails
// the test instead of holding it.
ProgramRun RunDaemon(const fs::path&, const std::string& card)
{
    DaemonProcess daemon;
    ProgramRun run;
    if (daemon.Start({"--card", card})) {
        run.status = 0;
    } else {
        // Wait gives a raw wait status. A normal exit yields its code; death by a signal yields
        // 128 plus the signal number, such as 139 for signal 11, which cannot be mistaken for a
        // usage error.
        const int status = daemon.Wait();
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The daemon's log stands in for its error output; out stays empty for this program.
    run.err = daemon.Log();
    return run;
}

// The order matters: tests pick the utility as entry 0 and wlanctl as entry 1.
const Program kPrograms[] = {{"wlanutil", RunUtil}, {"wlanctl", RunCtl}, {"wlan-driverd", RunDaemon}};

std::string FirstLine(const std::string& text)
{
    // Without a line break, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

// Whether this machine has a wireless device the kernel's nl80211 could report.
bool HasWirelessDevice()
{
    std::error_code error;
    // The existence test has to come first: for a missing directory is_empty reports an error and
    // returns false, which would count as a device being present. The error_code overloads keep a
    // failed lookup from throwing.
    return fs::exists("/sys/class/ieee80211", error) && !fs::is_empty("/sys/class/ieee80211", error);
}

std::vector<std::string> LinesOf(const std::string& path)
{
    // A file that cannot be opened gives no lines, which is why callers assert a minimum count
    // before they edit them.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The reverse of LinesOf: every line gets its break back, the last one too, and no lines give an
// empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Each test gets its own temporary folder, but the runs within one test share it, and with it the
// store files.
class ProgramsCardChoiceTest : public ::testing::Test {
protected:
    ProgramRun Run(const Program& program, const std::string& card) { return program.run(m_folder.Path(), card); }

    // A recording of this text in the test's folder; its path.
    std::string Recording(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder.Path() / name;
        // Binary mode keeps the bytes as given, and the temporary stream is closed before the path
        // is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    const fs::path& Folder() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
};

TEST_F(ProgramsCardChoiceTest, TheKernelsCardOnAMachineWithoutOneIsAClearUsageError)
{
    if (HasWirelessDevice())
        GTEST_SKIP() << "this machine has a wireless device";
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun run = Run(program, "linux");
        EXPECT_EQ(run.status, kExitUsage) << run.err;
        // Only the start of the line is compared, so whatever follows this phrase is free to vary.
        EXPECT_THAT(FirstLine(run.err), StartsWith(std::string(program.name) + ": no wireless interface found"));
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ProgramsCardChoiceTest, AutoRunsOnTheSimulatedCardWhenTheKernelHasNone)
{
    if (HasWirelessDevice())
        GTEST_SKIP() << "this machine has a wireless device";
    const ProgramRun util = Run(kPrograms[0], "auto");
    ASSERT_EQ(util.status, 0) << util.err;
    ASSERT_EQ(util.dumps.size(), 1u) << util.out;
    EXPECT_EQ(MainControlOf(util.dumps[0], IDC_ADAPTER_LIST)["items"], nlohmann::json::array({"WRX50401"}));
    EXPECT_EQ(MainControlOf(util.dumps[0], IDC_SSID)["text"], "HomeNet");

    const ProgramRun ctl = Run(kPrograms[1], "auto");
    EXPECT_EQ(ctl.status, 0) << ctl.err;
    EXPECT_EQ(ctl.out, "Adapter\nWRX50401\n");

    // Started directly and not through the table, whose daemon entry stops the daemon before it
    // returns. This one must stay alive while wlanctl talks to its socket.
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.Start({"--card", "auto"})) << daemon.Log();
    const ProgramRun served = RunProgram({WLANCTL_PROGRAM, "--daemon", daemon.SocketPath(), "list"},
                                         ProgramEnvironment(Folder()), Folder());
    EXPECT_EQ(served.status, 0) << served.err;
    EXPECT_EQ(served.out, "Adapter\nWRX50401\n");
}

// A recording that cannot be replayed stops each program before it starts, naming the file and line.
TEST_F(ProgramsCardChoiceTest, ARecordingThatCannotBeReplayedIsRefusedWithItsFileAndLine)
{
    const std::vector<std::string> lines = LinesOf(kAssociated);
    // The edits below index into the first lines of the recording and would run past the end of a
    // shorter or unreadable one.
    ASSERT_GT(lines.size(), 6u);
    const auto with = [&](std::size_t at, const std::string& line) {
        std::vector<std::string> changed = lines;
        changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at), line);
        return Joined(changed);
    };
    const auto replaced = [&](std::size_t at, const std::string& line) {
        std::vector<std::string> changed = lines;
        changed[at] = line;
        return Joined(changed);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string error; // after "PROGRAM: FILE"
    };
    const Case cases[] = {
        {"not-json", with(4, "{\"dir\":\"reply\",\"hex\":"), ":5: not a recording line (a JSON object with \"dir\")"},
        {"not-an-object", with(0, "[1, 2]"), ":1: not a recording line (a JSON object with \"dir\")"},
        {"unknown-dir", with(3, R"({"dir":"answer","hex":"00"})"), ":4: unknown \"dir\" \"answer\""},
        {"short-hex", with(4, R"({"dir":"reply","hex":"2800000010"})"), ":5: \"hex\" is not a whole netlink message"},
        {"request-inside-answer",
         with(5, R"({"dir":"request","protocol":16,"hex":"140000001c000003000000000000000005000000"})"),
         ":6: a request before the answer to line 4 ended"},
        {"positive-error", replaced(2, R"({"dir":"done","error":5})"), ":3: \"error\" must be 0 or a negative errno"},
        {"truncated", Joined({lines.begin(), lines.begin() + 5}), ":5: the recording ends inside the answer to line 4"},
        {"reply-first", Joined({lines.begin() + 1, lines.end()}), ":1: a reply without a request"},
        {"empty", "", ":0: the recording holds no request"},
    };
    for (const Case& c : cases) {
        const std::string path = Recording(std::string(c.name) + ".jsonl", c.text);
        for (const Program& program : kPrograms) {
            SCOPED_TRACE(std::string(c.name) + " in " + program.name);
            const ProgramRun run = Run(program, "replay:" + path);
            EXPECT_EQ(run.status, kExitUsage) << run.err;
            // The whole line is compared, so path, line number and wording must agree across the
            // three programs.
            EXPECT_EQ(FirstLine(run.err), std::string(program.name) + ": " + path + c.error);
            EXPECT_EQ(run.out, "");
        }
    }
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        // This file is never written. It stands apart from the table because its message names no
        // line.
        const std::string missing = (Folder() / "missing.jsonl").string();
        const ProgramRun run = Run(program, "replay:" + missing);
        EXPECT_EQ(run.status, kExitUsage) << run.err;
        EXPECT_EQ(FirstLine(run.err),
                  std::string(program.name) + ": " + missing + ": cannot be read: No such file or directory");
    }
}

// The interfaces are listed but nothing after: no adapter answers the utility's or wlanctl's 802.11 query,
// and the file and line where the search began are told.
TEST_F(ProgramsCardChoiceTest, ARecordingWithoutTheRunsRequestsFailsThemAndNamesTheFile)
{
    const std::vector<std::string> lines = LinesOf(kAssociated);
    ASSERT_GT(lines.size(), 6u);
    const std::string path = Recording("interfaces-only.jsonl", Joined({lines.begin(), lines.begin() + 6}));
    const std::string told = path + ":1: the run sent a request the recording does not hold";

    const ProgramRun util = Run(kPrograms[0], "replay:" + path);
    EXPECT_EQ(util.status, 0) << util.err;
    ASSERT_EQ(util.dumps.size(), 1u) << util.out;
    // The utility still ends with status 0; that it gave up shows in the dump's "exited" flag and
    // in its error output.
    EXPECT_EQ(util.dumps[0]["exited"], true);
    EXPECT_THAT(util.err, HasSubstr(told));

    // Spelled out here because the table's wlanctl entry runs "list", and this test needs
    // "status".
    const ProgramRun ctl = RunProgram({WLANCTL_PROGRAM, "--store", (Folder() / "ctl.db").string(), "--card",
                                       "replay:" + path, "status"},
                                      ProgramEnvironment(Folder()), Folder());
    // A status of its own for a missing adapter, distinct from the 2 of a usage error: the
    // recording itself was accepted.
    EXPECT_EQ(ctl.status, 3) << ctl.err;
    EXPECT_THAT(ctl.err, HasSubstr(told));
    EXPECT_THAT(ctl.err, HasSubstr("wlanctl: no wireless adapter found"));
}

// Without the access point's station entry the link is still shown from the scan; each request the
// recording lacks is told with the file and the line the search began at.
TEST_F(ProgramsCardChoiceTest, ARecordingWithoutTheStationEntryStillShowsTheLink)
{
    std::vector<std::string> kept;
    // Changes only at a request line, so the replies and the end marker that follow share the fate
    // of their request. Dropping the request alone would leave replies without one, which the
    // loader refuses.
    bool skipping = false;
    for (const std::string& line : LinesOf(kAssociated)) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        if (entry["dir"] == "request")
            // NL80211_CMD_GET_STATION (17) is the generic netlink command byte after the 16-byte header.
            skipping = entry["hex"].get<std::string>().substr(32, 2) == "11";
        if (!skipping)
            kept.push_back(line);
    }
    // Makes sure the recording did hold a station request; otherwise the run below would test the
    // unchanged recording.
    ASSERT_LT(kept.size(), LinesOf(kAssociated).size());
    const std::string path = Recording("no-station.jsonl", Joined(kept));
    // One dump comes before the wait and one after it, so the link must also still be shown later
    // in the run and not just at the start.
    const ProgramRun util =
        RunWlanutil(WLANUTIL_PROGRAM, Folder(),
                    {"dump\nwait 6000\ndump\n", Folder() / "util.db", {}, {"--card", "replay:" + path}});
    ASSERT_EQ(util.status, 0) << util.err;
    ASSERT_EQ(util.dumps.size(), 2u) << util.out;
    for (const nlohmann::json& dump : util.dumps) {
        // The expected name is the UTF-8 form of "Café", so this also covers a network name beyond
        // ASCII.
        EXPECT_EQ(MainControlOf(dump, IDC_SSID)["text"], "Caf\xC3\xA9");
        EXPECT_EQ(MainControlOf(dump, IDC_STATUS)["text"], "Connected: 00-11-22-33-44-55");
    }
    // Path and message are looked for separately, which leaves the line number between them open.
    EXPECT_THAT(util.err, HasSubstr(path + ":"));
    EXPECT_THAT(util.err, HasSubstr(": the run sent a request the recording does not hold (protocol 16, 40 bytes)"));
}

} // namespace
} // namespace test
