// The host command texts and the remote words, as tables of cases, on the
// console without and with the stand-in lecture screen; a window titled
// "AnswerWnd" records the question commands.
#include <gtest/gtest.h>

#include "comm/message_ids.h"
#include "console/booth_messages.h"
#include "console/host_commands.h"
#include "console/lecture_screen_standin.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "platform/text/profile.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;

class HostCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The factory is registered globally, which is why TearDown takes it out again after the
        // console is gone.
        RegisterLectureScreenFactory(lectures_);
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        options.areas = [this](MainWndLogic& logic) {
            return testing::MakeRecordingAreas(logic, record_);
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        // The folder that photo names are joined to: "p.jpg" becomes "/dl/p.jpg" in the tests
        // below.
        logic_->Console().EditPlatform([](PlatformFields& p) { p.m_folders.DownLoad = "/dl"; });
        // Counts the lesson starts posted to the view's window, so it can be created only once the
        // view exists and its count moves when messages are pumped.
        begins_ = std::make_unique<testing::PostedBegins>(view_.Window());
    }
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
        RegisterLectureScreenFactory(nullptr);
    }
    // Commands may post messages instead of acting at once. Pumping here delivers them, so a test
    // can check the result straight after the call.
    void Host(const std::string& text) {
        commands_->OnHostCommand(text);
        testing::Pump();
    }
    // Returns a copy made under the lock, so the caller can compare the list without holding the
    // mutex.
    std::vector<crest::FileItem> Materials() {
        std::lock_guard lock(logic_->Classroom().materials_mutex);
        return logic_->Classroom().m_vecMaterials;
    }
    void SetMaterials(std::vector<crest::FileItem> items) {
        std::lock_guard lock(logic_->Classroom().materials_mutex);
        logic_->Classroom().m_vecMaterials = std::move(items);
    }
    // Runs `during` inside the stand-in lecture screen, which then ends.
    void DuringLecture(std::function<void()> during) {
        // The message is posted before the lecture screen starts and waits in the queue until the
        // screen's message loop delivers it; that is how `during` comes to run inside the lecture.
        // ExitClass then ends the screen, and without it RunLectureScreen would not return. The
        // helper window is a local and stays alive until that point.
        win::MessageWindow helper(win::WindowSpec::Of("Helper", "during"), [&](win::Message& m) {
            if (m.id == win::kWmUser) {
                during();
                logic_->ClassWnd()->ExitClass(false);
            }
            return win::DefWindowProc(m);
        });
        win::PostMessage(helper.hwnd(), win::kWmUser);
        logic_->RunLectureScreen();
    }
    std::vector<std::string> LectureCalls() { return lectures_->log()->Calls(); }

    std::shared_ptr<StandInLectureFactory> lectures_ = std::make_shared<StandInLectureFactory>();
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
    std::unique_ptr<testing::PostedBegins> begins_;
    std::unique_ptr<HostCommands> commands_ =
        nullptr;  // made in each test, once the console exists
};

