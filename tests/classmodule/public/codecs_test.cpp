/*
 * Checks the conversions between UTF-8, ANSI and URL text by comparing exact bytes, and the
 * program folder by its shape alone. The ANSI bytes expected are those of GBK, where 中 is D6 D0.
 */
#include <gtest/gtest.h>

#include "deskpanel/codecs.h"

namespace deskpanel {
namespace {

TEST(CodecsTest, UrlEncodeComponentKeepsUnreservedAndEncodesTheRest) {
    EXPECT_EQ(UrlEncodeComponent("a b~c/"), "a%20b~c%2F");
    EXPECT_EQ(UrlEncodeComponent("-_.~Az09"), "-_.~Az09");
    EXPECT_EQ(UrlEncodeComponent("\xD6\xD0|+"), "%D6%D0%7C%2B");
}

TEST(CodecsTest, QueryValuesTakeTheUtf8FormOfTheirAnsiText) {
    // A space becomes + here but %20 in UrlEncodeComponent.
    EXPECT_EQ(QueryValue("a b|文"), "a+b%7C%E6%96%87");
    EXPECT_EQ(QueryValue("T001"), "T001");
}

TEST(CodecsTest, AnsiConversionsStopAtTheFirstZeroByte) {
    // The explicit length 5 keeps the zero byte and the x behind it in the input.
    EXPECT_EQ(Utf8ToAnsi(std::string("中\0x", 5)), "\xD6\xD0");
    EXPECT_EQ(AnsiToUtf8(std::string("\xD6\xD0\0y", 4)), "中");
    EXPECT_EQ(AnsiToCString("\xD6\xD0"), "中");
    EXPECT_STREQ(Utf8ToAnsiArray("中文").get(), "\xD6\xD0\xCE\xC4");
}

TEST(CodecsTest, AnsiBufferIsCutWholeAndTerminated) {
    char buffer[4];
    // Cutting drops 文 whole, never half of it.
    WideToAnsiBuffer("中文", buffer, sizeof buffer);  // 4 bytes do not fit with the terminator
    EXPECT_STREQ(buffer, "\xD6\xD0");
    WideToAnsiBuffer("ab", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ab");
}

TEST(CodecsTest, ModuleDirIsTheProgramFolderWithItsSlash) {
    const std::string dir = GetModuleDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
}

}  // namespace
}  // namespace deskpanel
