// The file scrambler through its exports.

#include <gtest/gtest.h>

#include <filesystem>

#include "file_limit.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "siteprobe/siteprobe.h"

namespace {

using crest::harness::ReadFile;
using crest::harness::WriteFile;

// Scrambles and unscrambles real files in a temporary directory, judging the two exports by their
// return value, 1 for success and 0 for failure, and by the bytes they leave on disk. File writes
// an input and returns its path, while Path only names a file for an export to create. Every test
// has a fixture and so a directory of its own, which lets the tests reuse short names such as "s"
// and "p".
class ScramblerTest : public ::testing::Test {
  protected:
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    std::string Path(const std::string& name) { return dir_.File(name); }
    crest::harness::TempDir dir_{"scramble"};
};

TEST_F(ScramblerTest, ARoundTripGivesTheFileBack) {
    std::string plain("lesson notes\0\x01\xFF 课堂", 24);
    const std::string source = File("plain.txt", plain);
    ASSERT_EQ(EncryptMyFile(source.c_str(), Path("s.bin").c_str(), "Pa55word!"), 1);
    const std::string scrambled = ReadFile(Path("s.bin"));
    // The scrambled form costs a fixed five bytes: the empty source in a later test also comes out
    // as 5.
    EXPECT_EQ(scrambled.size(), plain.size() + 5);
    EXPECT_EQ(scrambled.find("lesson"), std::string::npos);
    ASSERT_EQ(DecryptMyFile(Path("s.bin").c_str(), Path("back.txt").c_str(), "Pa55word!"), 1);
    EXPECT_EQ(ReadFile(Path("back.txt")), plain);
}

TEST_F(ScramblerTest, PasswordsThatDifferInBitSevenShareAKey) {
    const std::string source = File("p", "abc");
    ASSERT_EQ(EncryptMyFile(source.c_str(), Path("s").c_str(), "ab"), 1);
    // Here 0xE1 is 'a' (0x61) with bit seven set and 0xE2 is 'b' (0x62) likewise, so both
    // passwords agree in their lower seven bits.
    EXPECT_EQ(DecryptMyFile(Path("s").c_str(), Path("b").c_str(), "\xE1\xE2"), 1);
    EXPECT_EQ(ReadFile(Path("b")), "abc");
}

TEST_F(ScramblerTest, EmptyPasswordAndEmptySource) {
    const std::string source = File("empty", "");
    ASSERT_EQ(EncryptMyFile(source.c_str(), Path("s").c_str(), ""), 1);
    EXPECT_EQ(ReadFile(Path("s")).size(), 5u);
    ASSERT_EQ(DecryptMyFile(Path("s").c_str(), Path("b").c_str(), ""), 1);
    // Checked apart from the content, since an empty text alone would not prove that a file was
    // made.
    EXPECT_TRUE(std::filesystem::exists(Path("b")));
    EXPECT_EQ(ReadFile(Path("b")), "");
}

TEST_F(ScramblerTest, AWrongPasswordOrAPlainFileWritesNothing) {
    const std::string source = File("p", "some text to hide");
    ASSERT_EQ(EncryptMyFile(source.c_str(), Path("s").c_str(), "right"), 1);
    EXPECT_EQ(DecryptMyFile(Path("s").c_str(), Path("out").c_str(), "wrong"), 0);
    EXPECT_EQ(DecryptMyFile(source.c_str(), Path("out").c_str(), "right"), 0);
    // Three bytes cannot even hold the five that scrambling adds.
    EXPECT_EQ(DecryptMyFile(File("short", "abc").c_str(), Path("out").c_str(), "right"), 0);
    EXPECT_EQ(DecryptMyFile(Path("missing").c_str(), Path("out").c_str(), "right"), 0);
    EXPECT_EQ(EncryptMyFile(Path("missing").c_str(), Path("out").c_str(), "right"), 0);
    // All five refused calls name the same target, so one check covers them.
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

TEST_F(ScramblerTest, InPlaceWorksBothWays) {
    const std::string path = File("doc", "in place");
    ASSERT_EQ(EncryptMyFile(path.c_str(), path.c_str(), "k"), 1);
    EXPECT_NE(ReadFile(path), "in place");
    ASSERT_EQ(DecryptMyFile(path.c_str(), path.c_str(), "k"), 1);
    EXPECT_EQ(ReadFile(path), "in place");
}

TEST_F(ScramblerTest, AFailingWriteLeavesTheSourceAsItWas) {
    const std::string plain(4000, 'q');
    const std::string path = File("big", plain);
    {
        // The limit must end with this block: the checks after it need normal writes again. At 100
        // bytes it stops the 4000-byte output partway.
        setup_test::FileSizeLimit limit(100);
        EXPECT_EQ(EncryptMyFile(path.c_str(), path.c_str(), "k"), 0);
    }
    EXPECT_EQ(ReadFile(path), plain);
    EXPECT_EQ(EncryptMyFile(path.c_str(), Path("no/such/folder/x").c_str(), "k"), 0);
    // Only "big" may be left, so a partly written helper file in the folder would fail this count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
