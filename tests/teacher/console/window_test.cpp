// The console's window offscreen: each edition opened as the program opens
// it (title, size, place, "Working", the class combo, the tab page), the
// exit by message and by the tray's menu, the caption, the begin of a
// lecture off the task bar, the class combo's choice and the display change.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/startup_flow.h"
#include "app/window_startup_ui.h"
#include "comm/comm_log.h"
#include "comm/message_ids.h"
#include "console/console_messages.h"
#include "console/lecture_screen_standin.h"
#include "console/lecture_standin_wnd.h"
#include "console/main_wnd.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
namespace ui = crest::ui;
using crest::harness::drive::Click;
using namespace std::chrono_literals;

// Base fixture for the console's tests. Its SetUp and TearDown put process-wide state in place and
// take it back: the lecture screen factory, the group globals and the screen size. Options() ties
// a console to this fixture, so whatever the console asks of its areas ends up as text in record_,
// which the tests then read.
class ConsoleWindowTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        FreshFtpRoot();
        lectures_ = std::make_shared<StandInLectureFactory>();
        RegisterLectureScreenFactory(lectures_);
        // The size is fixed because the expected rectangles depend on it. For example, x is 448 =
        // (1920 - 1024) / 2 for the broadcast edition and 240 = (1920 - 1440) / 2 for the group
        // edition.
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
    }
    void TearDown() override {
        // The factory and the group globals outlive a fixture, so they are put back here.
        // Otherwise a test that ran in group mode would leave the next one opening as the group
        // edition.
        RegisterLectureScreenFactory(nullptr);
        g_nGroupTeach = 0;
        g_nGroupTeachMode = 0;
        UiTest::TearDown();
    }
    // A folder root of its own for each console: the dated folder of a
    // second one in the same second would exist already.
    void FreshFtpRoot() {
        // The counter is static, so it goes on counting across tests in the same process and no
        // root is used twice: the first is ftp1, the next ftp2.
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp" + std::to_string(++roots_));
    }
    MainWndOptions Options() {
        MainWndOptions options;
        options.tcp_port = crest::harness::FreeLoopbackPort();
        options.listen_address = "127.0.0.1";
        options.bindings = std::make_shared<RecordingBindings>();
        options.comm_log = [] { return std::make_unique<crest::comm::CommLog>(nullptr); };
        // The lambda keeps a pointer to the fixture, and the areas it makes write to record_. A
        // console made from these options must therefore be gone before the fixture is.
        options.areas = [this](MainWndLogic& logic) {
            return testing::MakeRecordingAreas(logic, record_);
        };
        return options;
    }

    crest::harness::TempDir dir_{"console-window"};
    static inline int roots_ = 0;
    std::shared_ptr<StandInLectureFactory> lectures_;
    testing::CallRecord record_;
};

