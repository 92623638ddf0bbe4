// The FTP transfer routines against a real FTP server.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "harness/files.h"
#include "transfer_env.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

// Uses the shared FTP setup as it is. The tests compare three views of one transfer: the result
// code, the files in the server's folder on disk and the log text.
class FtpRoutinesTest : public testing::TransferTest {};

TEST_F(FtpRoutinesTest, UploadsIntoTheLessonFolderAndDownloadsItBack) {
    // The lesson folder is the target folder plus the teacher and the class, with each missing
    // level created.
    ASSERT_EQ(Public::CreateFtpMultiDir(Host(), User(), Password(), Port(), "T001", "高一(3)班",
                                        TargetDir()),
              1);
    const std::string lesson = TargetDir() + "T001/高一(3)班";
    ASSERT_TRUE(fs::is_directory(OnServer(lesson)));
    // Creating it again (the folders exist) still succeeds.
    EXPECT_EQ(Public::CreateFtpMultiDir(Host(), User(), Password(), Port(), "T001", "高一(3)班",
                                        TargetDir()),
              1);

    // The two sources cover a non-ASCII name and a file of zero bytes; the empty one must still
    // appear on the server.
    const std::string notes = LocalFile("src/课堂笔记.txt", "第一课 notes");
    const std::string empty = LocalFile("src/empty.bin", "");
    EXPECT_EQ(Public::FtpUpLoadFile(Host(), User(), Password(), Port(), "T001", "高一(3)班", notes,
                                    TargetDir(), "课堂笔记.txt"),
              1);
    EXPECT_EQ(Public::FtpUpLoadFile(Host(), User(), Password(), Port(), "T001", "高一(3)班", empty,
                                    TargetDir(), "empty.bin"),
              1);
    EXPECT_EQ(ReadFile(OnServer(lesson + "/课堂笔记.txt")), "第一课 notes");
    EXPECT_TRUE(fs::exists(OnServer(lesson + "/empty.bin")));
    EXPECT_EQ(fs::file_size(OnServer(lesson + "/empty.bin")), 0u);
    EXPECT_TRUE(log().Has("进入FTP文件上传函数" + Arrows("->") + "FtpUpLoadFile"));
    // The log names the password field but shows the mask as its value.
    EXPECT_TRUE(log().Has("FTP服务器密码:***"));

    // A local file of the same name is never replaced by the folder download.
    const std::string into = local().File("into");
    fs::create_directories(into);
    // The local file has 4 bytes and the remote one none. Unlike the HTTP download, the folder
    // download does not compare lengths: the name alone is enough to keep the local file.
    ASSERT_TRUE(WriteFile(into + "/empty.bin", "mine"));
    // A file skipped because it is present counts as done, so the result is still 1.
    EXPECT_EQ(Public::FtpDownloadFile(Host(), User(), Password(), Port(), "T001", "高一(3)班",
                                      TargetDir(), into),
              1);
    EXPECT_EQ(ReadFile(into + "/课堂笔记.txt"), "第一课 notes");
    EXPECT_EQ(ReadFile(into + "/empty.bin"), "mine");

    // A subfolder in the lesson folder cannot be fetched as a file.
    fs::create_directories(OnServer(lesson + "/sub"));
    // A fresh folder, so no file can be skipped as present; the result of 0 comes from the
    // subfolder.
    const std::string again = local().File("again");
    fs::create_directories(again);
    EXPECT_EQ(Public::FtpDownloadFile(Host(), User(), Password(), Port(), "T001", "高一(3)班",
                                      TargetDir(), again),
              0);
    // A missing lesson folder.
    EXPECT_EQ(Public::FtpDownloadFile(Host(), User(), Password(), Port(), "T404", "x", TargetDir(),
                                      again),
              0);
    // The log gives the full remote path that was looked for, built from the target folder,
    // teacher and class.
    EXPECT_TRUE(log().Has(TargetDir() + "T404/x目录不存在！"));
}

