/*
 * Checks how a local time is written out for each numeric type and how clock text is moved on by
 * two seconds. A fixed time gives exact results, while the current time can only be matched
 * against a pattern. A type without a format gives empty text in both cases.
 */
#include "base/local_time.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(FormatLocalTime, ByType) {
    lectern::LocalTime t{2024, 3, 3, 9, 5, 7, 5};
    EXPECT_EQ(lectern::FormatLocalTime(1, t), "2024-03-03 09:05:07");
    EXPECT_EQ(lectern::FormatLocalTime(2, t), "20240303_090507");
    EXPECT_EQ(lectern::FormatLocalTime(4, t), "2024030309050705");
    t.millisecond = 123;
    // Milliseconds are padded to two digits, not three, so 5 ends in 05 and 123 in 123, and the
    // text's length varies.
    EXPECT_EQ(lectern::FormatLocalTime(4, t), "20240303090507123");
    EXPECT_EQ(lectern::FormatLocalTime(3, t), "");
    EXPECT_EQ(lectern::FormatLocalTime(0, t), "");
}

TEST(GetLocalTimeString, FormatsNow) {
    EXPECT_TRUE(std::regex_match(lectern::GetLocalTimeString(1),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_TRUE(std::regex_match(lectern::GetLocalTimeString(2), std::regex(R"(\d{8}_\d{6})")));
    EXPECT_EQ(lectern::GetLocalTimeString(3), "");
}

TEST(AdvanceClockText, MovesTwoSecondsOnWithCarries) {
    struct Case {
        const char* before;
        const char* after;
    };
    // Text is changed only if it has one blank and three ':' parts after it. 10:15:59 becomes 61
    // seconds, which carries to 10:16:01.
    const Case cases[] = {
        {"2024-03-03 23:59:58", "2024-03-03 24:00:00"},  // the hour does not wrap
        {"2024-03-03 10:15:59", "2024-03-03 10:16:01"},
        {"2024-03-03 10:15:20", "2024-03-03 10:15:22"},
        {"d x:y:z", "d 00:00:02"},                 // non-numbers read as 0
        {"2024-03-03", "2024-03-03"},              // no time part
        {"2024-03-03 10:15", "2024-03-03 10:15"},  // two ':'-parts
        {"a b c", "a b c"},                        // two blanks
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        lectern::AdvanceClockText(text);
        EXPECT_EQ(text, c.after) << c.before;
    }
}

}  // namespace
