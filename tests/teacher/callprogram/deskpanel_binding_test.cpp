// The class module's binding against its stand-in library: what each wrapper
// hands its export, the log lines around the calls, the lesson-file texts,
// and a missing library or export.

#include "callprogram/deskpanel_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "callprogram/ftp_target.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "standins.h"

namespace lectern {
namespace {

using Record = std::vector<std::string>;
using calltest::Logs;

// The address is cut at its slashes and needs at least four pieces: "ftp:", an empty one, host
// with port, and one for the folder. The folder is a slash followed by each remaining piece with a
// slash behind it, so "Teacher" and "T01" give "/Teacher/T01/", and a single empty piece gives
// "//".
TEST(FtpTargetTest, TheAddressSplitsIntoHostPortAndFolder) {
    struct Case {
        const char* address;
        bool splits;
        const char* host;
        const char* port;
        const char* folder;
    };
    for (const Case& c : {
             Case{"ftp://10.0.0.5:21/Teacher/T01", true, "10.0.0.5", "21", "/Teacher/T01/"},
             Case{"ftp://h:21/a/", true, "h", "21", "/a//"},  // empty pieces count
             Case{"ftp://h:21/", true, "h", "21", "//"},
             Case{"ftp://10.0.0.5/Teacher", false, "", "", ""},  // no port
             Case{"ftp://10.0.0.5:21", false, "", "", ""},       // three pieces
             Case{"ftp://h:21:22/a", false, "", "", ""},
             Case{"", false, "", "", ""},
         }) {
        const std::optional<FtpTarget> target = SplitFtpAddress(c.address);
        ASSERT_EQ(target.has_value(), c.splits) << c.address;
        // A refused address has no parts to compare; the blank texts in those cases only fill the
        // struct.
        if (!target) continue;
        EXPECT_EQ(target->host, c.host) << c.address;
        EXPECT_EQ(target->port, c.port) << c.address;
        EXPECT_EQ(target->folder, c.folder) << c.address;
    }
}

TEST(FtpTargetTest, TheLessonTimeText) {
    // The start loses its seconds and is joined to the end with "~". A start without colons, or an
    // empty one, is dropped, and the end stands alone.
    EXPECT_EQ(LessonTimeText("08:00:00", "08:45"), "08:00~08:45");
    EXPECT_EQ(LessonTimeText("0800", "08:45"), "08:45");
    EXPECT_EQ(LessonTimeText("", "08:45"), "08:45");
    // The value depends on the clock, so the test checks just the length, five characters as in
    // "08:45".
    EXPECT_EQ(CurrentHourMinute().size(), 5u);
}

class DeskpanelBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record_ = dir_.File("deskpanel.txt");
        ::setenv("CRESTHALL_DESKPANEL_RECORD", record_.c_str(), 1);
        ::unsetenv("CRESTHALL_DESKPANEL_RESULT");
        ::unsetenv("CRESTHALL_DESKPANEL_THROW");
        Logs().Clear();
    }
    // A record is the export's name followed by its arguments as text, so index 0 is the name and
    // index 1 the first argument.
    std::vector<Record> Calls() { return calltest::Recorded(record_); }

    crest::harness::TempDir dir_{"deskpanel"};
    std::string record_;
    DeskpanelBinding binding_;
    // Two files, so that the order and the separate first-file argument of the save can be seen.
    // The list is const; tests of the recovery, which changes its list, work on a copy.
    const std::vector<crest::FileItem> files_ = {{"1", "0", "a.pptx", "/pc/a.pptx", ""},
                                                 {"2", "0", "b.docx", "/pc/b.docx", ""}};
};

TEST_F(DeskpanelBindingTest, LoadingHandsTheLogFolderFirst) {
    ASSERT_TRUE(binding_.LoadDeskpanel(calltest::StandinFolder(), "/logs/lectern"));
    EXPECT_EQ(Calls(), (std::vector<Record>{{"LogFilePath", "/logs/lectern"}}));
    EXPECT_EQ(Logs().Count("设置日志目录：/logs/lectern", google::GLOG_INFO), 1);
    EXPECT_NE(binding_.library(), nullptr);
}

