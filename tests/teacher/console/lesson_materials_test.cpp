// The lesson materials on the console after its real start-up against the
// platform peer: the source buttons, "BeginClass" with the copy behind the
// waiting box, the previous lesson's restore and the add-file dialog, with
// the bindings that record each class-module call and a tool-window factory
// whose waiting box and dimmer are plain windows.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <future>
#include <thread>

#include "comm/comm_log.h"
#include "comm/message_ids.h"
#include "console/lesson_materials.h"
#include "console/recording_bindings.h"
#include "console/tool_windows.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "msgservice_peer/main_log_lines.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;

// Registration hands the object to GoogleTest, which deletes it, so nothing here may free it.
// Doing it in a static initialiser puts the environment in place before the test run starts.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// An upper limit for waits that end on a condition, not a pause. It is generous because the copy
// runs on another thread and its result comes back through the message queue.
constexpr auto kDeadline = std::chrono::seconds(60);

// The waiting box and the dimmer as plain windows of their titles.
class TestToolWindows final : public ToolWindowFactory {
  public:
    // Set to false, it plays a dimmer that fails to appear: the call still records its owner but
    // returns 0.
    bool shadows = true;  // ShowShadowWindow makes its window
    // Stays empty as long as no waiting box was asked for, which is how the tests prove that a
    // refused action opened nothing.
    std::vector<std::string> waiting_texts;
    std::vector<win::Hwnd> shadow_owners;

    win::Hwnd OpenMoreSetWnd(MainWndLogic&, const win::Rect&) override { return 0; }
    void RunSystemSetWnd(MainWndLogic&) override {}
    void RunTeachSetWnd(MainWndLogic&) override {}
    void RunSignalSourceWnd(MainWndLogic&) override {}
    // A new box replaces the earlier object in box_, so box() names the latest one. A test that
    // wants to watch a particular box disappear has to keep its handle.
    void ShowWaitingBox(const std::string& text) override {
        waiting_texts.push_back(text);
        box_ = Open("GenericWaitingWnd");
    }
    win::Hwnd ShowShadowWindow(win::Hwnd owner, const std::string& title) override {
        // Recorded before the shadows check, so a refused attempt counts as well. The add-file
        // test relies on this when it expects two owners after one dimmer that opened and one that
        // did not.
        shadow_owners.push_back(owner);
        if (!shadows) return 0;
        shadow_ = Open(title);
        return shadow_->hwnd();
    }
    // Gives 0 until the first ShowWaitingBox. The class never resets box_ itself, so tests ask
    // win::IsWindow whether the box still stands.
    win::Hwnd box() const { return box_ ? box_->hwnd() : 0; }

  private:
    static std::unique_ptr<win::MessageWindow> Open(const std::string& title) {
        // The handler passes each message to the default procedure, so these windows add no
        // behaviour of their own to what the console does with them.
        return std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("Test", title),
            [](win::Message& m) { return win::DefWindowProc(m); });
    }
    std::unique_ptr<win::MessageWindow> box_;
    std::unique_ptr<win::MessageWindow> shadow_;
};

class LessonMaterialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first so that answers and recorded requests of an earlier test cannot be counted
        // in this one.
        ASSERT_TRUE(g_peer->Reset());
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp");
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        RegisterToolWindowFactory(tools_);
    }
    void TearDown() override {
        // The order matters: begins_ was made on the view's window, the view holds a plain pointer
        // to the logic and must let go of it before the logic is destroyed, and the factory stays
        // registered until the console that may use it is gone.
        begins_.reset();
        view_.Attach(nullptr);
        logic_.reset();
        RegisterToolWindowFactory(nullptr);
    }
    // The console started against the platform peer, with the real lesson
    // area and the other areas recording.
    MainWndLogic& Start(bool logged_in = true) {
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        options.areas = [this, logged_in](MainWndLogic& logic) {
            testing::RecordingAnswers answers;
            answers.logged_in = logged_in;
            answers.run_lecture = false;
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_, answers);
            // MakeConsoleAreas builds a whole set of real areas, but just the lesson area is moved
            // out. The rest vanish with the temporary, and the recording areas made above stay in
            // place.
            areas.lesson = std::move(MakeConsoleAreas(logic).lesson);
            return areas;
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        // Set after ConnectPlatformServices so that these values replace whatever the start-up
        // stored. They differ from the loopback address in the registry, so an argument that shows
        // them must have come from the console's fields.
        logic_->Console().EditPlatform([&](PlatformFields& p) {
            p.m_strWebServiceIP = "10.0.0.5";
            p.m_strWebServicePort = "8080";
            p.m_strWebBase = "http://10.0.0.5:8080/D00/";
            p.m_ftpServer.Url = "ftp://10.0.0.6:21/lessons";
            p.m_ftpServer.UserName = "crftp";
            p.m_ftpServer.UserPwd = "ftp-Pw-3";
            p.m_folders.PC = dir_.path() + "/pc";
        });
        logic_->Console().EditLogin([](LoginFields& l) {
            l.m_user.Token = "tok-1";
            l.m_user.UserID = "T001";
            l.m_user.SchoolID = "SCH1";
        });
        logic_->Console().EditCourse([](CourseFields& c) {
            // Two subjects, so that the joined form can be checked: the teaching-plan source
            // expects them as id=name pairs with a bar between.
            c.m_vecSubjects = {{"SUB1", "语文"}, {"SUB2", "数学"}};
            c.m_strComboClass = "高一(1)班";
        });
        {
            // The classroom state is shared between threads, and course_mutex guards the course.
            // SUB2 is the second subject of the list, so code that simply took the first would be
            // noticed.
            std::lock_guard lock(logic_->Classroom().course_mutex);
            logic_->Classroom().course.m_strSubjectID = "SUB2";
        }
        // Made last because it needs the view's window. Its running count is what WaitForBegins
        // and the tests read.
        begins_ = std::make_unique<testing::PostedBegins>(view_.Window());
        return *logic_;
    }
    LessonArea& Lesson() { return *logic_->Areas().lesson; }
    std::vector<crest::FileItem> Materials() {
        // Returns a copy taken under the lock, so a test can look at the list while the copying
        // thread may still change the original.
        std::lock_guard lock(logic_->Classroom().materials_mutex);
        return logic_->Classroom().m_vecMaterials;
    }
    // A material file of `bytes` bytes in the test folder.
    crest::FileItem MaterialFile(const std::string& name, std::size_t bytes) {
        // The temporary stream closes at the end of this statement, so the full size is on disk
        // before the item that names the file is returned. The size appears later in the log.
        std::ofstream(dir_.File(name), std::ios::binary) << std::string(bytes, 'x');
        return {name, "0", name, dir_.File(name), ""};
    }
    bool WaitForBegins(int count) {
        // The count is never reset within a test, so callers pass the running total and not the
        // number since the last wait.
        return testing::PumpUntil([&] { return begins_->count >= count; }, kDeadline);
    }
    std::string Owner() const { return std::to_string(view_.Window()); }

    crest::harness::TempDir dir_{"lesson-materials"};
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    std::shared_ptr<TestToolWindows> tools_ = std::make_shared<TestToolWindows>();
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
    std::unique_ptr<testing::PostedBegins> begins_;
};