TEST_F(FtpRoutinesTest, FailedUploadsLeaveNoRemoteFile) {
    const std::string lesson = TargetDir() + "T001/一班";
    fs::create_directories(OnServer(lesson));
    // The path is never created, so the upload fails on the local side and must not leave an empty
    // file under the remote name.
    const std::string missing = local().File("missing.ppt");
    EXPECT_EQ(Public::FtpUpLoadFile(Host(), User(), Password(), Port(), "T001", "一班", missing,
                                    TargetDir(), "missing.ppt"),
              0);
    EXPECT_TRUE(log().Has(missing + "无法获取文件句柄！"));
    EXPECT_FALSE(fs::exists(OnServer(lesson + "/missing.ppt")));

    const std::string file = LocalFile("a.txt", "a");
    // The account, folder and name parts that vary, and the log line expected for them; the local
    // file is valid in every case.
    struct Case {
        std::string user, password, port, teacher, klass, name;
        std::string logged;
    };
    // An empty user or password is reported as missing configuration. A teacher, class or remote
    // name made of ".." steps is refused with one shared message, whichever of the three it is.
    for (const Case& c : std::vector<Case>{
             {User(), "", Port(), "T001", "一班", "a.txt", "服务器配置为空，请检查！"},
             {"", Password(), Port(), "T001", "一班", "a.txt", "服务器配置为空，请检查！"},
             {User(), Password(), Port(), "T001", "..", "a.txt", "教师ID或教学班名称不合法！"},
             {User(), Password(), Port(), "../..", "一班", "a.txt", "教师ID或教学班名称不合法！"},
             {User(), Password(), Port(), "T001", "一班", "..", "教师ID或教学班名称不合法！"},
         }) {
        SCOPED_TRACE(c.teacher + " " + c.klass + " " + c.name);
        EXPECT_EQ(Public::FtpUpLoadFile(Host(), c.user, c.password, c.port, c.teacher, c.klass,
                                        file, TargetDir(), c.name),
                  0);
        EXPECT_TRUE(log().Has(c.logged));
    }
    // A remote name with folders in it lands in the lesson folder all the same.
    EXPECT_EQ(Public::FtpUpLoadFile(Host(), User(), Password(), Port(), "T001", "一班", file,
                                    TargetDir(), "../../b.txt"),
              1);
    // A name with folders is cut to its last part, "b.txt", whereas a name that is just ".." is
    // refused above because nothing usable would remain.
    EXPECT_EQ(ReadFile(OnServer(lesson + "/b.txt")), "a");
    EXPECT_FALSE(fs::exists(OnServer("/b.txt")));

    // A wrong password: the server refuses, nothing is sent.
    EXPECT_EQ(Public::FtpUpLoadFile(Host(), User(), "wrong", Port(), "T001", "一班", file,
                                    TargetDir(), "c.txt"),
              0);
    EXPECT_FALSE(fs::exists(OnServer(lesson + "/c.txt")));
}

TEST_F(FtpRoutinesTest, DeletesATreeButNotAnEmptyOrMissingFolder) {
    const std::string tree = TargetDir() + "T001/二班";
    // Files at three levels, one with a space and Chinese characters in its name. FTP removes only
    // empty folders, so the delete has to work from the deepest level upwards.
    fs::create_directories(OnServer(tree + "/sub/deeper"));
    ASSERT_TRUE(WriteFile(OnServer(tree + "/a.txt"), "a"));
    ASSERT_TRUE(WriteFile(OnServer(tree + "/sub/b 文件.txt"), "b"));
    ASSERT_TRUE(WriteFile(OnServer(tree + "/sub/deeper/c.txt"), "c"));
    EXPECT_EQ(Public::FtpDirDelete(Host(), User(), Password(), Port(), tree), 1);
    EXPECT_FALSE(fs::exists(OnServer(tree)));
    // The delete ends at the named folder and leaves its parent, even though the parent is now
    // empty.
    EXPECT_TRUE(fs::exists(OnServer(TargetDir() + "T001")));
    EXPECT_TRUE(log().Has(tree + "开始删除目录第五步！"));

    const std::string empty = TargetDir() + "empty";
    fs::create_directories(OnServer(empty));
    // An empty folder is reported like a missing one: result 0, the same "does not exist" text,
    // and the folder stays. A caller cannot tell the two apart from the result.
    EXPECT_EQ(Public::FtpDirDelete(Host(), User(), Password(), Port(), empty), 0);
    EXPECT_TRUE(fs::is_directory(OnServer(empty)));
    EXPECT_TRUE(log().Has("待删除的FTP目录:" + empty + "不存在！"));
    EXPECT_EQ(Public::FtpDirDelete(Host(), User(), Password(), Port(), TargetDir() + "nothing"), 0);
    // An empty password gives 0 here as well; the tree was already deleted above, so this checks
    // just the result.
    EXPECT_EQ(Public::FtpDirDelete(Host(), User(), "", Port(), tree), 0);
}

