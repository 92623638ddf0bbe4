/*
 * Checks the helpers for paths, file types, file sizes, existence and the feature list against
 * literal results. The path and type tests work on text alone, while the others make real files in
 * the folder named by TMPDIR. Those files are not removed here, and one size check uses a file
 * made a few lines before it, so the order of lines within a test matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/feature_config.h"
#include "base/file_paths.h"
#include "base/file_types.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR must be set, as a path cannot be built from the null that getenv returns otherwise.
fs::path Temp(const char* name) { return fs::path(std::getenv("TMPDIR")) / name; }

// A sparse file of `size` bytes: no disk space is used.
std::string SparseFile(const char* name, std::int64_t size) {
    std::string path = Temp(name).string();
    // O_TRUNC drops what an earlier run left under this name; ftruncate then sets the length
    // without writing data.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
}

// The fallbacks differ when nothing splits the text: the folder and the title come back empty, but
// the file name and the extension come back as the whole text.
TEST(PathParts, SplitAtTheLastSeparatorOrDot) {
    EXPECT_EQ(lectern::GetFileFolder("C:\\CRFTP\\Teacher\\a.txt"), "C:\\CRFTP\\Teacher");
    EXPECT_EQ(lectern::GetFileFolder("/data/x/a.txt"), "/data/x");
    EXPECT_EQ(lectern::GetFileFolder("a.txt"), "");
    EXPECT_EQ(lectern::GetFileNameFromPath("C:\\CRFTP\\a.txt"), "a.txt");
    EXPECT_EQ(lectern::GetFileNameFromPath("a.txt"), "a.txt");
    EXPECT_EQ(lectern::GetFileTitleFromName("a.b.txt"), "a.b");
    EXPECT_EQ(lectern::GetFileTitleFromName("README"), "");
    EXPECT_EQ(lectern::GetFileExtension("a.b.txt"), "txt");
    EXPECT_EQ(lectern::GetFileExtension("README"), "README");
}

TEST(FileTypes, CodesByExtension) {
    struct Case {
        const char* path;
        const char* code;
    };
    // Office extensions match in lower case only, so a.Doc falls to code 3, while media extensions
    // match in any case. Code 3 is also the answer for .txt, an unknown extension and none at all.
    const Case cases[] = {
        {"a.docx", "6"},          {"a.doc", "6"},  {"a.Doc", "3"},  {"a.DOCX", "3"}, {"b.ppt", "7"},
        {"b.pptx", "7"},          {"c.xls", "9"},  {"c.xlsx", "9"}, {"d.txt", "3"},  {"e.pdf", "8"},
        {"f.htm", "5"},           {"f.html", "5"}, {"g.MP4", "1"},  {"g.mkv", "1"},  {"h.mp3", "2"},
        {"h.FLAC", "2"},          {"i.PNG", "4"},  {"i.jpeg", "4"}, {"noext", "3"},  {"x.zip", "3"},
        {"C:\\v\\clip.avi", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(lectern::GetFileTypeCode(c.path), c.code) << c.path;
}

TEST(FileTypes, ExtensionInFilter) {
    EXPECT_TRUE(lectern::IsExtensionInFilter("/v/A.MP4", lectern::g_szVideoFilter));
    EXPECT_FALSE(lectern::IsExtensionInFilter("/v/A.MP4", lectern::g_szAudioFilter));
    EXPECT_FALSE(lectern::IsExtensionInFilter("/v/file", lectern::g_szVideoFilter));
    EXPECT_FALSE(lectern::IsExtensionInFilter("C:\\clips.mp4\\file", lectern::g_szVideoFilter));
    EXPECT_TRUE(lectern::IsExtensionInFilter("notes.srt", lectern::g_szDocumentFilter));
    // "p4" is the tail of "mp4", so a plain substring search of the filter would wrongly accept
    // it; the whole extension has to match.
    EXPECT_FALSE(lectern::IsExtensionInFilter("a.p4", lectern::g_szVideoFilter));
}

TEST(FileTypes, ImageEncoders) {
    std::string format;
    EXPECT_EQ(lectern::GetImageEncoderClsid("image/png", &format), 4);
    EXPECT_EQ(format, "png");
    EXPECT_EQ(lectern::GetImageEncoderClsid("image/jpeg", &format), 1);
    EXPECT_EQ(format, "jpg");
    // The MIME type is compared with case, and -1 means no encoder was found.
    EXPECT_EQ(lectern::GetImageEncoderClsid("image/PNG", &format), -1);
}

// Sizes are 64-bit: beyond 2 GiB and 4 GiB they read as they are.
TEST(FileSizes, LargeFilesKeepTheirSize) {
    EXPECT_EQ(lectern::GetFileSizeText(SparseFile("three", 3LL << 30)), "3221225472");
    // 4,294,967,296 + 104,857,600 = 4,399,824,896. Cut to 32 bits this would leave only 100 MiB,
    // and the 200 MB check below would fail.
    std::int64_t beyond = (4LL << 30) + (100LL << 20);
    EXPECT_EQ(lectern::GetFileSizeText(SparseFile("four", beyond)), "4399824896");
    EXPECT_TRUE(lectern::IsFileLargerThan(Temp("four").string(), 200));
    EXPECT_EQ(lectern::GetFileSizeText(Temp("missing").string()), "-1");
    // A folder has no size here and gives -1 like a missing file, whereas an empty file gives 0.
    EXPECT_EQ(lectern::GetFileSizeText(std::getenv("TMPDIR")), "-1");
    EXPECT_EQ(lectern::GetFileSizeText(SparseFile("empty", 0)), "0");
}

TEST(FileSizes, LargerThanALimitInMegabytes) {
    EXPECT_FALSE(lectern::IsFileLargerThan(SparseFile("exact", 200LL << 20), 200));
    EXPECT_TRUE(lectern::IsFileLargerThan(SparseFile("over", (200LL << 20) + 1), 200));
    // Over 1,024 bytes but not over 1,024 KiB: never larger, whatever the limit.
    EXPECT_FALSE(lectern::IsFileLargerThan(SparseFile("small", 1LL << 20), 0));
    // 1,049,600 bytes are 1,025 KiB, one past the 1,024 KiB floor, so a limit of 0 takes effect.
    EXPECT_TRUE(lectern::IsFileLargerThan(SparseFile("onemore", (1LL << 20) + 1024), 0));
    // A missing file's size reads as -1, which is more than -5; it must still not count as larger.
    EXPECT_FALSE(lectern::IsFileLargerThan(Temp("missing").string(), -5));
}

TEST(FileExists, FilesAndFolders) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line looks for it.
    std::ofstream(Temp("here")) << "x";
    EXPECT_TRUE(lectern::FileExists(Temp("here").string()));
    EXPECT_TRUE(lectern::FileExists(std::getenv("TMPDIR")));
    EXPECT_FALSE(lectern::FileExists(Temp("nothere").string()));
    EXPECT_FALSE(lectern::FileExists(""));
    std::ofstream(Temp("讲课.txt")) << "x";
    EXPECT_TRUE(lectern::FileExists(Temp("讲课.txt").string()));
}

TEST(ExeDir, IsTheProgramFolderWithASeparator) {
    EXPECT_EQ(lectern::GetExeDir(), std::string(std::getenv("CRESTHALL_PROGRAM_DIR")) + "/");
}

TEST(FeatureConfig, LinesOfTheFileEmptyOnesKept) {
    std::string path = Temp("features.txt").string();
    // Covers a byte order mark, both kinds of line ending and a last line without one. Binary mode
    // keeps the bytes exactly as written.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                             "电子白板\r\n\r\n课堂提问\nlast";
    // The old entry shows that the list is replaced, not added to. A missing file also returns
    // true and leaves the list empty.
    std::vector<std::string> lines = {"stale"};
    EXPECT_TRUE(lectern::ReadFeatureConfigFile(path, &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"电子白板", "", "课堂提问", "last"}));
    EXPECT_TRUE(lectern::ReadFeatureConfigFile(Temp("nofile").string(), &lines));
    EXPECT_TRUE(lines.empty());
}

}  // namespace