// Each wrapper's export gets the arguments in its own order.
TEST_F(DeskpanelBindingTest, EachWrapperPassesItsArgumentsInTheExportsOrder) {
    ASSERT_TRUE(binding_.LoadDeskpanel(calltest::StandinFolder(), "/logs"));
    // The token here and the passwords below hold the mark that the log scan at the end of the
    // program looks for, so a wrapper that logged one of them would fail the run.
    const RollCallContext roll{
        "tok-SECRET", "C01", "语文", "CC701", "七年级1班", "2024-09-01", "/data/StudentData"};
    const MaterialShareContext share{"t01", "10.0.0.2", "hub", "pw-SECRET", "8221"};
    crest::comm::StudentQuestionItem question;
    question.sStudentName = "张三";
    question.sQuestion = "为什么?";

    binding_.CallShowEBoardWnd(7, "Normal", "/pc", 42, true);
    binding_.CallShowEPenWnd();
    binding_.CallHideEPenWnd();
    binding_.CallCloseEBoardWnd();
    binding_.CallCloseEboardWnd_();
    binding_.CallShowRollCallWnd(7, "10.0.0.1", "80", roll, 42);
    binding_.CallCloseRollCallWnd();
    // The share context is passed as one struct, but the export receives its five texts one by
    // one, then the students and the file names.
    binding_.CallMaterialShare(7, 42, share, {"s1", "s2"}, files_);
    binding_.CallStudentQuestion(7, {question});
    // The single address reaches the export as three arguments: host and port on either side of
    // the user and password, and the folder at the very end.
    binding_.CallUpLoadClassFile("http://w/", "ftp://10.0.0.5:21/Teacher/T01", "u", "pw-SECRET",
                                 "t01", "七年级1班", files_);
    binding_.CallSaveClass("http://w/", "ftp://10.0.0.5:21/Teacher/T01", "u", "pw-SECRET", "t01",
                           "七年级1班", "08:00:00", files_, "08:45");

    const std::vector<Record> expected = {
        {"LogFilePath", "/logs"},
        {"ShowEBoardWnd", "7", "Normal", "/pc", "42", "1"},
        {"ShowEPenWnd"},
        {"HideEPenWnd"},
        {"CloseEBoardWnd"},
        {"CloseEboardWnd_"},
        {"ShowRollCallWnd", "7", "http://10.0.0.1:80/", "tok-SECRET", "C01", "语文", "CC701",
         "七年级1班", "2024-09-01", "/data/StudentData", "42", "1"},
        {"CloseRollCallWnd"},
        {"MaterialShare", "7", "42", "t01", "10.0.0.2", "hub", "pw-SECRET", "8221", "s1|s2",
         "a.pptx|b.docx"},
        {"StudentQuestion", "7", "张三:为什么?"},
        {"UpLoadClassFile", "http://w/", "10.0.0.5", "u", "pw-SECRET", "21", "t01", "七年级1班",
         "a.pptx|b.docx", "/Teacher/T01/"},
        {"SaveClass", "http://w/", "10.0.0.5", "u", "pw-SECRET", "21", "t01", "七年级1班",
         "08:00~08:45", "a.pptx", "a.pptx|b.docx", "/Teacher/T01/"},
    };
    EXPECT_EQ(Calls(), expected);

    // Whole lines are compared here, where Logs().Count would accept a line that merely contains
    // the text. Each must appear exactly once; their order is not checked.
    const std::vector<std::string> logged = Logs().Texts();
    const std::vector<std::string> lines = {
        "打开电子黑板界面!Normal",
        "打开电子黑板界面成功!Normal",
        "显示Inkwell!",
        "显示Inkwell成功!",
        "隐藏Inkwell!",
        "隐藏Inkwell成功!",
        "关闭电子黑板界面(在标准模式下使用)!",
        "关闭电子黑板界面(在标准模式下使用)成功!",
        "关闭电子黑板!",
        "关闭电子黑板成功!",
        "打开电子点名!",
        "电子点名courseclassid：CC701courseclassname：七年级1班",
        "关闭电子点名!",
        "关闭电子点名成功!",
        "打开资料共享界面!",
        "打开资料共享界面成功!",
        "打开学生提问界面!",
        "打开学生提问界面成功!",
        "保存课堂信息-资料上传!",
        "保存课堂信息-资料上传-调用结束!",
        "课堂信息保存成功!"};
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(logged.begin(), logged.end(), line), 1) << line;
}