// The server names the tree: below a depth limit the delete stops, leaving
// what lies deeper (and the folders above it) in place.
TEST_F(FtpRoutinesTest, DeleteStopsAtTheDepthLimit) {
    const std::string tree = TargetDir() + "deep";
    std::string deepest = tree;
    std::string first_left;  // the first folder below the limit
    // Builds a chain of 34 nested folders named 1 to 34. The delete goes 32 levels below the
    // starting folder, so folder 33 is the first one it refuses to enter.
    for (int level = 1; level <= 34; ++level) {
        deepest += "/" + std::to_string(level);
        if (level == 33) first_left = deepest;
    }
    fs::create_directories(OnServer(deepest));
    ASSERT_TRUE(WriteFile(OnServer(deepest + "/c.txt"), "c"));
    ASSERT_TRUE(WriteFile(OnServer(tree + "/a.txt"), "a"));
    // The result is 1 although part of the tree remains. The log line naming the refused folder is
    // what shows that the delete was incomplete.
    EXPECT_EQ(Public::FtpDirDelete(Host(), User(), Password(), Port(), tree), 1);
    // Files above the limit are still removed, even where their folder has to stay because it is
    // not empty.
    EXPECT_FALSE(fs::exists(OnServer(tree + "/a.txt")));
    EXPECT_TRUE(fs::exists(OnServer(deepest + "/c.txt")));
    EXPECT_TRUE(log().Has(first_left + "目录层级过深，未删除！"));
}

TEST_F(FtpRoutinesTest, SingleDownloadNamesTheFileAfterItsTitle) {
    fs::create_directories(OnServer(TargetDir() + "res"));
    ASSERT_TRUE(WriteFile(OnServer(TargetDir() + "res/x.pptx"), "slides"));
    ASSERT_TRUE(WriteFile(OnServer(TargetDir() + "res/readme"), "plain"));
    const std::string into = local().File("single");
    fs::create_directories(into);
    // The local name is the title with ':' turned into the full-width '：', plus the extension of
    // the remote file: "a:b" and "x.pptx" give "a：b.pptx".
    EXPECT_EQ(Public::FtpDownloadSingleFile(Host(), User(), Password(), Port(), "a:b",
                                            TargetDir() + "res/x.pptx", into),
              1);
    EXPECT_EQ(ReadFile(into + "/a：b.pptx"), "slides");
    EXPECT_EQ(Public::FtpDownloadSingleFile(Host(), User(), Password(), Port(), "a:b",
                                            TargetDir() + "res/readme", into),
              1);
    // A remote name without a dot has no extension to cut out, so the whole name "readme" follows
    // the title.
    EXPECT_EQ(ReadFile(into + "/a：breadme"), "plain");
    // Present already: kept.
    ASSERT_TRUE(WriteFile(into + "/a：b.pptx", "local"));
    EXPECT_EQ(Public::FtpDownloadSingleFile(Host(), User(), Password(), Port(), "a:b",
                                            TargetDir() + "res/x.pptx", into),
              1);
    // The present file wins even though its content and length differ from the server's, and the
    // call still returns 1.
    EXPECT_EQ(ReadFile(into + "/a：b.pptx"), "local");
    // A title with folders in it stays in the folder.
    EXPECT_EQ(Public::FtpDownloadSingleFile(Host(), User(), Password(), Port(), "../../up",
                                            TargetDir() + "res/x.pptx", into),
              1);
    // The title is cut to its last part, so "../../up" gives "up.pptx" inside the target folder.
    EXPECT_EQ(ReadFile(into + "/up.pptx"), "slides");
    EXPECT_EQ(Public::FtpDownloadSingleFile(Host(), User(), Password(), Port(), "t",
                                            TargetDir() + "res/none.doc", into),
              0);
    // A failed download must not leave an empty or partial file, since a later call would find it
    // present and keep it.
    EXPECT_FALSE(fs::exists(into + "/t.doc"));
}