// Runs the real start path, StartupFlow over WindowStartupUi, once for each edition. The checks
// sit in a callback that runs while the window is up, because OpenStartWindow comes back only
// after the window has been closed.
TEST_F(ConsoleWindowTest, EachEditionOpensAsTheProgramOpensIt) {
    struct Case {
        int group;
        int mode;
        std::string title;
        win::Rect rect;
        std::string working;
        int page;
        std::string png;
    };
    const std::vector<Case> cases = {
        {0, 0, "Aulora", {448, 160, 1024, 720}, "广播教学", 0, "console-broadcast.png"},
        {1, 2, "CorvelBrightdesk", {240, 90, 1440, 900}, "分组教学", 1, "console-group.png"},
    };
    for (const Case& c : cases) {
        g_nGroupTeach = static_cast<std::uint8_t>(c.group);
        g_nGroupTeachMode = c.mode;
        // The record is shared by both rounds. Without clearing it, the login or the shutdown
        // noted in the first round could satisfy the checks of the second.
        record_.Clear();
        FreshFtpRoot();
        WindowStartupUi::Options options;
        options.main_window = Options();
        bool ended = false;
        options.end_program = [&ended] { ended = true; };
        WindowStartupUi startup_ui(options);
        StartupFlow flow(startup_ui, {});
        // Set inside the callback and tested after the flow ends. If the window never appeared
        // under the expected title, none of the checks inside would run, and this flag is what
        // makes the test fail.
        bool checked = false;
        // Has to be registered before OpenStartWindow, which holds this thread until the console
        // is closed.
        crest::harness::WhenShown<CMainWnd>(c.title, [&](CMainWnd& w) {
            checked = true;
            EXPECT_EQ(w.GetRect(), c.rect) << c.title;
            EXPECT_FALSE(w.IsTopmost());
            EXPECT_EQ(
                ReadRegString(crest::registry::Root::kLocalMachine, 0, kVersionKey, "Working"),
                c.working);
            auto* combo = w.Find<ui::Combo>("ClassCombo");
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetText(), kNoClassText);
            EXPECT_EQ(combo->GetCount(), 1);
            EXPECT_EQ(w.Find<ui::TabLayout>("SwitchTab")->GetCurSel(), c.page);
            EXPECT_EQ(w.Find<ui::Option>("GroupTeachOpt")->IsSelected(), c.mode == 2);
            // Comparing two truth values checks both directions: group teaching is selected in
            // mode 2, and is not selected in mode 0.
            EXPECT_EQ(record_.Has("Lesson.SelectGroupTeaching"), c.mode == 2);
            EXPECT_TRUE(record_.Has("Exit.ToggleLogin")) << "the first login";
            ASSERT_NE(w.Tray(), nullptr);
            ASSERT_EQ(w.Tray()->MenuItems().size(), 1u);
            EXPECT_EQ(w.Tray()->MenuItems()[0].text, "退出");
            EXPECT_EQ(w.Tray()->MenuItems()[0].command, 2031u);
            EXPECT_TRUE(crest::harness::drive::SaveGrab(w, dir_.File(c.png)));
            // With CONSOLE_PNG_DIR set, a second copy of the picture goes to that folder, for
            // looking at it after the run. The test itself needs just the copy in its temporary
            // folder.
            if (const char* keep = std::getenv("CONSOLE_PNG_DIR")) {
                EXPECT_TRUE(crest::harness::drive::SaveGrab(w, std::string(keep) + "/" + c.png));
            }
            // The exit message asks nothing (the recording exit area only
            // notes it); then the window is closed.
            win::PostMessage(w.GetHWND(), crest::comm::WM_EXIT_PROGRAM_MSG);
            // The delay lets the posted exit message be handled while the window still exists. The
            // close is needed because the recording area does not end anything, and
            // OpenStartWindow would otherwise not return.
            QTimer::singleShot(30, [&w] { w.Close(0); });
        });
        flow.OpenStartWindow(kStartMainWindow);
        EXPECT_TRUE(checked) << c.title;
        // The 0 stands for an exit that does not ask first; the tray's menu gives 1. Being the
        // last entry also shows that closing the window recorded nothing after it.
        EXPECT_EQ(record_.Calls().back(), "Exit.ShutdownProgram(0)") << c.title;
    }
}

// A console made and shown by the test; the areas record.
class ShownConsoleTest : public ConsoleWindowTest {
  protected:
    void SetUp() override {
        ConsoleWindowTest::SetUp();
        window_ = std::make_unique<ui::Owned<CMainWnd>>(Options());
        ASSERT_NE(window_->Create(0, "Aulora"), 0u);
        window_->ShowWindow(true);
        // Creating the window already records calls, such as the first login. Dropping them lets
        // the tests compare the whole list of calls with what their own clicks caused.
        record_.Clear();
    }
    void TearDown() override {
        // The window goes first, while the factory and the globals it was made with are still in
        // place; the base then takes those away.
        window_.reset();
        ConsoleWindowTest::TearDown();
    }
    CMainWnd& W() { return *window_; }
    std::unique_ptr<ui::Owned<CMainWnd>> window_;
};

TEST_F(ShownConsoleTest, TrayMenuChoiceAndDoubleClickReachTheConsole) {
    // The menu's "退出" reaches the exit, asking first.
    ASSERT_TRUE(W().Tray()->Click(win::kWmRButtonUp));
    // The choice reaches the exit area through the message loop, so the result is waited for and
    // not read at once.
    ASSERT_TRUE(W().Tray()->ChooseMenuItem(kTrayExitCommand));
    EXPECT_TRUE(
        crest::harness::WaitUntilUi([&] { return record_.Has("Exit.ShutdownProgram(1)"); }));
    // The tray's double click shows the console.
    W().ShowWindow(false);
    ASSERT_TRUE(W().Tray()->Click(win::kWmLButtonDblClk));
    EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return W().IsVisible(); }));
}

