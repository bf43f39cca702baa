// The daemon's log limiter on time the test gives it: a few lines, then a count per interval.
#include "driver/daemon/LogLimiter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using driver::DaemonClock;
using std::chrono::seconds;

struct Entry {
    int atSeconds;
    const char* line; // null: only time passes (Flush)
};

struct LimiterCase {
    const char* name;
    std::vector<Entry> entries;
    const char* written;
};

std::vector<LimiterCase> Cases()
{
    return {
        {"few lines pass as they are", {{0, "a"}, {1, "a"}}, "a\na\n"},
        {"repeats past the burst become one count at the end of the interval",
         {{0, "a"}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "a"}, {9, nullptr}, {10, nullptr}},
         "a\na\na (3 more in 10 s)\n"},
        {"each line has its own allowance",
         {{0, "a"}, {0, "a"}, {0, "b"}, {0, "a"}, {10, nullptr}},
         "a\na\nb\na (1 more in 10 s)\n"},
        {"a new interval writes the line again",
         {{0, "a"}, {0, "a"}, {0, "a"}, {10, "a"}},
         "a\na\na (1 more in 10 s)\na\n"},
        {"an interval without repeats writes no count", {{0, "a"}, {20, nullptr}}, "a\n"},
    };
}

TEST(LogLimiterTest, WritesABurstPerIntervalAndCountsTheRest)
{
    for (const LimiterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        driver::LogLimiter log(out, seconds(10), 2);
        const DaemonClock::time_point start{};
        for (const Entry& e : c.entries) {
            if (e.line)
                log.Write(e.line, start + seconds(e.atSeconds));
            else
                log.Flush(start + seconds(e.atSeconds));
        }
        EXPECT_EQ(out.str(), c.written);
    }
}

TEST(LogLimiterTest, IsDueWhenTheEarliestIntervalEnds)
{
    std::ostringstream out;
    driver::LogLimiter log(out, seconds(10), 1);
    const DaemonClock::time_point start{};
    EXPECT_FALSE(log.NextDue());
    log.Write("a", start + seconds(3));
    log.Write("b", start + seconds(1));
    ASSERT_TRUE(log.NextDue());
    EXPECT_EQ(*log.NextDue(), start + seconds(11));
    log.Flush(start + seconds(13));
    EXPECT_FALSE(log.NextDue());
}

} // namespace
