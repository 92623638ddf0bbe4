/*
 * Checks conversions between UTF-8, the ANSI code page and UTF-16 against results written out as
 * raw bytes. The ANSI code page is state shared by the whole process: the GBK tests need it to be
 * GBK when they start, so the test that switches it puts GBK back at its end.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

using namespace crest::text;

TEST(CodePage, GbkRoundTripOfChineseText) {
    const std::string utf8 = "课堂讲解";
    auto gbk = Utf8ToAnsiStrict(utf8);
    ASSERT_TRUE(gbk);
    EXPECT_EQ(*gbk, "\xBF\xCE\xCC\xC3\xBD\xB2\xBD\xE2");
    EXPECT_EQ(AnsiToUtf8(*gbk), utf8);
}

TEST(CodePage, UnconvertibleCharacterBecomesOneQuestionMark) {
    // The four-byte character gives one mark, not one per byte. The literal is split because "b"
    // would otherwise be read as a further hex digit of \x80.
    EXPECT_EQ(Utf8ToAnsi("a\xF0\x9F\x98\x80"
                         "b"),
              "a?b");
    EXPECT_FALSE(Utf8ToAnsiStrict("a\xF0\x9F\x98\x80"));
}

TEST(CodePage, NoOverlongUtf8FromGbk) {
    // GBK "中" must come out as three bytes, and ASCII as one.
    std::string out = AnsiToUtf8("A\xD6\xD0");
    EXPECT_EQ(out, "A\xE4\xB8\xAD");
    EXPECT_TRUE(IsValidUtf8(out));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong NUL
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(CodePage, Utf16CountsAndLittleEndianBytes) {
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("中文"), 2u);
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);
    EXPECT_EQ(Utf8ToUtf16Le("A中"), std::string("A\0\x2D\x4E", 4));
    EXPECT_EQ(Utf16LeToUtf8(std::string("A\0\x2D\x4E", 4)), "A中");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("x\xF0\x9F\x98\x80y")), "x\xF0\x9F\x98\x80y");
}

TEST(CodePage, ConfiguredCodePageIsUsed) {
    SetAnsiCodePage("ISO-8859-1");
    EXPECT_EQ(*Utf8ToAnsiStrict("\xC3\xA9"), "\xE9");
    SetAnsiCodePage("GBK");
}
