// Saving a lesson, asking for it and recovering it, against the FTP server
// and the platform peer.
#include <filesystem>

#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/saved_lesson.h"
#include "deskpanel/upload_slots.h"
#include "harness/files.h"
#include "harness/small_disk.h"
#include "platform/text/codepage.h"
#include "transfer_env.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;
using testing::Peer;

constexpr const char* kTeach = "/Orbhall/WebApi/Teach.ashx";

// The upload, save and recovery run against a real folder on the FTP server, reached through
// OnServer(), and a peer that records web requests and gives prepared answers. The tests follow
// one order: upload, wait until the upload slots are idle, then save, because saving relies on the
// report of what was sent.
class SavedLessonTest : public testing::TransferTest {
  protected:
    std::vector<crest::harness::PeerRequest> Calls(const std::string& method) {
        std::vector<crest::harness::PeerRequest> calls;
        for (const auto& r : Peer().RequestsTo(kTeach)) {
            // The count comes before the lookup because at() throws when a request has no
            // "method". Calls keep the order in which they arrived.
            if (r.query.count("method") && r.query.at("method") == method) calls.push_back(r);
        }
        return calls;
    }
    // Only GetTeacherStatus gets this answer, so requests to insert a status on the same path are
    // not affected. A test may call it again to change the answer for its next step.
    void AnswerStatus(const std::string& body) {
        crest::harness::PeerAnswer answer;
        answer.path = kTeach;
        answer.query = "method=GetTeacherStatus";
        answer.body = body;
        ASSERT_TRUE(Peer().SetAnswer(answer)) << Peer().error();
    }
};

TEST_F(SavedLessonTest, ALessonSavedIsRecoveredEndToEnd) {
    const std::string notes = LocalFile("lesson/课堂笔记.txt", "笔记");
    const std::string slides = LocalFile("lesson/slides.pptx", "pptx bytes");
    const std::string missing = local().File("lesson/gone.mp4");
    // Of the four items only the first two can be sent. The third has no file, and the fourth is a
    // recording named by an FTP address that carries an account.
    const std::vector<FileItem> materials = {
        {"1", "0", "课堂笔记.txt", notes, notes},
        {"2", "0", "slides.pptx", slides, slides},
        {"3", "0", "gone.mp4", missing, missing},
        {"4", "3", "录播.mp4", "ftp://127.0.0.1:21/rec/a.mp4$recuser$recsecret", ""},
    };
    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "一班", materials,
                       TargetDir());
    // The uploads go on after UpLoadFile returns. Without this wait the save could run before the
    // results are in the report.
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    g_bResetLessonFolder.store(1);  // as the waiting window does before saving

    ASSERT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                    "一班", "08:00~08:45", "ignored", materials, TargetDir()),
              1);
    const auto inserts = Calls("InsertTeacherStatus");
    ASSERT_EQ(inserts.size(), 1u);
    const std::string params = inserts[0].query.at("params");
    // The list's name is made from the time of saving and cannot be known beforehand, so it is
    // taken from the last field of the recorded parameters.
    const std::string name = params.substr(params.rfind('|') + 1);
    // The fields are teacher, class, time, file and list name. The file is the name of the first
    // material, while the "ignored" argument given to SaveLateClass does not appear.
    EXPECT_EQ(params, "T001|一班|08:00~08:45|课堂笔记.txt|" + name);
    ASSERT_EQ(name.size(), 18u);  // yyyymmddhhmmss.txt

    // The list on the server: GBK, CR LF, the two sent files only, no account.
    const std::string list = ReadFile(OnServer(TargetDir() + "T001/一班/" + name));
    const std::string expected =
        "[\r\n\t{\r\n\t\t\"ID\" : \"1\",\r\n\t\t\"Name\" : \"" +
        crest::text::Utf8ToAnsi("课堂笔记.txt") + "\",\r\n\t\t\"Path\" : \"" +
        crest::text::Utf8ToAnsi(notes) + "\",\r\n\t\t\"Source\" : \"0\"\r\n\t},\r\n\t{\r\n\t\t" +
        "\"ID\" : \"2\",\r\n\t\t\"Name\" : \"slides.pptx\",\r\n\t\t\"Path\" : \"" + slides +
        "\",\r\n\t\t\"Source\" : \"0\"\r\n\t}\r\n]\r\n";
    EXPECT_EQ(list, expected);
    // The fourth material's address holds a password. It must appear neither in the list on the
    // server nor in the log.
    EXPECT_EQ(list.find("recsecret"), std::string::npos);
    EXPECT_EQ(log().Text().find("recsecret"), std::string::npos);
    // A successful save empties the report. A failed one keeps it, as the later tests show.
    EXPECT_TRUE(UploadReport().empty());  // the batch is over

    // Recover into a folder of its own, after the items the list already holds.
    AnswerStatus(R"({"error":"0","data":[{"CourseName":"语文","FileFtpPath":"/x","StorePoint":"3",
                   "Remark":")" +
                 name + R"("}]})");
    const std::string into = local().File("recovered");
    fs::create_directories(into);
    // The list already holds an item, which must stay in front of the recovered ones.
    std::vector<FileItem> recovered = {{"0", "0", "earlier.txt", "/e", "/e"}};
    ASSERT_EQ(Public::RecoverClass(WebService(), Host(), User(), Password(), Port(), "T001", "一班",
                                   TargetDir(), into, recovered),
              1);
    ASSERT_EQ(recovered.size(), 3u);
    EXPECT_EQ(recovered[0].Name, "earlier.txt");
    // Both path fields point into the local recovery folder and not to the teacher's old path
    // stored in the list, since that path may not exist on this computer.
    EXPECT_EQ(recovered[1],
              (FileItem{"1", "0", "课堂笔记.txt", into + "/课堂笔记.txt", into + "/课堂笔记.txt"}));
    EXPECT_EQ(recovered[2].Path, into + "/slides.pptx");
    EXPECT_EQ(ReadFile(into + "/课堂笔记.txt"), "笔记");
    EXPECT_EQ(ReadFile(into + "/slides.pptx"), "pptx bytes");
    EXPECT_EQ(Calls("GetTeacherStatus")[0].query.at("params"), "T001|一班");
    EXPECT_TRUE(log().Has("结束恢复上一堂课信息函数" + Arrows("<-") + "RecoverClass"));
}