// Each case puts a stale entry in the list, opens one source and compares the recorded export call
// with the fields set in Start. The argument lists differ per source: the two local ones need just
// the owner window.
TEST_F(LessonMaterialsTest, EachSourceOpensItsWindowWithItsArgumentsOnEmptiedMaterials) {
    MainWndLogic& logic = Start();
    crest::peer::MainLogLines log;
    // What the recording bindings append when a source window opens, standing in for the user's
    // choice.
    bindings_->source_files = {{"p1", "1", "picked.pptx", "/picked.pptx", ""}};
    struct Case {
        const char* source;
        const char* log;
        const char* export_name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"教学方案",
         "打开教学方案！",
         "TeachPlan",
         {Owner(), "10.0.0.5", "8080", "tok-1", "T001", "SUB1=语文|SUB2=数学", "SUB2", "SCH1"}},
        {"本地电脑", "打开本地电脑！", "LocalComputer", {Owner()}},
        {"U盘", "打开U盘！", "UDisk", {Owner()}},
        {"录播中心",
         "打开录播中心！",
         "RecordedCenter",
         {Owner(), "http://10.0.0.5:8080/D00/", "T001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        {
            // Seeded in each round, so the emptying is tested for each source by itself and not
            // just through what the previous round left behind.
            std::lock_guard lock(logic.Classroom().materials_mutex);
            logic.Classroom().m_vecMaterials = {{"old", "0", "old.doc", "/old.doc", ""}};
        }
        // Both records are cleared so that a single call means a call of this case. The log is not
        // cleared; counting 1 works there because the four log texts differ.
        bindings_->Clear();
        view_.calls.Clear();
        Lesson().OpenResourceSource(c.source);
        const auto calls = bindings_->CallsTo(c.export_name);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.args);
        EXPECT_EQ(log.Count(c.log), 1);
        EXPECT_TRUE(view_.calls.Has("SetVisible(BkControl,1)"));
        EXPECT_EQ(logic.Console().CopyLesson().m_strSourceName, c.source);
        // The old list was emptied before the window appended its choice.
        ASSERT_EQ(Materials().size(), 1u);
        EXPECT_EQ(Materials()[0].Name, "picked.pptx");
    }

    // Without the class module nothing opens.
    bindings_->FreeDeskpanel();
    bindings_->Clear();
    Lesson().OpenResourceSource("U盘");
    EXPECT_TRUE(bindings_->CallsTo("UDisk").empty());
    EXPECT_GE(log.Count("LoadLibrary Deskpanel.dll FAILED!"), 1);
}

TEST_F(LessonMaterialsTest, BeginClassWithoutMaterialsLogsAndOpensNothing) {
    Start();
    crest::peer::MainLogLines log;
    Lesson().OpenResourceSource("本地电脑");  // the window appends nothing
    view_.calls.Clear();
    Lesson().OnHostCommand("T|BeginClass");
    // Delivers whatever the command may have posted, so that the count of 0 below means nothing
    // was posted and not merely that nothing was handled yet.
    testing::Pump();
    EXPECT_EQ(log.Count("选择资料为空!"), 1);
    EXPECT_TRUE(view_.calls.Has("SetVisible(BkControl,0)"));
    EXPECT_FALSE(view_.calls.Has("ShowConsole(0)"));
    EXPECT_TRUE(tools_->waiting_texts.empty());
    EXPECT_TRUE(bindings_->CallsTo("FileCopyAndConversion").empty());
    EXPECT_EQ(begins_->count, 0);
}

