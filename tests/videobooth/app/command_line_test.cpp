// The booth's command line: the owner from the text before the first blank,
// the hand-off form from the number of arguments.

#include "dorided/booth_command_line.h"

#include <gtest/gtest.h>

namespace crest::booth {
namespace {

struct Case {
    std::vector<std::string> args;
    win::Hwnd owner;
    bool handOff;
    win::Hwnd notice;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, OwnerAndHandOff) {
    const BoothCommandLine line(GetParam().args);
    EXPECT_EQ(line.owner(), GetParam().owner);
    EXPECT_EQ(line.IsHandOff(), GetParam().handOff);
    EXPECT_EQ(line.NoticeWindow(), GetParam().notice);
    EXPECT_EQ(line.HandOffFolder(), GetParam().handOff ? GetParam().args[1] : "");
}

// Handles of the suite need more than 32 bits: 4097 << 24 | 5.
constexpr win::Hwnd kWide = (4097ull << 24) | 5;

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        Case{{}, 0, false, 0},                                     // no arguments: no owner
        Case{{"132456", "/home/t/photos"}, 132456, true, 132456},  // the teacher's form
        Case{{"132456"}, 0, false, 0},                             // a number alone: no blank
        // A folder with a blank stays one argument and keeps the hand-off ...
        Case{{"132456", "/home/t/my photos"}, 132456, true, 132456},
        // ... but split into two it is another form.
        Case{{"132456", "/home/t/my", "photos"}, 132456, false, 0},
        Case{{"Lectern", "/home/t"}, 0, true, 0},  // not a number: nobody to tell
        Case{{"", "/home/t"}, 0, true, 0},         // the text starts with the blank
        Case{{"12ab", "/home/t"}, 12, true, 12},   // the number up to the first other character
        Case{{"-5", "/home/t"}, 0, true, 0},
        Case{{"99999999999999999999", "/home/t"}, 0, true, 0},  // beyond 64 bits
        Case{{std::to_string(kWide), "/home/t"}, kWide, true, kWide}));

}  // namespace
}  // namespace crest::booth
