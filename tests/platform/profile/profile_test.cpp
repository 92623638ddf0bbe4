// The profile-file reader: the system's rules as a table.

#include "platform/text/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

namespace writing {

using crest::text::UpdateProfileText;
using crest::text::WriteProfileString;

struct EditCase {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // nullptr: refused
};

class ProfileEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ProfileEditTest, EditsOnlyThatKey) {
    const EditCase& c = GetParam();
    const auto after = UpdateProfileText(c.before, c.section, c.key, c.value);
    if (c.after == nullptr) {
        EXPECT_FALSE(after) << *after;
    } else {
        ASSERT_TRUE(after);
        EXPECT_EQ(*after, c.after);
        EXPECT_EQ(ProfileFile::Parse(*after).Get(c.section, c.key), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileEditTest,
    ::testing::Values(
        // a key in any case keeps its spelling, its indentation and the other lines
        EditCase{"; kept\r\n[ParamSet]\r\n  currentdev = Old \r\nCurrentRatio=640*480\r\n",
                 "PARAMSET", "CurrentDev", "Doc Camera",
                 "; kept\r\n[ParamSet]\r\n  currentdev=Doc Camera\r\nCurrentRatio=640*480\r\n"},
        // a missing key goes after the section's last entry, before the next section
        EditCase{"[ParamSet]\nCurrentDev=A\n\n[ClassSet]\nImgs=x|\n", "paramset", "CurrentRatio",
                 "1280*720",
                 "[ParamSet]\nCurrentDev=A\nCurrentRatio=1280*720\n\n[ClassSet]\nImgs=x|\n"},
        // an empty section gets its first key under its header; only the first section counts
        EditCase{"[S]\n[s]\nK=later\n", "S", "K", "v", "[S]\nK=v\n[s]\nK=later\n"},
        // a missing section is added at the end, also after a last line without its break
        EditCase{"[A]\nK=1", "ClassSet", "Imgs", "照片1.jpg|",
                 "[A]\nK=1\n[ClassSet]\nImgs=照片1.jpg|\n"},
        EditCase{"", "ClassSet", "Imgs", "", "[ClassSet]\nImgs=\n"},
        // values the reader would change are quoted, so they read back as written
        EditCase{"[S]\nK=1\n", "S", "K", " padded ", "[S]\nK=\" padded \"\n"},
        EditCase{"[S]\nK=1\n", "S", "K", "'quoted'", "[S]\nK=\"'quoted'\"\n"},
        // a line break would make lines of its own; malformed names
        EditCase{"[S]\nK=1\n", "S", "K", "x\n[Evil]\nK=2", nullptr},
        EditCase{"[S]\n", "S", "K=", "v", nullptr}, EditCase{"[S]\n", "S]", "K", "v", nullptr},
        EditCase{"[S]\n", "", "K", "v", nullptr}));

TEST(ProfileWriteTest, ReplacesTheFileInItsEncodingAndKeepsItsMode) {
    crest::harness::TempDir dir;
    const std::string path = dir.File("param.ini");
    std::string error;
    ASSERT_TRUE(WriteProfileString(path, "ParamSet", "CurrentDev", "展台摄像头", &error)) << error;
    EXPECT_EQ(ReadProfileString(path, "ParamSet", "CurrentDev"), "展台摄像头");

    // UTF-16LE stays UTF-16LE; the ANSI code page stays while the value fits it.
    const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\x67\x71\n\0", 18);
    ASSERT_TRUE(crest::harness::WriteFile(path, utf16));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteProfileString(path, "S", "New", "片"));
    const std::string wide = crest::harness::ReadFile(path);
    EXPECT_EQ(wide.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(ReadProfileString(path, "S", "K"), "照");
    EXPECT_EQ(ReadProfileString(path, "S", "New"), "片");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_TRUE(crest::harness::WriteFile(path, "[S]\nK=\xD5\xD5\n"));  // GBK
    ASSERT_TRUE(WriteProfileString(path, "S", "New", "片"));
    EXPECT_EQ(crest::harness::ReadFile(path), "[S]\nK=\xD5\xD5\nNew=\xC6\xAC\n");

    // GBK whose other bytes happen to be well-formed UTF-8 once the edit took
    // out the last sequence that is not ("讯" is D1 B6): read as UTF-8 it
    // would be another text, so the file becomes UTF-8 and keeps its values.
    ASSERT_TRUE(crest::harness::WriteFile(path, "[S]\nA=\xD1\xB6\nB=\xD6\xD0\xCE\xC4\n"));
    ASSERT_TRUE(WriteProfileString(path, "S", "B", "x"));
    EXPECT_EQ(ReadProfileString(path, "S", "A"), "讯");
    EXPECT_EQ(ReadProfileString(path, "S", "B"), "x");

    // Nothing is left beside it, and a file that cannot be replaced says why.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_FALSE(WriteProfileString(dir.File("none/param.ini"), "S", "K", "v", &error));
    EXPECT_NE(error.find("none/param.ini"), std::string::npos) << error;
}

}  // namespace writing

}  // namespace