TEST_F(SavedLessonTest, NothingSentMeansNothingSaved) {
    // One byte over the limit is enough to refuse the file. The second material has no file at
    // all, so the upload ends with nothing sent.
    const std::string big = LocalFileOfSize("big.bin", kUploadSizeLimit + 1);
    const std::vector<FileItem> materials = {{"1", "0", "big.bin", big, big},
                                             {"2", "0", "gone.txt", local().File("gone.txt"), ""}};
    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "", materials,
                       TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001", "",
                                    "t", "f", materials, TargetDir()),
              1);
    // The save still returns 1 when there is nothing to save. A result of 1 is therefore no proof
    // that a record was made, and no folder appears on the server either.
    EXPECT_TRUE(Calls("InsertTeacherStatus").empty());
    EXPECT_FALSE(fs::exists(OnServer(TargetDir() + "T001/暂无班级")));
}

TEST_F(SavedLessonTest, AFailedSaveKeepsTheReportForAnotherTry) {
    g_bResetLessonFolder.store(0);
    // The class folder is made by hand and the flag is cleared, so the upload starts from a folder
    // that is already there.
    fs::create_directories(OnServer(TargetDir() + "T001/一班"));
    const std::string file = LocalFile("a.txt", "a");
    const std::vector<FileItem> materials = {{"1", "0", "a.txt", file, file}};
    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "一班", materials,
                       TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    // An error status, and the handler's own refusal in a well-formed answer.
    for (const auto& [status, body] :
         {std::pair<int, std::string>{500, ""}, {200, R"({"error":"1","data":null})"}}) {
        SCOPED_TRACE(body);
        crest::harness::PeerAnswer refuse;
        refuse.path = kTeach;
        refuse.query = "method=InsertTeacherStatus";
        refuse.status = status;
        refuse.body = body;
        // The refusal is used up by one request. Each round sets a new one, and the save after the
        // loop gets the peer's ordinary answer.
        refuse.times = 1;
        ASSERT_TRUE(Peer().SetAnswer(refuse));
        EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                        "一班", "t", "f", materials, TargetDir()),
                  0);
        EXPECT_TRUE(log().Has("插入一条教师状态信息失败！"));
        // The log is kept through both rounds, so this also shows that no earlier round had
        // claimed success.
        EXPECT_FALSE(log().Has("插入一条教师状态信息成功！"));
        // The report must still know the file. That lets the last save succeed without a second
        // upload.
        EXPECT_TRUE(WasUploaded(file, "a.txt"));
    }
    EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                    "一班", "t", "f", materials, TargetDir()),
              1);
    EXPECT_TRUE(log().Has("插入一条教师状态信息成功！"));
}

