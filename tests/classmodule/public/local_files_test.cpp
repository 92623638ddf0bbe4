// Folder listing, copying, removal of the working folder and folder rights.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "deskpanel/module_state.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

// Gives the permission bits alone. lstat reports on a link itself instead of its target, and the
// zeroed struct makes a path that cannot be read give 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// The log has a temporary folder of its own, so its files never turn up in the listings of dir_.
class LocalFilesTest : public ::testing::Test {
  protected:
    testing::LogCapture log_;
    crest::harness::TempDir dir_{"dpfiles"};
};

TEST_F(LocalFilesTest, ListingShowsFoldersAndNonEmptySupportedFilesOnly) {
    // The extension list is shared by the whole module, so it is reset before and after the test
    // to keep .docx from leaking into or out of it.
    ResetSupportedExtensionList();
    AppendSupportedExtension(".docx");
    // Only this file qualifies, as extensions match in any case. Each of the next four breaks one
    // condition: it has no content, an unlisted extension, a leading dot, or no dot at all.
    WriteFile(dir_.File("lesson.DOCX"), "0123456789");
    WriteFile(dir_.File("empty.docx"), "");
    WriteFile(dir_.File("setup.exe"), "MZ");
    WriteFile(dir_.File(".hidden.docx"), "secret");
    WriteFile(dir_.File("docx"), "no dot");
    fs::create_directory(dir_.File("unit1"));
    fs::create_directory(dir_.File(".git"));

    // The blank entry shows that the listing appends: 1 old entry plus a file and a folder make 3.
    std::vector<FileItem> entries(1);
    Public::TraverseDirectory(dir_.path(), &entries);
    ASSERT_EQ(entries.size(), 3u);
    // Directory order is not defined, so the new entries are sorted by name before they are
    // compared; the blank one stays in front.
    std::sort(entries.begin() + 1, entries.end(),
              [](const FileItem& a, const FileItem& b) { return a.Name < b.Name; });
    // The ten-byte file has "0" in its second field, where a folder has an empty string.
    EXPECT_EQ(entries[1], (FileItem{"", "0", "lesson.DOCX", dir_.File("lesson.DOCX"),
                                    dir_.File("lesson.DOCX")}));
    EXPECT_EQ(entries[2], (FileItem{"", "", "unit1", dir_.File("unit1"), dir_.File("unit1")}));

    std::vector<FileItem> none;
    Public::TraverseDirectory(dir_.File("missing"), &none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log_.Has("搜索第一个文件失败！"));
    ResetSupportedExtensionList();
}

TEST_F(LocalFilesTest, StringSearchIgnoresCase) {
    // The result is a found flag and not an index: the match at index 1 and the one at index 0
    // below both give 1. Case is ignored beyond ASCII too, and a mere prefix such as .mp does not
    // match.
    EXPECT_EQ(Public::StringFindFromVector(".MP4", {".txt", ".mp4"}), 1);
    EXPECT_EQ(Public::StringFindFromVector("ÄPFEL", {"äpfel"}), 1);
    EXPECT_EQ(Public::StringFindFromVector(".mp", {".mp4"}), 0);
    EXPECT_TRUE(log_.Has("匹配字符串:.mp"));
}

TEST_F(LocalFilesTest, CopyKeepsAnExistingTarget) {
    WriteFile(dir_.File("a.txt"), "new");
    // The folder out does not exist yet, so the copy has to create it.
    EXPECT_EQ(Public::FileCopy(dir_.File("a.txt"), dir_.File("out/b.txt")), 1);
    EXPECT_EQ(ReadFile(dir_.File("out/b.txt")), "new");
    EXPECT_TRUE(log_.Has("FileCopy返回值:0"));
    WriteFile(dir_.File("a.txt"), "newer");
    // An existing target counts as success although nothing is written, so a caller cannot tell
    // from the 1 that the content is current.
    EXPECT_EQ(Public::FileCopy(dir_.File("a.txt"), dir_.File("out/b.txt")), 1);
    EXPECT_EQ(ReadFile(dir_.File("out/b.txt")), "new");
    EXPECT_EQ(Public::FileCopy(dir_.File("missing"), dir_.File("out/c.txt")), 0);
}

