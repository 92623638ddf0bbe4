/*
 * Covers the texts exchanged with the update server: splitting them at bars, telling orders apart,
 * masking a password for the log and building what the agent sends. Each test passes literal texts
 * and compares the result, with no fixture.
 */
#include "patchpull/order_text.h"

#include <gtest/gtest.h>

namespace patchpull {
namespace {

TEST(SplitText, KeepsEmptyFields) {
    // There is one field more than there are bars, so even an empty text gives one empty field.
    EXPECT_EQ(SplitText("a|b|"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(SplitText(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitText("||"), (std::vector<std::string>{"", "", ""}));
}

TEST(ParseOrder, WordIsFieldOneComparedExactly) {
    struct Case {
        const char* text;
        OrderKind kind;
        std::size_t fields;
    } cases[] = {
        {"PT_HEARTBEAT", OrderKind::kNone, 1},
        {"S|PT_HEARTBEAT", OrderKind::kHeartbeat, 2},
        {"S|PS_FtpInfo|ftp://h:21/u/|user|pw", OrderKind::kFtpInfo, 5},
        {"S|PS_FtpInfo|ftp://h:21/u/|user", OrderKind::kFtpInfo, 4},
        {"S|PS_BeginUpload|a.run", OrderKind::kBeginUpload, 3},
        {"S|PS_BeginUpload", OrderKind::kBeginUpload, 2},
        {"S|PS_Restart", OrderKind::kRestart, 2},
        {"S|ps_restart", OrderKind::kOther, 2},
        {"S|PS_Restart ", OrderKind::kOther, 2},
        {"", OrderKind::kNone, 1},
    };
    for (const Case& c : cases) {
        // A missing field does not change the kind: PS_FtpInfo without its password is still
        // kFtpInfo, so code using an order must check fields.size() itself.
        const UpdateOrder order = ParseOrder(c.text);
        EXPECT_EQ(order.kind, c.kind) << c.text;
        EXPECT_EQ(order.fields.size(), c.fields) << c.text;
    }
}

TEST(OrderLogText, MasksTheFtpPasswordOnly) {
    // The password is field 4, counting from 0; the field after it stays readable.
    EXPECT_EQ(OrderLogText(ParseOrder("S|PS_FtpInfo|ftp://h:21/|teacher|s3cret|x")),
              "S|PS_FtpInfo|ftp://h:21/|teacher|***|x");
    EXPECT_EQ(OrderLogText(ParseOrder("S|Other|a|b|c")), "S|Other|a|b|c");
}

TEST(SentTexts, HelloAndReports) {
    // An empty version keeps the comma before it, so the number of fields stays the same.
    EXPECT_EQ(HelloText("192.168.1.20", "001a2b3c4d5e", ""),
              "****CLIENTIPIS****,192.168.1.20,001a2b3c4d5e,");
    EXPECT_EQ(UpdatedText("2.1"), "S|PT_UpdateInfo|1|2.1");
    EXPECT_EQ(UpdatedText(""), "S|PT_UpdateInfo|1|");
}

}  // namespace
}  // namespace patchpull
