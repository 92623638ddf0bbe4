// The profile-file reader: the system's rules as a table.

#include "platform/text/profile.h"

#include <gtest/gtest.h>

#include "harness/files.h"
#include "harness/temp_dir.h"

namespace {

using crest::text::ProfileFile;
using crest::text::ReadProfileString;

const char* const kFile =
    "; settings\r\n"
    "stray=outside any section\r\n"
    "[ParamSet]\r\n"
    "  Brightness =  60  \r\n"
    "Camera=\"  USB Camera  \"\r\n"
    "Quote='a'b'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "brightness=second copy\r\n"
    "[ Product Specification ]\r\n"
    "Product=Windows Server 2003, Standard Edition\r\n"
    "[paramset]\r\n"
    "Late=later section of the same name\r\n"
    "[ClassSet]\n"
    "Imgs=照片1.jpg|照片2.jpg\n";

struct Case {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: missing
};

class ProfileRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProfileRulesTest, ReadsAsTheSystemDoes) {
    const ProfileFile file = ProfileFile::Parse(kFile);
    const auto value = file.Get(GetParam().section, GetParam().key);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(value) << *value;
    } else {
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRulesTest,
    ::testing::Values(Case{"ParamSet", "Brightness", "60"}, Case{"PARAMSET", "brightness", "60"},
                      Case{"ParamSet", "Camera", "  USB Camera  "},
                      Case{"ParamSet", "Quote", "a'b"}, Case{"ParamSet", "Empty", ""},
                      Case{"ParamSet", "NoEquals", nullptr}, Case{"ParamSet", "Late", nullptr},
                      Case{"ParamSet", "stray", nullptr}, Case{"ParamSet", "Missing", nullptr},
                      Case{"Nowhere", "Product", nullptr},
                      Case{"product specification", "PRODUCT",
                           "Windows Server 2003, Standard Edition"},
                      Case{"ClassSet", "Imgs", "照片1.jpg|照片2.jpg"}));

TEST(ProfileFileTest, ReadsToTheCallersLimitOrWhole) {
    crest::harness::TempDir dir;
    const std::string path = dir.File("param.ini");
    ASSERT_TRUE(
        crest::harness::WriteFile(path, "[S]\nName=" + std::string(300, 'x') + "\nWide=ab照片\n"));
    EXPECT_EQ(ReadProfileString(path, "S", "Name", "", 259).size(), 259u);
    EXPECT_EQ(ReadProfileString(path, "S", "Name").size(), 300u);
    EXPECT_EQ(ReadProfileString(path, "S", "Wide", "", 3), "ab照");
    EXPECT_EQ(ReadProfileString(path, "S", "Gone", "fallback"), "fallback");
    EXPECT_EQ(ReadProfileString(dir.File("none.ini"), "S", "Name", "d"), "d");
    EXPECT_EQ(crest::text::CutToUtf16Units("a\xF0\x9F\x98\x80"
                                           "b",
                                           2),
              "a");  // no half pair
}

TEST(ProfileFileTest, ReadsEachEncodingOfTheSystem) {
    const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\x67\x71\n\0", 18);
    EXPECT_EQ(ProfileFile::Parse(utf16).Get("S", "K"), "照");
    EXPECT_EQ(ProfileFile::Parse("\xEF\xBB\xBF[S]\nK=v\n").Get("s", "k"), "v");
    EXPECT_EQ(ProfileFile::Parse("[S]\nK=\xD5\xD5\n").Get("S", "K"), "照");  // GBK
}

}  // namespace