// Holds the copy inside the class-module call with a promise, looks at the console in that state,
// then lets it finish and follows the result to the window, the list, the log and the platform.
TEST_F(LessonMaterialsTest, TheCopyRunsBehindTheWaitingBoxBeginsTheLessonAndRecordsTheToolUse) {
    MainWndLogic& logic = Start();
    ASSERT_NE(logic.BigData(), nullptr);
    ASSERT_TRUE(logic.BigData()->server_found());
    crest::peer::MainLogLines log;
    // Opens a lesson record, which event 2 near the end completes. The tool use made in between
    // has to turn up in it.
    logic.BigData()->RecordTeachEvent(1, "T001", "L1", "SCH1", "SUB2", "R101", "C1", "1");

    bindings_->source_files = {MaterialFile("lesson.txt", 5)};
    // The conversion callback blocks on this future on its own thread. It captures these locals by
    // reference, so they must outlive the copy; the waits after set_value see to that.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> converting{false};
    std::thread::id converted_on;
    bindings_->during_conversion = [&](std::vector<crest::FileItem>& files) {
        // Written before the atomic flag is set and read by the test after the flag was seen, so
        // the plain thread id is passed between the threads without a race.
        converted_on = std::this_thread::get_id();
        converting = true;
        released.wait();
        files[0].Name = "lesson.txt.html";  // what the module made of it
    };
    Lesson().OpenResourceSource("本地电脑");
    Lesson().OnHostCommand("T|BeginClass");

    // The UI thread is free while the copy waits: the box stands, the console is hidden.
    ASSERT_TRUE(testing::PumpUntil([&] { return converting.load(); }, kDeadline));
    EXPECT_NE(converted_on, std::this_thread::get_id());
    EXPECT_EQ(tools_->waiting_texts, std::vector<std::string>{"正在加载资料，请稍候..."});
    // Kept now, because the check after the release asks whether this very window has gone.
    const win::Hwnd box = tools_->box();
    EXPECT_TRUE(win::IsWindow(box));
    EXPECT_TRUE(view_.calls.Has("ShowConsole(0)"));
    // With the queue emptied and the copy still blocked, a count of 0 shows that the lesson begins
    // after the copy and not alongside it.
    testing::Pump();
    EXPECT_EQ(begins_->count, 0);
    // A second "BeginClass" meanwhile starts no second copy.
    Lesson().OnHostCommand("T|BeginClass");
    EXPECT_TRUE(log.Has("资料仍在加载"));

    release.set_value();
    ASSERT_TRUE(testing::PumpUntil([&] { return begins_->count == 1; }, kDeadline));
    EXPECT_TRUE(testing::PumpUntil([&] { return !win::IsWindow(box); }, kDeadline));
    const auto copies = bindings_->CallsTo("FileCopyAndConversion");
    ASSERT_EQ(copies.size(), 1u);
    // The recorded argument still has the original name, while the list checked next holds the
    // name the callback gave it: the changed items are written back to the materials.
    EXPECT_EQ(copies[0].args, (std::vector<std::string>{"lesson.txt", dir_.path() + "/pc"}));
    ASSERT_EQ(Materials().size(), 1u);
    EXPECT_EQ(Materials()[0].Name, "lesson.txt.html");
    EXPECT_TRUE(log.Has("本地电脑、U盘文件下载！"));
    EXPECT_TRUE(log.Has("文件复制与转换成网页成功！"));
    EXPECT_TRUE(log.Has("资料信息：" + dir_.File("lesson.txt") + "  资料大小：5"));

    // The lesson record reaches the platform with the tool use begun and ended.
    logic.BigData()->RecordTeachEvent(2, "", "", "", "", "", "", "");
    Json::Value lesson;
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] {
            // Goes through the posted events again on each poll. A body that does not parse is
            // skipped, and so is an event of another type.
            for (const auto& r : g_peer->RequestsTo("/api/IndepedentEvent/PostOne")) {
                Json::Value envelope, data;
                if (!Json::Reader().parse(r.body, envelope)) continue;
                if (envelope["eventType"].asString() != "S30") continue;
                // jsonData is a JSON document carried as a string, so it needs a second parse.
                // Until one succeeds lesson stays null, isObject is false and the wait goes on.
                if (Json::Reader().parse(envelope["jsonData"].asString(), data)) lesson = data;
            }
            return lesson.isObject();
        },
        kDeadline))
        << [&] {
               // Evaluated when the wait has failed, and lists the requests the peer did receive.
               std::string seen =
                   g_peer->BaseUrl() + " " + std::to_string(g_peer->Requests().size()) + "\n";
               for (const auto& r : g_peer->Requests()) seen += r.path + " " + r.body + "\n";
               return seen;
           }();
    ASSERT_EQ(lesson["Tools"].size(), 1u) << lesson.toStyledString();
    EXPECT_EQ(lesson["Tools"][0]["Type"].asString(), "TOOLT17");
    EXPECT_FALSE(lesson["Tools"][0]["StartTime"].asString().empty());
    EXPECT_FALSE(lesson["Tools"][0]["EndTime"].asString().empty());
}