TEST(FtpAccountTest, PortTextIsReadAsADecimalNumber) {
    EXPECT_EQ(FtpAccountOf("h", "u", "p", "2121").port, 2121);
    // Reading stops at the first character that is not a digit, so "21ab" gives 21, while "abc"
    // has no leading digits and gives 0.
    EXPECT_EQ(FtpAccountOf("h", "u", "p", "21ab").port, 21);
    EXPECT_EQ(FtpAccountOf("h", "u", "p", "abc").port, 0);  // the transport's 21
    // 99999 is above 65535, the highest port number, and gives 0 like unreadable text rather than
    // a wrapped value.
    EXPECT_EQ(FtpAccountOf("h", "u", "p", "99999").port, 0);
}

// Uses the transfer setup for its local folder and captured log; these tests send nothing to the
// server.
class FileSizeTest : public testing::TransferTest {};

TEST_F(FileSizeTest, MeasuresFilesAndRefusesWhatCannotBeRead) {
    EXPECT_EQ(Public::FileSize(LocalFile("five.txt", "12345")), 5u);
    // Failure has its own value, because 0 is a valid length for an empty file.
    EXPECT_EQ(Public::FileSize(local().File("none")), kNoFileSize);
    EXPECT_TRUE(log().Has("文件" + local().File("none") + "不存在！"));
    EXPECT_EQ(Public::FileSize(local().path()), kNoFileSize);  // a folder
    // Larger than 4 GiB (sparse, so nothing is written).
    const std::string big = local().File("big.bin");
    {
        const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Extending the file this way sets its length without storing data, so the test needs
        // almost no disk space.
        ASSERT_EQ(::ftruncate(fd, (5LL << 30) + 7), 0);
        ::close(fd);
    }
    // 5 GiB + 7 does not fit in 32 bits, where it would wrap to 1 GiB + 7. The exact match shows
    // that the full length comes through.
    EXPECT_EQ(Public::FileSize(big), (5ULL << 30) + 7);
    EXPECT_TRUE(log().Has("结束获取文件大小函数" + Arrows("<-") + "FileSize"));
}

TEST_F(FileSizeTest, AFileHeldOpenForWritingCannotBeMeasured) {
    const std::string path = LocalFile("editing.docx", "draft");
    // A read lease can be taken only on a descriptor opened for reading, and only while nobody has
    // the file open for writing.
    const int probe = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(probe, 0);
    // Tries a lease first, since not every file system grants them, and the test is skipped where
    // this one does not.
    const bool leases = ::fcntl(probe, F_SETLEASE, F_RDLCK) == 0;
    // The probe's lease has to be gone before the file is opened for writing below, or that open
    // would conflict with it and this process would be signalled.
    if (leases) ::fcntl(probe, F_SETLEASE, F_UNLCK);
    ::close(probe);
    if (!leases) GTEST_SKIP() << "file leases are not supported here";
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // An open writer is enough, even though it has written nothing and the length is still 5.
    EXPECT_EQ(Public::FileSize(path), kNoFileSize);
    ::close(writer);
    // Once the writer has closed, the same file is measured normally, so the refusal leaves
    // nothing behind.
    EXPECT_EQ(Public::FileSize(path), 5u);
}

}  // namespace
}  // namespace deskpanel
