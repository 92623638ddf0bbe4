// The answer window's results: uploads to the platform peer by mode and
// course class, with the wait of a question left open, and the workbook
// export read back with openpyxl.

#include <filesystem>

#include "answer_window_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "kitbag/answer_export.h"
#include "kitbag/answer_statistics.h"
#include "kitbag/answer_upload.h"
#include "workbook_reader.h"

namespace kitbag::test {
namespace {

namespace ui = crest::ui;
namespace fs = std::filesystem;
using crest::testing::ReadWorkbook;
using crest::testing::Sheet;

// Serves both to set the peer's answer and to count the uploads that reached it.
constexpr const char* kReport = "/api/mediateach/question/";

// Adds a platform peer to the answer window, so that uploads can be counted and read. Uploads run
// beside the window, so tests call WaitForUploads before they look at what the peer received.
class Results : public AnswerWindow {
  protected:
    void SetUp() override {
        AnswerWindow::SetUp();
        ASSERT_TRUE(peer.Start()) << peer.error();
        // A short wait keeps the tests quick while still leaving time to act before a left
        // question is reported.
        SetSetting("AnswerUploadWaitMs", 300);
        Context().PlatformUrl = peer.BaseUrl() + "/";
        // This entry holds the course class, without which nothing is uploaded; the first test
        // changes it for each case.
        Context().Classroom.values[7] = "C01";
    }
    void TearDown() override {
        // An upload may still be waiting or sending. It has to finish while the peer and the base
        // fixture's state exist.
        WaitForUploads();
        AnswerWindow::TearDown();
    }
    // Stops the current question and returns once the window says that collecting is over, which
    // is not at once because a countdown runs first.
    static void EndQuestion(CAnswerWnd& w) {
        EXPECT_TRUE(drive::Click(w, "btn_stop"));
        ASSERT_TRUE(crest::harness::WaitUntilUi(
            [&] { return w.FindControl("text_count")->GetText() == "答案收取完毕"; }));
    }
    crest::harness::PlatformPeerFixture peer;
};

TEST_F(Results, AnUploadOnlyInModeOneWithACourseClass) {
    struct Case {
        const char* mode_option;
        const char* course_class;
        std::size_t posts;
    };
    // Mode and class are varied one at a time: only radio_all with C01 gives a report, while a
    // race with C01 and radio_all without a class give none.
    const Case cases[] = {{"radio_all", "C01", 1}, {"radio_rob", "C01", 0}, {"radio_all", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode_option) + " " + c.course_class);
        // The peer's requests and the log are cleared for each case; otherwise the upload of the
        // first case would be counted in the next two.
        ASSERT_TRUE(peer.Reset());
        ClearLog(LogFolder());
        Context().Classroom.values[7] = c.course_class;
        // The roster can be empty after the previous case has closed its window, so it is filled
        // again with the ids the answer below refers to.
        if (Context().Students.empty()) {
            Context().Students.Add("ST001", "李明", "127.0.0.2");
            Context().Students.Add("ST002", "王芳", "127.0.0.3");
        }
        CAnswerWnd& w = Start(c.mode_option);
        Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "A"));
        EndQuestion(w);
        // Without this wait a count of 0 could simply mean that the upload had not been sent yet.
        WaitForUploads();
        EXPECT_EQ(peer.RequestsTo(kReport).size(), c.posts);
        EXPECT_EQ(LogText().find("上传作答数据") != std::string::npos, c.posts > 0);
        EXPECT_TRUE(drive::Click(w, "closebtn"));
        // Lets the closing finish before the next case starts a new window.
        drive::ProcessEvents();
    }
}