TEST_F(ShownConsoleTest, ACaptionClickOverAButtonIsAClickAndElsewhereADrag) {
    ui::Control* min = W().FindControl("minBtn");
    ASSERT_NE(min, nullptr);
    // Makes sure the test means something: the button must really lie inside the caption, where a
    // press could be taken either for a click or for the start of a drag.
    ASSERT_TRUE(W().GetCaptionRect().contains(min->GetPos().center()));
    EXPECT_TRUE(Click(W(), "minBtn"));
    EXPECT_TRUE(Click(W(), "setBtn"));
    EXPECT_EQ(record_.Calls(),
              (std::vector<std::string>{"Tools.ShowDesktopBoard", "Tools.ToggleMoreSettings"}));

    // An empty part of the caption drags the console.
    const win::Rect before = W().GetRect();
    // A point 200 pixels left of the caption's middle. The hit test below confirms that it counts
    // as caption, so a changed layout that puts a button there fails at that line and not in the
    // drag.
    const QPoint grip(W().GetCaptionRect().center().x() - 200, 20);
    ASSERT_EQ(W().HitTest(grip), ui::HitArea::kCaption);
    W().InputMouse(ui::ControlEvent::kMouseDown, grip);
    // The pointer moves by (30, 20) and is released at the same offset, so the window must have
    // moved by exactly that much.
    W().InputMouse(ui::ControlEvent::kMouseMove, grip + QPoint(30, 20));
    W().InputMouse(ui::ControlEvent::kMouseUp, grip + QPoint(30, 20));
    const win::Rect after = W().GetRect();
    EXPECT_EQ(after.x - before.x, 30);
    EXPECT_EQ(after.y - before.y, 20);
    // The two entries are those of the button clicks above; a third would mean that the drag also
    // pressed something.
    EXPECT_EQ(record_.Calls().size(), 2u) << "the drag clicked nothing";
}

TEST_F(ShownConsoleTest, NoCourseBeginsTheLectureWithTheConsoleHiddenOffTheTaskbar) {
    bool hidden_off_taskbar = false;
    crest::harness::WaitUntilUi([] { return true; });
    // Armed before the click, so that it fires while the lecture is up. It notes the state first
    // and then closes the lecture, since nobody else would end it.
    QTimer::singleShot(50, [&] {
        // The three conditions have to hold at the same moment, and they are gone once the lecture
        // ends. That is why they are kept in a flag for checking later.
        hidden_off_taskbar =
            !W().IsVisible() && W().IsToolWindow() && win::FindWindowByTitle("课堂讲解") != 0;
        win::PostMessage(win::FindWindowByTitle("课堂讲解"), win::kWmClose);
    });
    EXPECT_TRUE(Click(W(), "NoCourseBtn"));
    EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return lectures_->log()->Has("Ended"); }));
    EXPECT_TRUE(hidden_off_taskbar);
    EXPECT_TRUE(W().IsVisible());
    EXPECT_FALSE(W().IsToolWindow());
    // The logic must let go of the ended lecture; a pointer left here would refer to a window that
    // is no longer there.
    EXPECT_EQ(W().Logic().ClassWnd(), nullptr);
}

TEST_F(ShownConsoleTest, TheProgramsLectureStandInEndsByItsButton) {
    auto shown = std::make_shared<ShownLectureStandInFactory>();
    // Takes the place of the factory registered in SetUp, so the end has to be looked for in this
    // factory's own log and not in lectures_. TearDown unregisters it.
    RegisterLectureScreenFactory(shown);
    bool seen = false;
    crest::harness::WhenShown<CLectureStandInWnd>("课堂讲解", [&](CLectureStandInWnd& lecture) {
        // Read before the exit button is pressed, because the console comes back when the lecture
        // ends.
        seen = !W().IsVisible();
        EXPECT_TRUE(crest::harness::drive::SaveGrab(lecture, dir_.File("lecture-standin.png")));
        EXPECT_TRUE(Click(lecture, "ExitBtn"));
    });
    EXPECT_TRUE(Click(W(), "NoCourseBtn"));
    EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return shown->log()->Has("Ended"); }));
    EXPECT_TRUE(seen) << "the console was hidden while the lecture ran";
    EXPECT_TRUE(W().IsVisible());
}

TEST_F(ShownConsoleTest, ChoosingAClassAndAScreenChangeReachTheLogic) {
    auto* combo = W().Find<ui::Combo>("ClassCombo");
    ASSERT_NE(combo, nullptr);
    // The console opens with entry 0 already chosen. Taking the choice away first makes the next
    // line a real change, and passing false keeps this step from counting as the user's choice.
    combo->SelectItem(-1, false);
    combo->SelectItem(0, true);
    EXPECT_TRUE(crest::harness::WaitUntilUi(
        [&] { return record_.Has("Login.OnClassChosen(" + std::string(kNoClassText) + ")"); }));

    win::SetScreenSize({1280, 800});
    // The change arrives by way of the message loop, so the width is waited for; the height is
    // then read directly.
    EXPECT_TRUE(crest::harness::WaitUntilUi([] { return g_nScreenWidth == 1280; }));
    EXPECT_EQ(g_nScreenHeight, 800);
    // Ends the pretended screen size, so that it does not carry over into later tests.
    win::SetScreenSize({0, 0});
}

}  // namespace
}  // namespace lectern