// The answers mix 1 and 0 on purpose: a failed fetch changes the log line but not the outcome, and
// each round must add one begin.
TEST_F(LessonMaterialsTest, EachSourceFetchesThroughItsExportAndTheLessonBeginsAnyway) {
    Start();
    crest::peer::MainLogLines log;
    // Three parts separated by dollar signs: address, user and password. The log has to keep the
    // first two and mask the third.
    const std::string recorded = "ftp://10.0.0.7:21/rec/课1.mp4$recuser$Rec-Secret-9";
    struct Case {
        const char* source;
        const char* export_name;
        int answer;
        std::string path;
        const char* result_log;
    };
    const Case cases[] = {
        {"本地电脑", "FileCopyAndConversion", 1, "/m/a.doc", "文件复制与转换成网页成功！"},
        {"U盘", "FileCopyAndConversion", 0, "/m/b.doc", "文件复制与转换成网页失败！"},
        {"教学方案", "DownloadFileFromPersonDiskAndConversion", 1, "http://10.0.0.5/c.doc",
         "下载我的空间资料并转换成功！"},
        {"录播中心", "DownloadFilesFromRecordedCenter", 0, recorded, "下载录播中心资料失败！"},
    };
    // Running total over the whole test. The four cases bring it to 4 and the missing export at
    // the end to 5.
    int begins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        bindings_->source_files = {{"id", "0", "file", c.path, ""}};
        bindings_->conversion_answer = c.answer;
        // Called after the case's answers are set: it drops the recorded calls, and the case
        // depends on source_files surviving it, since an empty list would begin no lesson.
        bindings_->Clear();
        Lesson().OpenResourceSource(c.source);
        Lesson().OnHostCommand("T|BeginClass");
        ASSERT_TRUE(WaitForBegins(++begins));
        const auto calls = bindings_->CallsTo(c.export_name);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[1], dir_.path() + "/pc");
        EXPECT_TRUE(log.Has(c.result_log));
    }
    // The recorded centre's password never reaches the log.
    EXPECT_TRUE(log.Has("资料信息：ftp://10.0.0.7:21/rec/课1.mp4$recuser$***  资料大小：0"));
    // Looks through the whole log and not just the masked line, because the path could also have
    // been written by another message.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("Rec-Secret-9"), std::string::npos) << line;

    // A missing export skips the fetch; the lesson still begins.
    bindings_->missing_exports = {"FileCopyAndConversion"};
    bindings_->Clear();
    Lesson().OpenResourceSource("本地电脑");
    Lesson().OnHostCommand("T|BeginClass");
    ASSERT_TRUE(WaitForBegins(++begins));
    EXPECT_EQ(bindings_->CallsTo("FileCopyAndConversion").size(), 0u);
}

// Runs the restore twice, first with nothing recovered and then with one file. No Clear is needed
// in between, because the first pass is shown to make no copy.
TEST_F(LessonMaterialsTest, ThePreviousLessonIsRestoredOrItsAbsencePrompted) {
    MainWndLogic& logic = Start();
    crest::peer::MainLogLines log;

    // Nothing to restore: the box goes, the console comes back and says so.
    Lesson().RecoverLastLesson();
    ASSERT_TRUE(testing::PumpUntil([&] { return view_.calls.Has("Prompt(上一堂课资料为空！)"); },
                                   kDeadline));
    const auto asked = bindings_->CallsTo("CallRecoverClass");
    ASSERT_EQ(asked.size(), 1u);
    // Web base, FTP address, user and password, teacher, class and PC folder, all from the fields
    // that Start filled in.
    EXPECT_EQ(asked[0].args, (std::vector<std::string>{
                                 "http://10.0.0.5:8080/D00/", "ftp://10.0.0.6:21/lessons", "crftp",
                                 "ftp-Pw-3", "T001", "高一(1)班", dir_.path() + "/pc"}));
    EXPECT_FALSE(win::IsWindow(tools_->box()));
    EXPECT_TRUE(view_.calls.Has("ShowConsole(0)"));
    EXPECT_TRUE(logic.View().IsConsoleVisible());
    EXPECT_EQ(log.Count("选择资料为空!"), 1);
    EXPECT_TRUE(bindings_->CallsTo("FileCopyAndConversion").empty());
    testing::Pump();
    EXPECT_EQ(begins_->count, 0);

    // The previous lesson's materials are copied into the PC folder and the lesson begins.
    bindings_->recovered_files = {{"r1", "0", "last.pptx", "/pc/last.pptx", ""}};
    Lesson().RecoverLastLesson();
    // A count of 1 is the first begin of this test, as the empty restore above was checked to post
    // none.
    ASSERT_TRUE(WaitForBegins(1));
    ASSERT_EQ(Materials().size(), 1u);
    EXPECT_EQ(Materials()[0].Name, "last.pptx");
    const auto copies = bindings_->CallsTo("FileCopyAndConversion");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].args, (std::vector<std::string>{"last.pptx", dir_.path() + "/pc"}));
    EXPECT_TRUE(testing::PumpUntil([&] { return !win::IsWindow(tools_->box()); }, kDeadline));
}