TEST_F(Results, AQuestionLeftOpenIsReportedAfterTheWaitAsItWasLeft) {
    crest::harness::PeerAnswer slow;
    slow.method = "POST";
    slow.path = kReport;
    slow.body = R"({"code":0})";
    // Longer than the 300 ms wait, so the window is used both while the report is held back and
    // while the platform is slow to answer.
    slow.delay_ms = 1500;
    ASSERT_TRUE(peer.SetAnswer(slow));
    CAnswerWnd& w = Start();
    Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "A"));
    // Leaving question 1 fixes its report: ST001 has answered and ST002 has not.
    EXPECT_TRUE(drive::Click(w, "btn_next"));
    // Answers to the question left still arrive, and stay out of its report.
    Send(w, AnswerFrom("127.0.0.3", "1", "ST002", 1, 0, "B"));
    // The late answer is stored with the student, although the report checked below still lists
    // ST002 as unanswered.
    EXPECT_EQ(Context().Students[1].Answers.size(), 1u);
    // The window goes on while the upload waits and the platform is slow.
    EXPECT_TRUE(drive::Click(w, "btn_previous"));
    EXPECT_EQ(w.FindControl("question_text_no")->GetText(), "第一题");
    // The result is not logged yet, which shows that the clicks did not wait for the upload.
    EXPECT_EQ(LogText().find("上传作答数据(结果)"), std::string::npos);
    WaitForUploads();
    // Both questions were left open: two reports, the first one's as it was left.
    const auto posts = peer.RequestsTo(kReport);
    ASSERT_EQ(posts.size(), 2u);
    // The order in which the two reports arrive is not relied on; the one with question type 1 is
    // question 1. Both branches are elements of posts, so the reference stays valid as long as
    // posts does.
    const auto& first =
        posts[0].body.find(R"("questionType":"1")") != std::string::npos ? posts[0] : posts[1];
    EXPECT_NE(first.body.find(R"("answeredStudents":"ST001$李明")"), std::string::npos);
    EXPECT_NE(first.body.find(R"("unAnswerStudents":"ST002$王芳")"), std::string::npos);
}

TEST_F(Results, TheWorkbookHoldsEveryQuestionAndStudentInIdOrder) {
    Context().Students.Clear();
    // Added out of order, so that the sorting by id shows in the sheet rows and in the context
    // afterwards.
    Context().Students.Add("ST003", "赵磊", "127.0.0.4");
    Context().Students.Add("ST001", "李明", "127.0.0.2");
    Context().Students.Add("ST002", "王芳", "127.0.0.3");
    CAnswerWnd& w = Start();
    Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "B"));
    Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "C"));  // the latest counts
    Send(w, AnswerFrom("127.0.0.3", "1", "ST002", 1, 0, "G"));  // no option A to F
    Send(w, AnswerFrom("127.0.0.4", "1", "ST003", 2, 3, "1"));
    // Index 2 is ST002 only until the export sorts the list. The entry is put in directly because
    // it stands for a judge answer without a choice.
    Context().Students[2].Answers.push_back({0, 2, 3, 6, 2, ""});  // ST002: no yes/no given

    crest::ui::testing::FileDialogAnswers dialogs;
    const std::string path = tmp.File("结果.xlsx");
    dialogs.Save(path);
    EXPECT_EQ(ClickAnsweringPrompt([&w] { EXPECT_TRUE(drive::Click(w, "btnExport")); }),
              "作答结果导出完成！");
    EXPECT_FALSE(w.exporting());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const auto& ask = dialogs.Requests()[0].saveAs;
    EXPECT_EQ(ask.title, "另存为");
    // Only the start of the suggested name is compared, as the rest is not fixed here.
    EXPECT_EQ(ask.suggestedName.rfind("作答结果-", 0), 0u);
    EXPECT_EQ(ask.defaultExtension, "xlsx");

    const Json::Value book = ReadWorkbook(path);
    // One sheet for the overview and one for each of the two questions.
    ASSERT_EQ(book["sheets"].size(), 3u);
    const Json::Value overview = Sheet(book, "题目");
    EXPECT_EQ(overview["cells"]["A2"]["text"].asString(), "第2题");
    EXPECT_EQ(overview["cells"]["B1"]["text"].asString(), "哪个是质数？");
    const Json::Value first = Sheet(book, "第1题");
    EXPECT_EQ(first["cells"]["C1"]["text"].asString(), "作答结果");
    EXPECT_EQ(first["cells"]["C1"]["align"].asString(), "center");
    EXPECT_DOUBLE_EQ(first["cells"]["C1"]["size"].asDouble(), 14.0);
    // Row 1 is the heading, so rows 2, 3 and 4 are ST001, ST002 and ST003 although they were added
    // as ST003, ST001, ST002.
    EXPECT_EQ(first["cells"]["A2"]["text"].asString(), "ST001");
    EXPECT_EQ(first["cells"]["A2"]["align"].asString(), "center");
    EXPECT_EQ(first["cells"]["A3"]["text"].asString(), "ST002");
    EXPECT_EQ(first["cells"]["A4"]["text"].asString(), "ST003");
    // ST001 sent B and then C, and only C is in the sheet.
    EXPECT_EQ(first["cells"]["C2"]["text"].asString(), "C");
    EXPECT_FALSE(first["cells"].isMember("C3"));  // choice 6: an empty cell
    const Json::Value second = Sheet(book, "第2题");
    // ST003 is in row 4 and its "1" for the yes/no question is written as 正确.
    EXPECT_EQ(second["cells"]["C4"]["text"].asString(), "正确");
    EXPECT_FALSE(second["cells"].isMember("C3"));  // judge 2: an empty cell

    // What follows lists the students in that order too.
    EXPECT_EQ(Context().Students[0].StudentID, "ST001");
    // Answerers counts questions from 1 and TakeUploadContent from 0, so both ask about question 1
    // here. It was answered by ST001 and ST002; question 2 would have given ST002 first.
    const auto answered = Answerers(Context().Students, 1);
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0]->StudentID, "ST001");
    EXPECT_EQ(TakeUploadContent(Context(), 0)->answered.front().first, "ST001");
}

