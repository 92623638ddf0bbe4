/*
 * Checks the folder tree made for one teacher session, the mapping of Windows-style roots to
 * native paths, and the removal of the tree. PrepareTeacherFolders creates the folders under
 * Teacher and a time stamp and fills in their paths. RunDirsweep hands the deletion of the Teacher
 * folder to the separate program dirsweep, so its return does not mean that the folder is gone.
 */
#include "shell/teacher_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "platform/proc/folders.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(TeacherFoldersTest, ElevenFoldersUnderTheTeacherFolder) {
    crest::harness::TempDir dir("ftproot");
    const std::string root = dir.path() + "/other root";  // with a blank, not there yet
    TeacherFolders f;
    ASSERT_TRUE(PrepareTeacherFolders(f, root, "20240303_090507"));
    EXPECT_EQ(f.Teacher, root + "/Teacher");
    EXPECT_EQ(f.Dated, root + "/Teacher/20240303_090507");
    EXPECT_EQ(f.Data, f.Dated + "/Data");
    EXPECT_EQ(f.DownLoad, f.Dated + "/DownLoad");
    EXPECT_EQ(f.WhiteBoard, f.Dated + "/WhiteBoard");
    EXPECT_EQ(f.StudentData, f.Dated + "/StudentData");
    EXPECT_EQ(f.Temp, f.Dated + "/Temp");
    EXPECT_EQ(f.PC, f.Data + "/PC");
    EXPECT_EQ(f.UserCenter, f.Data + "/UserCenter");
    EXPECT_EQ(f.Source, f.Data + "/Source");
    EXPECT_EQ(f.Test, f.DownLoad + "/Test");
    // Ten are listed; Teacher, the eleventh, is the parent of Dated and so exists with it.
    for (const std::string* p : {&f.Dated, &f.Data, &f.DownLoad, &f.WhiteBoard, &f.StudentData,
                                 &f.Temp, &f.PC, &f.UserCenter, &f.Source, &f.Test})
        EXPECT_TRUE(fs::is_directory(*p)) << *p;

    // The same second again (the start-up's retry): new folders of their
    // own, the first call's left as they were.
    crest::harness::WriteFile(f.Test + "/kept.txt", "x");
    // The second call finds the plain name taken and gets _2; the third finds both taken and gets
    // _3. The subfolders have to follow the suffixed folder.
    for (const char* suffix : {"_2", "_3"}) {
        TeacherFolders again;
        ASSERT_TRUE(PrepareTeacherFolders(again, root, "20240303_090507")) << suffix;
        EXPECT_EQ(again.Dated, f.Dated + suffix);
        EXPECT_EQ(again.Test, again.Dated + "/DownLoad/Test");
        EXPECT_TRUE(fs::is_directory(again.Test)) << suffix;
    }
    EXPECT_TRUE(fs::exists(f.Test + "/kept.txt"));
}

TEST(TeacherFoldersTest, AFolderThatCannotBeMadeStopsTheCallThere) {
    crest::harness::TempDir dir("ftproot");
    const std::string root = dir.path() + "/root";
    // A file where the Teacher folder would be.
    fs::create_directories(root);
    // A file of that name keeps the folder from being created.
    crest::harness::WriteFile(root + "/Teacher", "not a folder");
    TeacherFolders f;
    // A marker: the call fails before it gets to Data, so the field keeps the caller's text. After
    // false the struct may hold old values.
    f.Data = "kept";
    EXPECT_FALSE(PrepareTeacherFolders(f, root, "20240303_090507"));
    EXPECT_EQ(f.Data, "kept");
}

TEST(TeacherFoldersTest, DriveLetterPathsMapUnderTheDataFolder) {
    const std::string data = crest::proc::DataFolder();
    // The drive letter becomes a folder, backslashes become slashes and a trailing one is dropped.
    // A bare name goes directly under the data folder, and a native absolute path stays as it is.
    EXPECT_EQ(NativeFtpRoot("C:\\CRFTP"), data + "/C/CRFTP");
    EXPECT_EQ(NativeFtpRoot("D:\\Share\\FTP\\"), data + "/D/Share/FTP");
    EXPECT_EQ(NativeFtpRoot("CRFTP"), data + "/CRFTP");
    EXPECT_EQ(NativeFtpRoot("/srv/ftp"), "/srv/ftp");
}

TEST(RunDirsweepTest, RefusesWhatIsNotInsideTheFtpRoot) {
    crest::harness::TempDir dir("sweep");
    const std::string program = crest::proc::ProgramFolder();
    EXPECT_FALSE(RunDirsweep("", program));
    // A true result alone is no failure, since a root without a Teacher folder also gives true, as
    // the last check of this test shows.
    EXPECT_FALSE(RunDirsweep("/", program) && fs::exists("/Teacher"));

    // A Teacher folder that is a link to a folder elsewhere.
    const std::string elsewhere = dir.path() + "/elsewhere";
    fs::create_directories(elsewhere + "/keep");
    fs::create_directories(dir.path() + "/root");
    // Following the link would delete files outside the root, so the call must refuse and leave
    // "keep" in place.
    fs::create_directory_symlink(elsewhere, dir.path() + "/root/Teacher");
    EXPECT_FALSE(RunDirsweep(dir.path() + "/root", program));
    EXPECT_TRUE(fs::exists(elsewhere + "/keep"));

    // Nothing there: nothing to do.
    EXPECT_TRUE(RunDirsweep(dir.path() + "/empty root", program));
}

TEST(RunDirsweepTest, TheCleanerDeletesTheTeacherFolder) {
    const std::string program = crest::proc::ProgramFolder();
    if (!fs::exists(program + "/dirsweep")) GTEST_SKIP() << "dirsweep is not built";
    crest::harness::TempDir dir("sweep");
    // The blank has to survive the hand-over to the other program, or dirsweep would get a
    // different path.
    const std::string root = dir.path() + "/with blank";
    TeacherFolders f;
    ASSERT_TRUE(PrepareTeacherFolders(f, root, "20240101_000000"));
    crest::harness::WriteFile(f.Test + "/a.txt", "x");
    ASSERT_TRUE(RunDirsweep(root, program));
    // The deletion goes on in the other process, so it is polled for up to 10 seconds.
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return !fs::exists(root + "/Teacher"); }, 10s));
    // Only Teacher is removed, not the root around it.
    EXPECT_TRUE(fs::is_directory(root));
}

}  // namespace
}  // namespace lectern
