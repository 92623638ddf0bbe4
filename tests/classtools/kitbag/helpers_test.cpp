/*
 * Checks the helpers for text, points, folders, caller buffers, the log and program starts at
 * their limits. Pure functions are compared with literal results, while those that touch the disk
 * work in a temporary folder. WriteOperationLog takes no path, so SetLogFolder has to come before
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "kitbag/geometry.h"
#include "kitbag/helpers.h"
#include "kitbag/operation_log.h"
#include "kitbag/window_exports.h"

namespace kitbag {
namespace {

namespace fs = std::filesystem;

TEST(SplitString, KeepsEmptyParts) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitString("a|b|", '|'), (V{"a", "b", ""}));
    // Empty text gives no parts at all, whereas a lone separator gives two empty ones, so a caller
    // must check the size before reading the first part.
    EXPECT_EQ(SplitString("", '|'), V{});
    EXPECT_EQ(SplitString("abc", '|'), V{"abc"});
    EXPECT_EQ(SplitString("|", '|'), (V{"", ""}));
}

TEST(TextConverters, NoTextGivesEmptyText) {
    EXPECT_EQ(AnsiToUtf8(nullptr), "");
    EXPECT_EQ(AnsiToUtf8("\xD5\xC5"), "张");  // GBK
    EXPECT_EQ(Utf8ToAnsi("张"), "\xD5\xC5");
}

TEST(TextConverters, CutToWideCharactersWithoutHalfOnes) {
    EXPECT_EQ(CutToUtf16Units("abc", 5), "abc");
    // The limit counts UTF-16 units, not bytes: each of these characters is one unit but three
    // bytes in UTF-8, so a limit of 2 keeps six bytes.
    EXPECT_EQ(CutToUtf16Units("李明同学", 2), "李明");
    // "😀" takes two units: a cut through it leaves it out whole.
    EXPECT_EQ(CutToUtf16Units("a😀b", 2), "a");
    EXPECT_EQ(CutToUtf16Units("a😀b", 3), "a😀");
    EXPECT_EQ(CutToUtf16Units(std::string(300, 'x'), 259).size(), 259u);
}

TEST(IsPointInside, BorderIsOutside) {
    // The first three points lie on the left (x = 10), right (x = 20) and top (y = 10) edges;
    // 11,19 is one step inside.
    EXPECT_FALSE(IsPointInside(10, 15, 10, 10, 20, 20));
    EXPECT_FALSE(IsPointInside(20, 15, 10, 10, 20, 20));
    EXPECT_FALSE(IsPointInside(15, 10, 10, 10, 20, 20));
    EXPECT_TRUE(IsPointInside(11, 19, 10, 10, 20, 20));
}

TEST(MakeDirs, MakesEveryLevelAndNormalisesSeparators) {
    crest::harness::TempDir tmp;
    // MakeDirs rewrites its argument, so this has to be a variable; the second call below gets the
    // normalised path with its closing slash.
    std::string path = tmp.path() + "\\a\\b/c";
    EXPECT_EQ(MakeDirs(path), 0);
    EXPECT_EQ(path, tmp.path() + "/a/b/c/");
    EXPECT_TRUE(fs::is_directory(tmp.path() + "/a/b/c"));
    // All there already: nothing to do, still 0.
    EXPECT_EQ(MakeDirs(path), 0);

    // A file in the way stops it.
    crest::harness::WriteFile(tmp.path() + "/file", "x");
    std::string blocked = tmp.path() + "/file/sub";
    EXPECT_EQ(MakeDirs(blocked), -1);
}

TEST(CallerBuffer, CutTo259BytesWithoutHalfCharacters) {
    char buffer[kTextBufferSize];
    // Leaves no zero byte in the buffer, so the end of the text found below must have been written
    // by CopyToCallerBuffer.
    std::memset(buffer, 'x', sizeof buffer);
    CopyToCallerBuffer(std::string(300, 'a'), buffer);
    EXPECT_EQ(std::string(buffer), std::string(259, 'a'));

    // 86 three-byte characters are 258 bytes; the 87th would need 261.
    std::string chinese;
    for (int i = 0; i < 100; ++i) chinese += "图";
    CopyToCallerBuffer(chinese, buffer);
    EXPECT_EQ(std::strlen(buffer), 258u);
    EXPECT_EQ(std::string(buffer), chinese.substr(0, 258));

    CopyToCallerBuffer("/tmp/shot.png", buffer);
    EXPECT_EQ(FromCallerBuffer(buffer), "/tmp/shot.png");
    EXPECT_EQ(FromCallerBuffer(nullptr), "");
}

TEST(OperationLog, OneDailyFileWithTaggedLines) {
    crest::harness::TempDir tmp;
    SetLogFolder(tmp.path() + "/MyLog");
    ASSERT_EQ(WriteOperationLog("启动参数错误 %d", 3), 0);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(tmp.path() + "/MyLog")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("Kitbag_", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".log");
    const std::string text = crest::harness::ReadFile(files[0].string());
    // "YYYY-MM-DD HH:MM:SS.mmm[Kitbag]: text\n"
    ASSERT_GE(text.size(), 23u);
    // Ten characters of date, a blank and twelve of time with milliseconds make 23, so the tag
    // starts at index 23 whatever the time is.
    EXPECT_EQ(text.substr(23), "[Kitbag]: 启动参数错误 3\n");

    // Only the last level is made.
    SetLogFolder(tmp.path() + "/no/such/MyLog");
    EXPECT_EQ(WriteOperationLog("x"), -1);
}

TEST(RunProgram, StartsWithBlankSeparatedArguments) {
    crest::harness::TempDir tmp;
    const std::string out = tmp.path() + "/args";
    const std::string script = tmp.path() + "/record.sh";
    // The script writes a comma after each argument, so an empty argument made from a double blank
    // would show up as two commas in a row.
    crest::harness::WriteFile(script, "#!/bin/sh\nprintf '%s,' \"$@\" > " + out + "\n");
    chmod(script.c_str(), 0755);
    // As with ShellExecute on Windows, a result above 32 means started, and 32 or less means
    // failure.
    EXPECT_GT(RunProgram(script, "77  0|1  1  0"), 32);
    // The script runs on its own, so its file is awaited for up to about two seconds. The shell
    // creates the file before printf fills it, which is why a short extra pause follows.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) usleep(10000);
    usleep(20000);
    EXPECT_EQ(crest::harness::ReadFile(out), "77,0|1,1,0,");
    EXPECT_LE(RunProgram(tmp.path() + "/missing", ""), 32);
}

}  // namespace
}  // namespace kitbag