// Whatever ends an export, be it a cancelled dialog, a written file or a failed write, exporting()
// must be false afterwards, or later clicks would start nothing.
TEST_F(Results, CancelRepeatAndFailureEachEndTheExport) {
    CAnswerWnd& w = Start();
    crest::ui::testing::FileDialogAnswers dialogs;
    dialogs.Cancel();
    EXPECT_TRUE(drive::Click(w, "btnExport"));
    EXPECT_FALSE(w.exporting());
    EXPECT_TRUE(drive::Click(w, "btnExport"));  // a new export at once (nobody answers: cancelled)
    // The requests add up over both clicks, so 2 shows that the first cancel did not block the
    // second export.
    EXPECT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_FALSE(w.exporting());

    // A click while an export runs starts nothing.
    int asked = 0;
    const std::string path = tmp.File("twice.xlsx");
    // The earlier handler is kept because it belongs to dialogs, which has to answer again in the
    // last part of the test.
    const auto previous = ui::SetFileDialogHandler(
        {nullptr, [&](const ui::SaveFileRequest&) -> std::optional<std::string> {
             ++asked;
             // The click comes from inside the running export. Had it started another one, this
             // handler would be entered again and asked would reach 2.
             EXPECT_TRUE(w.exporting());
             EXPECT_TRUE(drive::Click(w, "btnExport"));
             return path;
         }});
    // The prompt at the end of the export needs its answer registered before the click.
    crest::harness::WhenShown<ui::SkinnedWindow>("GenericPromptWnd", [](ui::SkinnedWindow& p) {
        EXPECT_TRUE(drive::Click(p, "comfirmBtn"));
    });
    EXPECT_TRUE(drive::Click(w, "btnExport"));
    drive::ProcessEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(fs::exists(path));
    ui::SetFileDialogHandler(previous);

    // A folder that cannot be written gives the failure prompt.
    dialogs.Save(tmp.File("no/such/folder/x.xlsx"));
    EXPECT_EQ(ClickAnsweringPrompt([&w] { EXPECT_TRUE(drive::Click(w, "btnExport")); }),
              "作答结果导出失败！");
    EXPECT_FALSE(w.exporting());
}

// Closes the window from inside the save dialog, while the report of question 1 is still waiting.
// Both go on to their end: the workbook is written and the report is sent.
TEST_F(Results, ClosingWhileAnExportAndAnUploadRunEndsCleanly) {
    CAnswerWnd& w = Start();
    Send(w, AnswerFrom("127.0.0.2", "1", "ST001", 1, 0, "A"));
    EXPECT_TRUE(drive::Click(w, "btn_next"));  // an upload that waits
    const std::string path = tmp.File("closing.xlsx");
    const auto previous = ui::SetFileDialogHandler(
        {nullptr, [&](const ui::SaveFileRequest&) -> std::optional<std::string> {
             EXPECT_TRUE(drive::Click(w, "closebtn"));  // the questioning ends under the export
             return path;
         }});
    EXPECT_TRUE(drive::Click(w, "btnExport"));
    ui::SetFileDialogHandler(previous);
    EXPECT_TRUE(crest::harness::WaitUntilUi([] { return Window().GetHWND() == 0; }));
    // The window object is still readable after its window has gone, so its handle and its
    // exporting state can be checked here.
    EXPECT_EQ(w.GetHWND(), 0u);
    EXPECT_FALSE(w.exporting());
    EXPECT_TRUE(fs::exists(path));
    WaitForUploads();
    // Only question 1, left by btn_next, is reported; closing on question 2 adds no second report.
    EXPECT_EQ(peer.RequestsTo(kReport).size(), 1u);
    EXPECT_EQ(Posted("T|PT_QuestionFinish"), std::vector<std::string>{"T|PT_QuestionFinish->"});
}

}  // namespace
}  // namespace kitbag::test