TEST_F(LessonMaterialsTest, NobodyLoggedInRestoresNothing) {
    // Start still fills in the token and the user ID, so the refusal must come from the logged-out
    // answer and not from empty user fields.
    Start(false);
    Lesson().RecoverLastLesson();
    testing::Pump();
    EXPECT_TRUE(bindings_->CallsTo("CallRecoverClass").empty());
    EXPECT_TRUE(tools_->waiting_texts.empty());
}

// Three attempts in a row: the dimmer appears, the dimmer fails, the export is missing. The shared
// added list and the recorded owners show how far each one got.
TEST_F(LessonMaterialsTest, TheAddFileDialogOpensOverTheDimmerOnlyWhenItAppears) {
    MainWndLogic& logic = Start();
    crest::peer::MainLogLines log;
    win::MessageWindow lecture(win::WindowSpec::Of("Lecture", "课堂讲解"),
                               [](win::Message& m) { return win::DefWindowProc(m); });
    std::vector<crest::FileItem> added;
    bindings_->source_files = {{"a1", "0", "extra.pdf", "/pc/extra.pdf", ""}};

    logic.AddLessonFiles(lecture.hwnd(), "shown.pptx", &added);
    ASSERT_EQ(tools_->shadow_owners, std::vector<win::Hwnd>{lecture.hwnd()});
    const auto calls = bindings_->CallsTo("AddFile");
    ASSERT_EQ(calls.size(), 1u);
    // The bindings record the owner as decimal text, so it is turned back into a handle to ask for
    // the window's title.
    const win::Hwnd shadow = static_cast<win::Hwnd>(std::stoull(calls[0].args[0]));
    EXPECT_EQ(win::GetWindowText(shadow), "ClassShadowWnd");
    // The first argument is compared with itself and so always matches. The owner was checked by
    // its title above; this line checks the other six.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{calls[0].args[0], "http://10.0.0.5:8080/",
                                                       "http://10.0.0.5:8080/D00/", "tok-1", "T001",
                                                       dir_.path() + "/pc", "shown.pptx"}));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(testing::PumpUntil([&] { return !win::IsWindow(shadow); }, kDeadline));

    // No dimmer: the dialog is not opened and the failure is logged.
    tools_->shadows = false;
    bindings_->Clear();
    logic.AddLessonFiles(lecture.hwnd(), "shown.pptx", &added);
    EXPECT_TRUE(bindings_->CallsTo("AddFile").empty());
    EXPECT_TRUE(log.Has("ClassShadowWnd"));
    // Still the one file of the first attempt, so the failed one appended nothing.
    EXPECT_EQ(added.size(), 1u);

    // Without the export there is nothing to cover the screen for.
    bindings_->missing_exports = {"AddFile"};
    logic.AddLessonFiles(lecture.hwnd(), "shown.pptx", &added);
    // One owner from the dimmer that opened and one from the attempt that returned 0. The third
    // call added none, so the export is looked for before the dimmer is asked for.
    EXPECT_EQ(tools_->shadow_owners.size(), 2u);
}

}  // namespace
}  // namespace lectern
