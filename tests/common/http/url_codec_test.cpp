#include "common/http/url_codec.h"

#include <gtest/gtest.h>

#include "common/http/text_codec.h"

namespace {

using namespace crest::http;

TEST(HexPairToByte, ReadsBothCasesAndTreatsOthersAsSaid) {
    EXPECT_EQ(HexPairToByte('a', 'F'), 0xAF);
    EXPECT_EQ(HexPairToByte('4', '1'), 0x41);
    EXPECT_EQ(HexPairToByte('4', 'g'), 0xFF);  // bad second digit
    EXPECT_EQ(HexPairToByte('g', '4'), 0xF4);  // bad first digit counts as 15
}

TEST(UrlEncode, KeepsAlnumOnlyAndEncodesUtf8) {
    EXPECT_EQ(UrlEncode("a b.c"), "a+b%2Ec");
    EXPECT_EQ(UrlEncode("\t"), "+");
    EXPECT_EQ(UrlEncode("-_.~"), "%2D%5F%2E%7E");
    EXPECT_EQ(UrlEncode("\xD6\xD0"), "%E4%B8%AD");  // GBK 中
    EXPECT_EQ(UrlEncode(std::string("ab\0cd", 5)), "ab");
}

TEST(UrlDecode, DecodesPercentAndPlus) {
    EXPECT_EQ(UrlDecodeBytes("%41+"), "A ");
    EXPECT_EQ(UrlDecodeBytes("a+b%2Bc"), "a b+c");
    // A cut-off escape is kept as it stands and never read past the end.
    EXPECT_EQ(UrlDecodeBytes("x%4"), "x%4");
    EXPECT_EQ(UrlDecodeBytes("%"), "%");
    EXPECT_EQ(UrlDecode("%E4%B8%AD"), "\xD6\xD0");
    EXPECT_EQ(UrlDecode("ab%00cd"), "ab");
}

// The forms the peers read differ in what stays and what a space becomes;
// one input through each shows where they part.
TEST(PercentEncode, EachRuleKeepsItsMarks) {
    const std::string in = std::string("a Z9-._~!*'()/:%+|\x01\xD6\0", 21);
    struct Case {
        const char* rule;
        std::string_view keep;
        SpaceForm space;
        std::string out;
    };
    const Case cases[] = {
        {"unreserved", kUnreservedMarks, SpaceForm::kPercent,
         "a%20Z9-._~%21%2A%27%28%29%2F%3A%25%2B%7C%01%D6%00"},
        {"unreserved, plus", kUnreservedMarks, SpaceForm::kPlus,
         "a+Z9-._~%21%2A%27%28%29%2F%3A%25%2B%7C%01%D6%00"},
        {"uri component", kUriComponentMarks, SpaceForm::kPercent,
         "a%20Z9-._~!*'()%2F%3A%25%2B%7C%01%D6%00"},
        {"printable", kPrintableMarks, SpaceForm::kPercent, "a%20Z9-._~!*'()/:%+|%01%D6%00"},
        {"letters and digits", "", SpaceForm::kPlusWhiteSpace,
         "a+Z9%2D%2E%5F%7E%21%2A%27%28%29%2F%3A%25%2B%7C%01%D6%00"},
    };
    for (const Case& c : cases) EXPECT_EQ(PercentEncode(in, c.keep, c.space), c.out) << c.rule;
    // Only the HTTP service's form turns every white space byte into '+'.
    EXPECT_EQ(PercentEncode("\t\n", "", SpaceForm::kPlus), "%09%0A");
    EXPECT_EQ(PercentEncode("\t\n", "", SpaceForm::kPlusWhiteSpace), "++");
}

TEST(PercentDecode, FormIsLenientAndStrictFails) {
    struct Case {
        std::string in;
        std::string form;    // PercentRule::kForm
        std::string strict;  // PercentRule::kStrict, "<fail>" for nullopt
    };
    const Case cases[] = {
        {"%41+%2b", "A +", "A++"},
        {"%e4%B8%ad", "\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"x%4", "x%4", "<fail>"},
        {"%", "%", "<fail>"},
        {"%4g", "\xFF", "<fail>"},  // a bad second digit
        {"%g4", "\xF4", "<fail>"},  // a bad first digit counts as 15
        {"%00a", std::string("\0a", 2), std::string("\0a", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentDecode(c.in, PercentRule::kForm).value_or("<fail>"), c.form) << c.in;
        EXPECT_EQ(PercentDecode(c.in, PercentRule::kStrict).value_or("<fail>"), c.strict) << c.in;
    }
}

TEST(UrlCodec, RoundTripsChineseText) {
    const std::string gbk = Utf8ToGbk("课堂资料 2024/03");
    EXPECT_EQ(UrlDecode(UrlEncode(gbk)), gbk);
}

TEST(TextCodec, UsesProperUtf8FormsBothWays) {
    // Below U+0800 a character takes two bytes, not an overlong three-byte form.
    EXPECT_EQ(GbkToUtf8("\xA1\xA4"), "\xC2\xB7");  // GBK middle dot U+00B7
    EXPECT_EQ(GbkToUtf8("\xA6\xC1"), "\xCE\xB1");  // Greek alpha U+03B1
    EXPECT_EQ(GbkToUtf8("a\xD6\xD0z"), "a中z");
    EXPECT_EQ(GbkToUtf8(std::string("a\0b", 3)), "ab");  // zero bytes dropped
    EXPECT_EQ(Utf8ToGbk("\xC2\xB7"), "\xA1\xA4");
    EXPECT_EQ(Utf8ToGbk("中文"), "\xD6\xD0\xCE\xC4");
    // A four-byte character GBK lacks becomes one '?', and the text goes on.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");
    // A cut-off sequence is not read past the end.
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8"), "a??");
    EXPECT_EQ(GbkToUtf8("a\xD6"), "a?");
}

}  // namespace