// The rows run in order on one console, so the materials and begins columns are running totals:
// the capture makes them 1 and 1, the photo 2 and 2, the pen picture 3 and 3. A row that must be
// ignored repeats the totals of the row before it. Ignored rows include wrong field counts and a
// photo name that climbs out of its folder with "../", while a capture with an empty path brings
// the console back and adds nothing.
TEST_F(HostCommandsTest, EachWordNeedsItsFieldCountWithoutTheLecture) {
    commands_ = std::make_unique<HostCommands>(*logic_);
    struct Case {
        const char* text;
        const char* view_call;  // nullptr: none expected
        std::size_t materials;  // after the text
        int begins;             // lesson starts posted so far
    } cases[] = {
        {"T", nullptr, 0, 0},
        {"T|NoSuchWord|x", nullptr, 0, 0},
        {"T|HideMainWnd", "ShowConsole(0)", 0, 0},
        {"T|ShowMainWnd|extra", "ShowConsole(1)", 0, 0},
        {"T|ExtraPoints|S1", nullptr, 0, 0},
        {"T|ScreenCapture|/pc/a.png|x", nullptr, 0, 0},
        {"T|ScreenCapture|/pc/shot.png", nullptr, 1, 1},
        {"T|ScreenCapture|", "ShowConsole(1)", 1, 1},
        {"T|UploadPhoto|p.jpg|x", nullptr, 1, 1},
        {"T|UploadPhoto|../p.jpg", nullptr, 1, 1},
        {"T|UploadPhoto|p.jpg", nullptr, 2, 2},
        {"T|DesktopEpenWnd|/pc/pen.png", nullptr, 3, 3},
        {"T|SwitchFile|p.jpg", nullptr, 3, 3},  // no lecture: nothing
    };
    for (const Case& c : cases) {
        // View calls are cleared for each row, unlike the materials and the begins, which carry
        // over.
        view_.calls.Clear();
        Host(c.text);
        // A row without an expected call requires an empty record, so any stray window call fails
        // it.
        if (c.view_call != nullptr)
            EXPECT_TRUE(view_.calls.Has(c.view_call)) << c.text;
        else
            EXPECT_TRUE(view_.calls.Calls().empty()) << c.text;
        EXPECT_EQ(Materials().size(), c.materials) << c.text;
        EXPECT_EQ(begins_->count, c.begins) << c.text;
    }
    const auto materials = Materials();
    // A capture keeps the path it came with and takes its name from the last part, while a photo
    // arrives as a bare name and gets the download folder in front. The second field also differs,
    // "5" for the capture and "4" for the photo.
    EXPECT_EQ(materials[0], (crest::FileItem{"shot.png", "5", "shot.png", "/pc/shot.png", ""}));
    EXPECT_EQ(materials[1], (crest::FileItem{"p.jpg", "4", "p.jpg", "/dl/p.jpg", ""}));

    // The second text has no key field. It must neither wipe the stored key nor start the class
    // information thread again, hence the count of 1.
    Host("T|SecretKey|4321");
    Host("T|SecretKey");
    {
        std::lock_guard lock(logic_->Classroom().tablet_mutex);
        EXPECT_EQ(logic_->Classroom().m_strTabletKey, "4321");
    }
    EXPECT_EQ(record_.Count("Messaging.StartInClassInfoThread"), 1);
    // The entry count is 1 because the earlier text with a missing points field was ignored.
    Host("T|ExtraPoints|S1|5");
    EXPECT_EQ(logic_->Console().CopyLesson().m_vecExtraPoints.size(), 1u);
    // This flag is a global. The pair of commands sets it and clears it again, so the test leaves
    // it false.
    Host("T|HideResourceWnd");
    EXPECT_TRUE(g_bLectureHidden);
    Host("T|ShowResourceWnd");
    EXPECT_FALSE(g_bLectureHidden);
}

// With group teaching on, the texts go to the group view and the lesson itself stays untouched: no
// material is added and no lesson start is posted.
TEST_F(HostCommandsTest, GroupTeachingForwardsItsRowsAndTakesNoPhoto) {
    commands_ = std::make_unique<HostCommands>(*logic_);
    logic_->Console().EditLesson([](LessonFields& l) { l.m_bGroupTeachOn = true; });
    Host("T|ScreenCapture|/pc/a.png|x|y");
    Host("T|HideEBoardWnd");
    Host("T|UploadPhoto|p.jpg|more");
    const auto calls = bindings_->CallsTo("CallNotifyToViewdeck");
    ASSERT_EQ(calls.size(), 3u);
    // The capture is forwarded word for word, extra fields included. The photo text is rebuilt
    // instead: "p.jpg" becomes the full path "/dl/p.jpg" and the trailing field is dropped.
    EXPECT_EQ(calls[0].args[0], "T|ScreenCapture|/pc/a.png|x|y");
    EXPECT_EQ(calls[1].args[0], "T|HideEBoardWnd");
    EXPECT_EQ(calls[2].args[0], "T|UploadPhoto|/dl/p.jpg");
    EXPECT_TRUE(Materials().empty());
    EXPECT_EQ(begins_->count, 0);
}

TEST_F(HostCommandsTest, ChangeClassAppendsANewClassAndRebuildsTheListForAKnownOne) {
    commands_ = std::make_unique<HostCommands>(*logic_);
    logic_->Console().EditCourse([](CourseFields& c) {
        // One class is already taught, so the list starts with a single entry at index 0.
        CourseClassInfo taught;
        taught.CourseClassID = "K1";
        taught.CourseClassName = "高一(1)班";
        c.m_vecCourseClasses = {taught};
    });
    // The first text adds C9 as a new class. The second finds it known and rebuilds the list
    // without a duplicate, and the third lacks the name and is ignored.
    Host("T|ChangeClass|C9|新班");
    Host("T|ChangeClass|C9|新班");
    Host("T|ChangeClass|C9");  // too few fields
    const CourseFields course = logic_->Console().CopyCourse();
    ASSERT_EQ(course.m_vecAddedClasses.size(), 1u);
    EXPECT_TRUE(course.m_bClassChanged);
    // One taught class plus one added class. C9 is second in the list, so the combo box is set to
    // index 1, once for each of the two accepted texts.
    EXPECT_EQ(course.m_nClassItems, 2);
    EXPECT_EQ(view_.calls.Count("Combo(ClassCombo,高一(1)班|新班,1)"), 2);
    std::lock_guard lock(logic_->Classroom().course_mutex);
    EXPECT_EQ(logic_->Classroom().course.m_strClassID, "C9");
    EXPECT_EQ(logic_->Classroom().course.m_strCourseName, "");
}