// The lesson's folder on a full disk: no copy is made and none cut short is
// left; the teacher's picture is shown and sent from where the teacher keeps
// it, whole, and the lesson is saved with it.
TEST_F(SavedLessonTest, AFullLessonFolderLeavesNoEmptyCopyAndSendsTheTeachersFile) {
    // The disk has 64 KiB and is then filled up, so the copy of 20000 bytes runs out of room. The
    // test is skipped where such a disk cannot be set up.
    crest::harness::SmallDisk disk(local().File("lesson_disk"), 64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.error();
    const std::string picture = LocalFileOfSize("desk/课文插图.png", 20000);
    ASSERT_TRUE(disk.Fill());
    std::vector<FileItem> items = {{"1", "0", "课文插图.png", picture, picture}};
    Public::DocumentConversion(&items, disk.path());
    // The item stays in the list although its copy failed, because the teacher's file can be read.
    // An item whose own source is missing would be dropped instead.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Path, picture);
    EXPECT_FALSE(fs::exists(disk.path() + "/课文插图.png")) << "a copy cut short was left";
    EXPECT_TRUE(log().Has("文件" + picture + "复制到" + disk.path() + "/课文插图.png失败！"));

    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "一班", items,
                       TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    const std::string sent = OnServer(TargetDir() + "T001/一班/课文插图.png");
    ASSERT_TRUE(fs::exists(sent));
    // The size proves that the whole file was sent, not just that a file with this name exists on
    // the server.
    EXPECT_EQ(fs::file_size(sent), 20000u);
    EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                    "一班", "t", "f", items, TargetDir()),
              1);
    EXPECT_EQ(Calls("InsertTeacherStatus").size(), 1u);
}