TEST_F(LocalFilesTest, RemovalTakesReadOnlyFilesAndKeepsDotEntries) {
    const std::string temp = dir_.File("Develop/temp");
    fs::create_directories(temp + "/page_files/img");
    WriteFile(temp + "/page.html", "x");
    WriteFile(temp + "/page_files/img/a.png", "x");
    // Deleting an entry takes write permission on its folder, not on the file. The img folder set
    // to 0555 is thus the harder case, as its rights must be widened before a.png can go.
    WriteFile(temp + "/locked.txt", "x");
    ::chmod((temp + "/locked.txt").c_str(), 0444);
    ::chmod((temp + "/page_files/img").c_str(), 0555);
    // A link to a folder outside is removed, what it points to is not entered.
    fs::create_directory(dir_.File("outside"));
    WriteFile(dir_.File("outside/keep.txt"), "x");
    fs::create_directory_symlink(dir_.File("outside"), temp + "/link");

    WriteFile(temp + "/.keep", "x");
    // The dot entry is left in place, and so the folder that holds it stays too.
    Public::DoRemoveDirectory(temp, true);
    EXPECT_TRUE(fs::exists(temp + "/.keep"));
    EXPECT_FALSE(fs::exists(temp + "/page.html"));
    EXPECT_FALSE(fs::exists(temp + "/locked.txt"));
    EXPECT_FALSE(fs::exists(temp + "/page_files"));
    // symlink_status asks about the link itself, where a plain exists would follow it to the
    // outside folder.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp + "/link")));
    EXPECT_TRUE(fs::exists(dir_.File("outside/keep.txt")));

    fs::remove(temp + "/.keep");
    WriteFile(temp + "/again.txt", "x");
    // With .keep gone nothing holds the folder, so this time it is removed as well.
    Public::DoRemoveDirectory(temp, true);
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(LocalFilesTest, TreeAccessGivesOwnerAndGroupOnlyAndStaysInside) {
    const std::string page = dir_.File("page");
    fs::create_directories(page + "/page_files");
    WriteFile(page + "/page_files/a.css", "x");
    WriteFile(page + "/index.html", "x");
    WriteFile(dir_.File("outside.txt"), "x");
    fs::create_symlink(dir_.File("outside.txt"), page + "/link.txt");
    // Starting modes are set explicitly, so the result does not depend on the umask.
    for (const char* p : {"/page_files/a.css", "/index.html"}) ::chmod((page + p).c_str(), 0600);
    ::chmod(dir_.File("outside.txt").c_str(), 0600);
    ::chmod((page + "/page_files").c_str(), 0700);
    ::chmod(page.c_str(), 0700);

    GrantTreeAccess(page);
    // Folders get 0770 because entering them needs the execute bit, while files get 0660 without
    // it. Others get nothing.
    EXPECT_EQ(ModeOf(page), 0770u);
    EXPECT_EQ(ModeOf(page + "/page_files"), 0770u);
    EXPECT_EQ(ModeOf(page + "/page_files/a.css"), 0660u);
    EXPECT_EQ(ModeOf(page + "/index.html"), 0660u);
    // Still 0600, so the link inside the tree was not followed.
    EXPECT_EQ(ModeOf(dir_.File("outside.txt")), 0600u);
    EXPECT_TRUE(log_.Has("结束添加用户函数->->->->->->->->->->->->->EnableFileAccountPrivilege"));
    EXPECT_EQ(Public::EnableFileAccountPrivilege(dir_.File("missing")), 0);
}

}  // namespace
}  // namespace deskpanel
