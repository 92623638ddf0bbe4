/*
 * Checks how a client's text is taken apart into sender and command, and how a delimited string is
 * split.
 */
#include <gtest/gtest.h>

#include "comm/command_text.h"

namespace crest::comm {
namespace {

TEST(CommandText, FormsOfAClientText) {
    const std::string raw = "10.0.0.5S|PS_StudentLogin|1234";
    EXPECT_EQ(HandlerText(raw), "10.0.0.5,PS_StudentLogin|1234");
    EXPECT_EQ(GroupForm(raw), "\"10.0.0.5\",\"PS_StudentLogin|1234\"");
    EXPECT_EQ(ClaimedSender(raw), "10.0.0.5");
    EXPECT_EQ(CommandWord(raw), "PS_StudentLogin");

    // Without a sender in front, the text passes through both forms unchanged and yields neither
    // sender nor command word.
    EXPECT_EQ(HandlerText("HeartBeat"), "HeartBeat");
    EXPECT_EQ(GroupForm("HeartBeat"), "HeartBeat");
    EXPECT_FALSE(ClaimedSender("HeartBeat"));
    EXPECT_FALSE(CommandWord("HeartBeat"));
    EXPECT_EQ(CommandWord("10.0.0.5S|HeartBeat"), "HeartBeat");
    EXPECT_FALSE(CommandWord("****CLIENTIPIS****,10.0.0.5"));
}

TEST(CommandText, SplitKeepsEmptyFields) {
    // A trailing delimiter yields a last empty field, yet an empty text yields no fields rather
    // than one empty one.
    EXPECT_EQ(SplitString("a||b|", '|'), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(SplitString("", '|').empty());
    EXPECT_EQ(SplitString("x", '|'), (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace crest::comm