TEST_F(DeskpanelBindingTest, TheLastLessonAndItsRecovery) {
    ASSERT_TRUE(binding_.LoadDeskpanel(calltest::StandinFolder(), "/logs"));
    std::string course, ftp, point, remark;
    // The four strings are outputs, filled by the module; the next check joins them so that one
    // comparison covers their values and their order.
    EXPECT_TRUE(
        binding_.CallGetSaveClassInfo("http://w/", "t01", "C1", course, ftp, point, remark));
    EXPECT_EQ(course + "," + ftp + "," + point + "," + remark, "课程,ftp/path,point,remark");
    EXPECT_EQ(Logs().Count("获取上一堂课信息成功!", google::GLOG_INFO), 1);

    // The recovery changes the list it is given: two items go in, and one different item comes
    // out.
    std::vector<crest::FileItem> restored = files_;
    binding_.CallRecoverClass("http://w/", "ftp://h:21/T", "u", "p", "t01", "C1", "/pc", restored);
    ASSERT_EQ(restored.size(), 1u) << "emptied, then filled by the module";
    EXPECT_EQ(restored[0].Name, "saved.txt");
    EXPECT_EQ(Calls().back(), (Record{"RecoverClass", "http://w/", "h", "u", "p", "21", "t01", "C1",
                                      "/T/", "/pc", "0"}));
    EXPECT_EQ(Logs().Count("恢复上一堂课信息成功!", google::GLOG_INFO), 1);

    ::setenv("CRESTHALL_DESKPANEL_RESULT", "0", 1);
    // With the result switched to "0" the module reports failure, and each of the three calls from
    // here on must turn that into its own error line.
    EXPECT_FALSE(
        binding_.CallGetSaveClassInfo("http://w/", "t01", "C1", course, ftp, point, remark));
    binding_.CallRecoverClass("http://w/", "ftp://h:21/T", "u", "p", "t01", "C1", "/pc", restored);
    binding_.CallSaveClass("http://w/", "ftp://h:21/T", "u", "p", "t01", "C1", "0800", {}, "09:10");
    // The item from the earlier recovery is gone too: the list is emptied before the call and a
    // failure puts nothing back.
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(Logs().Count("获取上一堂课信息失败!", google::GLOG_ERROR), 1);
    EXPECT_EQ(Logs().Count("恢复上一堂课信息失败!", google::GLOG_ERROR), 1);
    EXPECT_EQ(Logs().Count("课堂信息保存失败!", google::GLOG_ERROR), 1);
    // Counting from the export's name at 0, the web address, host, user, password, port, teacher
    // and class fill 1 to 7, so the lesson time is at 8 and the first file at 9.
    EXPECT_EQ(Calls().back()[8], "09:10") << "a start time of another shape gives the time alone";
    EXPECT_EQ(Calls().back()[9], "") << "no first file of an empty list";
}

// Without a teacher id, or with an address that does not split, the
// lesson-file wrappers call nothing and log nothing.
TEST_F(DeskpanelBindingTest, UnusableLessonTextsCallNothing) {
    ASSERT_TRUE(binding_.LoadDeskpanel(calltest::StandinFolder(), "/logs"));
    // Loading has already logged the log folder, and the check below expects no line at all.
    Logs().Clear();
    std::vector<crest::FileItem> files = files_;
    // One address lacks the port and the other the folder, the two ways a real address can fall
    // short of the split.
    for (const char* address : {"ftp://10.0.0.5/Teacher", "ftp://10.0.0.5:21"}) {
        binding_.CallUpLoadClassFile("w", address, "u", "p", "t01", "C1", files_);
        binding_.CallSaveClass("w", address, "u", "p", "t01", "C1", "08:00:00", files_, "08:45");
        binding_.CallRecoverClass("w", address, "u", "p", "t01", "C1", "/pc", files);
    }
    // Here the address is good, so the empty teacher id alone has to stop the calls.
    binding_.CallUpLoadClassFile("w", "ftp://h:21/a", "u", "p", "", "C1", files_);
    binding_.CallSaveClass("w", "ftp://h:21/a", "u", "p", "", "C1", "08:00:00", files_, "08:45");
    EXPECT_EQ(Calls().size(), 1u) << "only LogFilePath";
    EXPECT_TRUE(Logs().Lines().empty());
    EXPECT_TRUE(files.empty()) << "the recovery empties the list before it splits the address";
}