// A copy of the lesson's that is empty, or missing, while the teacher's file
// is not: it is never sent, and the lesson is not saved (no record, the
// report kept). The teacher's own empty file goes as it is.
TEST_F(SavedLessonTest, AnEmptyOrMissingCopyIsNeverSentAndTheLessonIsNotSaved) {
    const std::string picture = LocalFileOfSize("desk/课文插图.png", 20000);
    const std::string notes = LocalFile("desk/讲义.txt", "第一课");
    const std::string blank = LocalFile("desk/空白.txt", "");
    const std::string empty_copy = LocalFile("pc/课文插图.png", "");
    const std::string gone_copy = local().File("pc/讲义.txt");
    // The fourth value is the lesson's copy and the fifth the teacher's own file. The first copy
    // is empty and the second missing, while in the third item both are the same file, empty from
    // the start.
    const std::vector<FileItem> materials = {{"1", "0", "课文插图.png", empty_copy, picture},
                                             {"2", "0", "讲义.txt", gone_copy, notes},
                                             {"3", "0", "空白.txt", blank, blank}};
    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "一班", materials,
                       TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    const std::string lesson = OnServer(TargetDir() + "T001/一班/");
    EXPECT_FALSE(fs::exists(lesson + "课文插图.png"));
    EXPECT_FALSE(fs::exists(lesson + "讲义.txt"));
    // An empty file is allowed when the teacher's file is empty too, so size alone must not decide
    // whether a file is refused.
    ASSERT_TRUE(fs::exists(lesson + "空白.txt"));
    EXPECT_EQ(fs::file_size(lesson + "空白.txt"), 0u);
    EXPECT_TRUE(log().Has("文件" + empty_copy + "是" + picture + "的空副本，未上传！"));
    EXPECT_TRUE(log().Has("文件" + notes + "的副本" + gone_copy + "无法读取，未上传！"));
    // The report knows a failed file by its copy's path together with its name, the same pair that
    // WasUploaded() takes.
    EXPECT_TRUE(UploadFailed(empty_copy, "课文插图.png"));

    // One file that was not sent is enough to stop the save, even though the third material did
    // arrive. This differs from the test above where files too big or missing at the source do not
    // make the save fail.
    EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                    "一班", "t", "f", materials, TargetDir()),
              0);
    EXPECT_TRUE(log().Has("文件课文插图.png未能上传，课堂未保存！"));
    EXPECT_TRUE(log().Has("文件讲义.txt未能上传，课堂未保存！"));
    EXPECT_TRUE(Calls("InsertTeacherStatus").empty());
    // The report stays so that the failures are not forgotten and another save cannot wrongly
    // succeed.
    EXPECT_FALSE(UploadReport().empty());

    // The next lesson (the save's box asks for a new report) is saved on its own.
    StartNewReportAtNextUpload();
    g_bResetLessonFolder.store(1);
    // The next lesson uses the teacher's own file as the copy, so the same notes now go through.
    const std::vector<FileItem> next = {{"4", "0", "讲义.txt", notes, notes}};
    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "一班", next,
                       TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                    "一班", "t", "f", next, TargetDir()),
              1);
    // The refused save made no request, so the single call counted here belongs to the second
    // lesson.
    EXPECT_EQ(Calls("InsertTeacherStatus").size(), 1u);
}

// The saved lesson's list on a full disk: nothing is sent or recorded.
TEST_F(SavedLessonTest, AListThatCannotBeWrittenSavesNothing) {
    const std::string notes = LocalFile("desk/讲义.txt", "第一课");
    const std::vector<FileItem> materials = {{"1", "0", "讲义.txt", notes, notes}};
    Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", "一班", materials,
                       TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    ASSERT_TRUE(WasUploaded(notes, "讲义.txt"));
    // The small disk is placed over the parent of the folder for saved lists, and only after the
    // upload, so the materials arrive normally and just the writing of the list fails.
    crest::harness::SmallDisk disk(fs::path(SavedLessonFolder()).parent_path().string(), 64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.error();
    ASSERT_TRUE(disk.Fill());
    EXPECT_EQ(Public::SaveLateClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                    "一班", "t", "f", materials, TargetDir()),
              0);
    EXPECT_TRUE(log().Has("写入Json文件失败！"));
    EXPECT_TRUE(Calls("InsertTeacherStatus").empty());
    std::vector<std::string> on_server;
    for (const auto& entry : fs::directory_iterator(OnServer(TargetDir() + "T001/一班")))
        on_server.push_back(entry.path().filename().string());
    // The folder on the server holds the uploaded material and nothing else, so no incomplete list
    // was sent before the failure.
    EXPECT_EQ(on_server, std::vector<std::string>{"讲义.txt"});
}