TEST_F(HostCommandsTest, DuringTheLectureTheScreenDoesTheWork) {
    commands_ = std::make_unique<HostCommands>(*logic_);
    // Gives SwitchFile a file it can find by name; "unknown.pptx" is missing from the list and
    // must open nothing.
    SetMaterials({{"1", "0", "a.pptx", "/m/a.pptx", ""}});
    // An older window with the same class and title. If the lookup picked this one, the questions
    // below would stay empty.
    win::MessageWindow answer(win::WindowSpec::Of("AnswerWnd", "AnswerWnd"),
                              [](win::Message& m) { return win::DefWindowProc(m); });
    std::vector<std::string> questions;
    win::MessageWindow questions_window(
        win::WindowSpec::Of("AnswerWnd", "AnswerWnd"), [&](win::Message& m) {
            // Messages without a string are skipped. The text is copied out, so the list does not
            // depend on the message's data afterwards.
            if (m.id == crest::comm::WM_TOOL_WND_MSG && m.Data<std::string>())
                questions.push_back(*m.Data<std::string>());
            return win::DefWindowProc(m);
        });
    DuringLecture([&] {
        // Drops what the screen logged while opening, so the comparison below covers the commands
        // alone.
        lectures_->log()->Clear();
        commands_->OnHostCommand("T|ScreenCapture|");
        commands_->OnHostCommand("T|SwitchFile|unknown.pptx");
        commands_->OnHostCommand("T|SwitchFile|a.pptx");
        commands_->OnHostCommand("T|QuestionWndClose");
        for (const char* word : {"OpenLectern", "closelectern", "StartBoardcast", "PrePage",
                                 "NextQuestion", "PreQuestion"})
            commands_->DispatchRemoteCommand(word);
        // Delivers the posted question commands while the lecture is still running.
        testing::Pump();
    });
    auto calls = LectureCalls();
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c == "Ended"; }),
                calls.end());
    // The empty capture returns to the class, the known file is opened and the question button is
    // reset. The six remote words together leave a single entry, OpenTabletQRCode, and the final
    // ExitClass comes from DuringLecture.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "ReturnToClass()", "OpenContentFile(/m/a.pptx, a.pptx)",
                         "ResetQuestionButton", "OpenTabletQRCode", "ExitClass(0)"}));
    EXPECT_EQ(Materials().size(), 1u);  // the capture added nothing
    // The newest "AnswerWnd" of this process is the one that is found.
    ASSERT_EQ(questions.size(), 2u);
    // The question words go to the answer window as command texts, and PreQuestion is sent under
    // the name LastQuestion.
    EXPECT_EQ(questions[0], "T|Command|NextQuestion");
    EXPECT_EQ(questions[1], "T|Command|LastQuestion");

    // Without the lecture the console's own windows answer.
    commands_->DispatchRemoteCommand("StartBoardcast");
    commands_->DispatchRemoteCommand("OpenLectern");
    EXPECT_TRUE(record_.Has("Cast.OpenTabletWnd"));
}

}  // namespace
}  // namespace lectern

namespace lectern {
namespace {

// Calls the booth functions directly on the console, so commands_ stays unset here.
TEST_F(HostCommandsTest, TheBoothsPicturesJoinTheLessonAndItsCloseStopsThePremiumRecording) {
    crest::harness::TempDir pc("booth-pc");
    logic_->Console().EditPlatform([&](PlatformFields& p) { p.m_folders.PC = pc.path(); });
    // The list is split at '|'. The empty entries and "../c.jpg", which would leave the folder,
    // are skipped, so four separators yield just a.jpg and b.jpg.
    ASSERT_TRUE(crest::text::WriteProfileString(pc.File("class.ini"), "ClassSet", "Imgs",
                                                "a.jpg||b.jpg|../c.jpg|"));
    OnBoothImages(*logic_);
    testing::Pump();
    EXPECT_EQ(Materials(),
              (std::vector<crest::FileItem>{{"a.jpg", "4", "a.jpg", pc.File("a.jpg"), ""},
                                            {"b.jpg", "4", "b.jpg", pc.File("b.jpg"), ""}}));
    // The two pictures are one delivery and post one lesson start between them.
    EXPECT_EQ(begins_->count, 1);

    logic_->Console().EditPlatform([](PlatformFields& p) {
        p.m_room.recordServerIp = {"1", "2", "3", "127.0.0.1:1"};
    });
    // State 1 is what the booth's close acts on here; afterwards the state must be 2 and the
    // console visible again.
    logic_->Console().EditLesson([](LessonFields& l) { l.m_nPremiumState = 1; });
    OnBoothClosed(*logic_);
    EXPECT_TRUE(view_.calls.Has("ShowConsole(1)"));
    EXPECT_EQ(logic_->Console().CopyLesson().m_nPremiumState, 2);
}

}  // namespace
}  // namespace lectern