TEST_F(DeskpanelBindingTest, AnExportThatThrowsIsLoggedAndTheProgramGoesOn) {
    ASSERT_TRUE(binding_.LoadDeskpanel(calltest::StandinFolder(), "/logs"));
    ::setenv("CRESTHALL_DESKPANEL_THROW", "1", 1);
    // The exception leaves the export and has to be caught inside the wrapper; if it got through,
    // the test would fail at this call.
    binding_.CallUpLoadClassFile("w", "ftp://h:21/a", "u", "p", "t01", "C1", files_);
    binding_.CallSaveClass("w", "ftp://h:21/a", "u", "p", "t01", "C1", "08:00:00", files_, "08:45");
    EXPECT_EQ(Logs().Count("保存课堂信息-资料上传失败!", google::GLOG_ERROR), 1);
    // The closing line of the upload appears after a failure as well, so it tells that the call is
    // over and not that the files arrived.
    EXPECT_EQ(Logs().Count("保存课堂信息-资料上传-调用结束!", google::GLOG_INFO), 1);
    EXPECT_EQ(Logs().Count("课堂信息保存失败!", google::GLOG_ERROR), 1);
}

// A missing library: each wrapper logs the failure (the upload and the save
// at INFO) and does nothing; the last lesson is not found.
TEST_F(DeskpanelBindingTest, AMissingLibraryMakesEveryWrapperALoggedNoOperation) {
    // The temporary folder exists but holds no library, so the load fails and the binding stays
    // unloaded.
    EXPECT_FALSE(binding_.LoadDeskpanel(dir_.path(), "/logs"));
    EXPECT_FALSE(binding_.loaded());
    Logs().Clear();
    std::string a, b, c, d;
    EXPECT_FALSE(binding_.CallGetSaveClassInfo("w", "t01", "C1", a, b, c, d));
    binding_.CallShowEBoardWnd(7, "eBoard", "/pc", 1, false);
    binding_.CallShowEPenWnd();
    binding_.CallUpLoadClassFile("w", "ftp://h:21/a", "u", "p", "t01", "C1", files_);
    binding_.CallSaveClass("w", "ftp://h:21/a", "u", "p", "t01", "C1", "08:00:00", files_, "08:45");
    // The three errors are the last lesson, the board and the pen; the upload and the save make
    // the two at INFO.
    EXPECT_EQ(Logs().Count("LoadLibrary Deskpanel.dll FAILED!", google::GLOG_ERROR), 3);
    EXPECT_EQ(Logs().Count("LoadLibrary Deskpanel.dll FAILED!", google::GLOG_INFO), 2);
    // Three and two make five, so the opening lines such as "打开电子黑板界面!" are not written either
    // when the library is missing.
    EXPECT_EQ(Logs().Lines().size(), 5u) << "nothing but the failure lines";
    EXPECT_TRUE(Calls().empty());
}

// A library without the exports: the wrappers are silent no-operations, and
// the last lesson is not found. (The group-teaching view's stand-in has none
// of the class module's exports.)
TEST_F(DeskpanelBindingTest, AMissingExportIsASilentNoOperation) {
    const std::string folder = dir_.path() + "/program";
    std::filesystem::create_directories(folder);
    // The link gives another library the file name the binding looks for. The load then succeeds,
    // and what fails is the lookup of each export.
    std::filesystem::create_symlink(calltest::StandinFolder() + "Interactive/libviewdeck.so",
                                    folder + "/libdeskpanel.so");
    // Loading counts as a success even though the export for the log folder is missing as well.
    ASSERT_TRUE(binding_.LoadDeskpanel(folder, "/logs"));
    Logs().Clear();
    std::string a, b, c, d;
    EXPECT_FALSE(binding_.CallGetSaveClassInfo("w", "t01", "C1", a, b, c, d));
    binding_.CallShowEBoardWnd(7, "eBoard", "/pc", 1, false);
    binding_.CallCloseRollCallWnd();
    binding_.CallSaveClass("w", "ftp://h:21/a", "u", "p", "t01", "C1", "08:00:00", files_, "08:45");
    EXPECT_TRUE(Logs().Lines().empty());
    // A teacher id that is empty reads as a missing module.
    EXPECT_FALSE(binding_.CallGetSaveClassInfo("w", "", "C1", a, b, c, d));
    // The library is loaded, yet the text is the one for a failed load. The silent calls before it
    // added nothing, so the count is exactly one.
    EXPECT_EQ(Logs().Count("LoadLibrary Deskpanel.dll FAILED!", google::GLOG_ERROR), 1);
}

}  // namespace
}  // namespace lectern
