// The result shape every parser and set-up step returns: its message, and a failed result that is used
// as if it held a value.
#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MessageCase {
    base::Error error;
    const char* message;
};

TEST(ResultTest, TheMessageNamesTheInputAndThePlaceThatAreKnown)
{
    const MessageCase cases[] = {
        {{"scenario.json", "/networks/2/channel", "field 'channel' must be between 1 and 14", 0},
         "scenario.json: /networks/2/channel: field 'channel' must be between 1 and 14"},
        {{"", "line 3", "unknown step \"jump\"", 3}, "line 3: unknown step \"jump\""},
        {{"", "", "reply shorter than its fixed fields", 0}, "reply shorter than its fixed fields"},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(c.error.Message(), c.message);
}

TEST(ResultTest, HoldsEitherTheValueOrTheError)
{
    const base::Result<int> good = 7;
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.value(), 7);

    const base::Result<int> bad = base::Error{"<built-in>", "/", "field '(document)' is not valid JSON", 0};
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error().input, "<built-in>");
}

// A broken built-in input must not pass as an empty value: whoever takes the value hears of the error.
TEST(ResultTest, TakingTheValueOfAFailureStopsWithItsMessage)
{
    const base::Result<std::string> bad = base::Error{"<built-in>", "/bindings", "field 'bindings' is required", 0};
    try {
        (void)bad.value();
        ADD_FAILURE() << "no stop";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "no value: <built-in>: /bindings: field 'bindings' is required");
    }
}

} // namespace