TEST_F(SavedLessonTest, QueryAnswersAndTheirOutputs) {
    struct Case {
        std::string body;
        int result;
        std::string remark;
        std::string logged;
    };
    // A missing "data" or an entry without a course name is a failure. An empty array, or data
    // that is no array, still counts as a successful query that found nothing. Only a complete
    // entry changes the outputs.
    for (const Case& c : std::vector<Case>{
             {R"({"error":"0"})", 0, "keep", "获取指定教师的教师状态信息失败！"},
             {R"({"error":"0","data":[]})", 1, "keep", "教师状态信息为空！"},
             {R"({"error":"0","data":"x"})", 1, "keep", ""},
             {R"({"error":"0","data":[{"CourseName":"","Remark":"r"}]})", 0, "keep",
              "课程名为空！"},
             {R"({"error":"0","data":[{"CourseName":"数学","Remark":"20250101.txt"}]})", 1,
              "20250101.txt", ""},
         }) {
        SCOPED_TRACE(c.body);
        AnswerStatus(c.body);
        // The outputs start with a known word, so the test can see whether the query wrote to
        // them. On a failed or empty answer the remark must keep its old value.
        std::string course = "keep", path = "keep", store = "keep", remark = "keep";
        EXPECT_EQ(Public::GetSaveClassInfo(WebService(), "T001", "", course, path, store, remark),
                  c.result);
        EXPECT_EQ(remark, c.remark);
        // Rows without an expected message skip the log check. The log is not cleared between
        // rows, so a message is looked for in the whole test's output so far.
        if (!c.logged.empty()) {
            EXPECT_TRUE(log().Has(c.logged));
        }
    }
    // The parameters are the teacher and the class joined by a bar, in the same order as in the
    // recovery test.
    EXPECT_EQ(Peer().RequestsTo(kTeach)[0].query.at("params"), "T001|暂无班级");
}

TEST_F(SavedLessonTest, RecoveryFailsWithoutAListInsideTheFolder) {
    const std::string lesson = TargetDir() + "T001/一班";
    fs::create_directories(OnServer(lesson));
    ASSERT_TRUE(WriteFile(OnServer(lesson + "/a.txt"), "a"));
    const std::string into = local().File("into");
    fs::create_directories(into);
    // A readable list is placed just above the recovery folder, exactly where "../outside.txt"
    // would lead from there. If the name from the answer were followed, the recovery would find
    // this list and wrongly succeed.
    ASSERT_TRUE(WriteFile(local().File("outside.txt"), R"([{"ID":"1","Name":"a.txt"}])"));
    // The first answer has no data and so gives no list name, the second gives one that leaves the
    // folder. Both must end in the same way, with no items and a failure to read the list.
    for (const std::string& body :
         {std::string(R"({"error":"0"})"), std::string(R"({"error":"0","data":[{"CourseName":"c",
                                                    "Remark":"../outside.txt"}]})")}) {
        SCOPED_TRACE(body);
        AnswerStatus(body);
        std::vector<FileItem> items;
        EXPECT_EQ(Public::RecoverClass(WebService(), Host(), User(), Password(), Port(), "T001",
                                       "一班", TargetDir(), into, items),
                  0);
        EXPECT_TRUE(items.empty());
        EXPECT_TRUE(log().Has("读取Json文件失败！"));
    }
    // A list whose names would leave the folder restores only the plain ones.
    ASSERT_TRUE(WriteFile(OnServer(lesson + "/list.txt"),
                          R"([{"ID":"1","Name":"a.txt","Source":"0"},{"ID":"2","Name":"../x"},
                              {"ID":3,"Name":"b.txt"}])"));
    AnswerStatus(R"({"error":"0","data":[{"CourseName":"c","Remark":"list.txt"}]})");
    // The list names three files. The one that points outside is left out, so two items remain.
    // Only a.txt is on the server, and b.txt keeps its place in the list although its file cannot
    // be fetched.
    std::vector<FileItem> items;
    EXPECT_EQ(Public::RecoverClass(WebService(), Host(), User(), Password(), Port(), "T001", "一班",
                                   TargetDir(), into, items),
              1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Path, into + "/a.txt");
    EXPECT_EQ(items[1].ID, "");                 // not a string
    EXPECT_EQ(items[1].Path, into + "/b.txt");  // listed, though it never arrived
    // The local folder must exist.
    EXPECT_EQ(Public::RecoverClass(WebService(), Host(), User(), Password(), Port(), "T001", "一班",
                                   TargetDir(), local().File("absent"), items),
              0);
    // The recovery does not create the local folder itself, so the caller has to do it first, as
    // the tests here do.
    EXPECT_TRUE(log().Has("下载失败！"));
}

}  // namespace
}  // namespace deskpanel
