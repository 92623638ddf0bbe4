/*
 * Checks splitting text, measuring its display length and converting between encodings. Each test
 * compares literal input with literal results and shares no state with the others.
 */
#include "base/text_helpers.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

TEST(SplitString, KeepsEveryPieceBetweenSeparators) {
    struct Case {
        const char* text;
        char separator;
        Pieces pieces;
    };
    // Empty text gives no pieces at all; otherwise n separators give n + 1 pieces, so "$$" gives
    // three.
    const Case cases[] = {
        {"", '$', {}},
        {"$$", '$', {"", "", ""}},
        {"a//b", '/', {"a", "", "b"}},
        {"a/", '/', {"a", ""}},
        {"/a", '/', {"", "a"}},
        {"abc", '/', {"abc"}},
        {"T|PT_StartLogin|x", '|', {"T", "PT_StartLogin", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lectern::SplitString(c.text, c.separator), c.pieces) << c.text;
}

TEST(GetDoridedLength, CountsDigitsOnceAndLettersTwiceBesideIdeographs) {
    struct Case {
        const char* text;
        int length;
    };
    // Without ideographs the length is digits + letters + 1. With one, it is digits + 2 * (letters
    // + ideographs), without the extra 1: 张三abc gives 2 * (3 + 2) = 10.
    const Case cases[] = {
        {"Ab12", 5},                 // 2 digits + 2 letters + 1
        {"讲课", 4},                 // 2 ideographs, twice each
        {"讲A1", 5},                 // 1 digit + 2 * (1 letter + 1 ideograph)
        {"", 1},         {"αβ", 3},  // Greek small letters count as letters
        {"ΑΒ", 1},                   // capital Greek letters are not counted
        {"a b-c", 4},                // blanks and punctuation count nothing
        {"张三abc", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(lectern::GetDoridedLength(c.text), c.length) << c.text;
}

TEST(Codecs, RoundTripsThroughTheAnsiCodePageAndUtf16) {
    std::string ansi = lectern::WideToAnsi("讲课1班");
    // The literal is split before the 1 because a hex escape would otherwise take that digit in.
    EXPECT_EQ(ansi,
              "\xbd\xb2\xbf\xce"
              "1\xb0\xe0");
    EXPECT_EQ(lectern::AnsiToWide(ansi), "讲课1班");
    EXPECT_EQ(lectern::Utf8ToWString("讲a"), u"讲a");
    EXPECT_EQ(lectern::WStringToUtf8(u"讲a"), "讲a");
    // A byte that is not valid UTF-8 becomes the replacement character U+FFFD.
    EXPECT_EQ(lectern::Utf8ToCString("ok\xff"), "ok\xEF\xBF\xBD");
}

}  // namespace
