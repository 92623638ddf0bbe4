// The console's three tables as tables of cases: every row reaches its
// handler, what no row names reaches the default handling, and the payloads
// of posted messages are freed once on every path. Then the handlers of the
// frame itself: the tray, the begin of a lecture, the signal switch, the
// display change and the timers 3, 4 and 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "comm/msg_send_data.h"
#include "console/console_messages.h"
#include "console/lecture_screen_standin.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/payload.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
namespace comm = crest::comm;
using namespace std::chrono_literals;
using testing::CallRecord;

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it, so the pointer is never freed here. One peer serves the whole run, which is why
// tests that use it call Reset first.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Puts a fresh logic on recording areas and a fake window for each test. Time stands still until
// Tick moves the manual clock, so timer tests take no real seconds.
class ConsoleTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The manual clock and the lecture factory go in before the logic is made, so whatever it
        // does while being built already finds both in place.
        clock_ = win::UseManualClock();
        lectures_ = std::make_shared<StandInLectureFactory>();
        RegisterLectureScreenFactory(lectures_);
        MakeLogic({});
    }
    void TearDown() override {
        // Detached first, so messages reaching the window during teardown do not go to a logic
        // that is being destroyed. The factory and the clock are global and are withdrawn only
        // after the logic is gone, so the next test does not inherit them.
        view_.Attach(nullptr);
        logic_.reset();
        RegisterLectureScreenFactory(nullptr);
        win::SetClock(nullptr);
    }
    // Replaces the logic by one whose areas give other answers. The area record, the view's log
    // and the bindings are kept, so a test that rebuilds midway has to clear what it wants to
    // compare.
    void MakeLogic(testing::RecordingAnswers answers) {
        view_.Attach(nullptr);
        // The old logic goes before the new one is built. Assigning make_unique directly would let
        // both exist for a moment over the same view.
        logic_.reset();
        MainWndLogicOptions options;
        options.tcp_port = 0;
        options.bindings = bindings_;
        // `answers` is captured by value, as the factory is stored in the options and can run
        // after this parameter is gone.
        options.areas = [this, answers](MainWndLogic& logic) {
            return testing::MakeRecordingAreas(logic, record_, answers);
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
    }
    // Hands the logic one message as its window would; the result and
    // whether it went on to the default handling.
    std::pair<win::Lresult, bool> Deliver(win::MessageId id, win::Wparam wparam = 0,
                                          win::Lparam lparam = 0,
                                          std::unique_ptr<win::Payload> payload = nullptr) {
        // Skips the queue and the window's own handler: the logic runs right here, on the calling
        // thread. The message owns the payload, which lasts until this call returns.
        win::Message m(view_.Window(), id, wparam, lparam);
        m.payload = std::move(payload);
        bool handled = false;
        const win::Lresult result = logic_->OnMessage(m, handled);
        // The flag is turned round: true means the logic passed the message on. No default
        // procedure is actually run, so delivering a close leaves the window open.
        return {result, !handled};
    }
    // Advancing the clock concerns all armed timers, not just `id`, which only tells the reader
    // which one is meant. The pump then lets those that are due reach the logic.
    void Tick(win::TimerId id, std::chrono::milliseconds period) {
        clock_->Advance(period);
        testing::Pump();
    }

    std::shared_ptr<win::ManualClock> clock_;
    std::shared_ptr<StandInLectureFactory> lectures_;
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    CallRecord record_;
    testing::FakeMainWndView view_;
    // Declared last and so destroyed first, while the view it works on and the record its areas
    // refer to still exist.
    std::unique_ptr<MainWndLogic> logic_;
};

// Checks the table both ways: each case must reach exactly its handler, and each row of the table
// must then be found among the cases.
TEST_F(ConsoleTablesTest, EveryMessageRowReachesItsHandler) {
    struct Case {
        win::MessageId id;
        win::Lparam lparam;
        // A factory rather than a payload, because delivery moves the payload away and the case
        // list is const.
        std::function<std::unique_ptr<win::Payload>()> payload;
        std::string call;  // in the area record, or "view:"/"bindings:" for those records
        // True for rows that do their work and still let the default handling follow, such as the
        // timer and the lesson start.
        bool passes_on;
    };
    // The outer lambda keeps the text and the inner one makes a new payload from it each time it
    // is called.
    auto text = [](std::string t) { return [t] { return win::MakePayload<std::string>(t); }; };
    const std::vector<Case> cases = {
        {win::kWmTimer, 0, nullptr, "Messaging.OnLiveSearchTimer", true},
        {comm::WM_TRAY_NOTIFY_MSG, kTrayDoubleClick, nullptr, "view:ShowConsole(1)", false},
        {comm::WM_EXIT_PROGRAM_MSG, 0, nullptr, "Exit.ShutdownProgram(0)", false},
        {comm::WM_BEGIN_CLASS_MSG, 0, nullptr, "Lesson.OpenLectureScreen", true},
        {comm::WM_LIVE_COURSE_ENDING_MSG, 0, nullptr, "Messaging.PromptLiveCourseDelay", false},
        {comm::WM_LIVE_COURSE_END_MSG, 0, nullptr, "Messaging.OnLiveCourseEnd", false},
        {comm::WM_HOST_COMMAND_MSG, 0, text("T|HideEBoardWnd"),
         "Lesson.OnHostCommand(T|HideEBoardWnd)", false},
        {comm::WM_REMOTE_COMMAND_MSG, 0, text("OpenLectern"),
         "Lesson.DispatchRemoteCommand(OpenLectern)", false},
        {comm::WM_SCREEN_CAST_MSG, 0,
         [] { return win::MakePayload<comm::ScreenCastCode>(comm::ScreenCastCode{2}); },
         "Cast.OnScreenCastCommand(2)", false},
        {comm::WM_BOOTH_IMAGES_MSG, 0, nullptr, "Lesson.OnBoothImages", false},
        {comm::WM_BOOTH_CLOSED_MSG, 0, nullptr, "Lesson.OnBoothClosed", false},
        {WM_VIEWDECK_TEXT_MSG, 0, text("T|ClassInfoUpdate|1"), "bindings:CallNotifyToViewdeck",
         false},
    };
    // With the default answers, the lesson start row would enter the lecture screen's modal loop
    // in the middle of the case list.
    MakeLogic({.run_lecture = false});
    for (const Case& c : cases) {
        // The comparisons below look at whole lists, so leftovers of the previous case would make
        // them fail.
        record_.Clear();
        view_.calls.Clear();
        bindings_->Clear();
        // A timer message carries its timer id in wparam, and the logic picks the timer's handler
        // by it. The other cases here need no wparam.
        const win::Wparam wparam = c.id == win::kWmTimer ? kLiveSearchTimer : 0;
        const auto [result, passed_on] =
            Deliver(c.id, wparam, c.lparam, c.payload ? c.payload() : nullptr);
        EXPECT_EQ(result, 0) << c.id;
        EXPECT_EQ(passed_on, c.passes_on) << c.id;
        // rfind at position 0 is a starts-with test, and substr cuts off the prefix:
        // "view:ShowConsole(1)" becomes "ShowConsole(1)" after 5 characters, while "bindings:"
        // takes 9. The view is asked with Has, which tolerates further view calls; the other two
        // logs must hold exactly this one call.
        if (c.call.rfind("view:", 0) == 0) {
            EXPECT_TRUE(view_.calls.Has(c.call.substr(5))) << c.id;
        } else if (c.call.rfind("bindings:", 0) == 0) {
            EXPECT_EQ(bindings_->Names(), std::vector<std::string>{c.call.substr(9)}) << c.id;
        } else {
            EXPECT_EQ(record_.Calls(), std::vector<std::string>{c.call}) << c.id;
        }
    }
    // Every row of the table is one of the cases above or has its own test below.
    const std::vector<win::MessageId> own_tests = {WM_DORIDEDCHANGE,
                                                   win::kWmCommand,
                                                   comm::WM_PAGE_UP_MSG,
                                                   comm::WM_PAGE_DOWN_MSG,
                                                   comm::WM_SIGNAL_DORIDED_MSG,
                                                   comm::WM_SIGNAL_LAPTOP_MSG,
                                                   WM_SIGNAL_SWITCHED_MSG,
                                                   comm::WM_CLIENT_SEND_MSG,
                                                   WM_QUESTION_FINISHED_MSG,
                                                   WM_PRAISE_STUDENT_MSG};
    // A new row in the table fails here until it is known to this test. Listing its id in
    // own_tests is enough to pass, so add a real test along with the entry.
    for (const auto& row : MainWndLogic::MessageTable()) {
        const bool covered =
            std::any_of(cases.begin(), cases.end(),
                        [&](const Case& c) { return c.id == row.id; }) ||
            std::find(own_tests.begin(), own_tests.end(), row.id) != own_tests.end();
        EXPECT_TRUE(covered) << "no case for message " << row.id << " (" << row.handler << ")";
    }
}

TEST_F(ConsoleTablesTest, UnknownMessagesAndPageKeysWithoutGroupTeachingGoToTheDefault) {
    // An id without any row, a message of the program that the table does not name, and the
    // system's close all have to come back unhandled.
    for (win::MessageId id : {win::MessageId{2099}, comm::WM_USER_ONLINE_MSG, win::kWmClose}) {
        EXPECT_TRUE(Deliver(id).second) << id;
    }
    // The page keys do have rows, but their handlers look at this flag when the message comes and
    // decline it while group teaching is off.
    logic_->Console().lesson.m_bGroupTeachOn = false;
    EXPECT_TRUE(Deliver(comm::WM_PAGE_UP_MSG).second);
    EXPECT_TRUE(Deliver(comm::WM_PAGE_DOWN_MSG).second);
    // Covers all five deliveries above: being passed on is not enough, no area and no view call
    // may have happened either.
    EXPECT_TRUE(record_.Calls().empty());
    EXPECT_TRUE(view_.calls.Calls().empty());

    logic_->Console().lesson.m_bGroupTeachOn = true;
    EXPECT_FALSE(Deliver(comm::WM_PAGE_UP_MSG).second);
    EXPECT_FALSE(Deliver(comm::WM_PAGE_DOWN_MSG).second);
    EXPECT_EQ(record_.Calls(),
              (std::vector<std::string>{"Messaging.PptPageUp", "Messaging.PptPageDown"}));
}

// A payload that counts its destructions.
struct Counted final : win::Payload {
    explicit Counted(std::atomic<int>& n) : freed(n) {}
    ~Counted() override { ++freed; }
    // Refers to the test's counter, which has to outlive the payload. It is atomic, so the count
    // holds whichever thread destroys the payload.
    std::atomic<int>& freed;
};

// Counted is not the type that any of these handlers expects, and 2099 has no row at all. Freeing
// must therefore depend neither on the handler nor on its knowing the type.
TEST_F(ConsoleTablesTest, PostedPayloadsAreFreedOnceWhetherTheHandlerKnowsThemOrNot) {
    const std::vector<win::MessageId> ids = {comm::WM_HOST_COMMAND_MSG, comm::WM_REMOTE_COMMAND_MSG,
                                             comm::WM_CLIENT_SEND_MSG,  comm::WM_SCREEN_CAST_MSG,
                                             WM_VIEWDECK_TEXT_MSG,      2099};
    for (win::MessageId id : ids) {
        std::atomic<int> freed{0};
        ASSERT_TRUE(win::PostMessage(view_.Window(), id, 0, 0, std::make_unique<Counted>(freed)));
        EXPECT_TRUE(testing::PumpUntil([&] { return freed > 0; })) << id;
        // PumpUntil stops at the first free. This extra round gives a second one the chance to
        // show up as a count of 2.
        testing::Pump();
        EXPECT_EQ(freed, 1) << id;
    }
    // Payloads of the right type, handled and freed by the layer after the handler.
    ASSERT_TRUE(win::PostMessage(view_.Window(), comm::WM_HOST_COMMAND_MSG, 0, 0,
                                 win::MakePayload<std::string>("T|SecretKey|1234")));
    ASSERT_TRUE(win::PostMessage(
        view_.Window(), comm::WM_CLIENT_SEND_MSG, 0, 0,
        win::MakePayload<comm::MsgSendData>(comm::MsgSendData{"T|PT_CompleteLogin", ""})));
    EXPECT_TRUE(
        testing::PumpUntil([&] { return record_.Has("Lesson.OnHostCommand(T|SecretKey|1234)"); }));
}

TEST_F(ConsoleTablesTest, EveryControlRowReachesItsHandler) {
    struct Case {
        MainControl control;
        std::string type;
        std::string call;  // empty: nothing happens
    };
    const std::vector<Case> cases = {
        {MainControl::ClassCombo, "itemselect", "Login.OnClassChosen(七年级1班)"},
        {MainControl::closeBtn, "click", "Exit.ShutdownProgram(1)"},
        {MainControl::minBtn, "click", "Tools.ShowDesktopBoard"},
        {MainControl::setBtn, "click", "Tools.ToggleMoreSettings"},
        {MainControl::helpBtn, "click", "Tools.OpenHelp"},
        {MainControl::LoginPictureBtn, "click", "Exit.ToggleLogin"},
        {MainControl::LoginPicture, "click", "Exit.ToggleLogin"},
        {MainControl::LoginNameBtn, "click", "Exit.ToggleLogin"},
        {MainControl::LogoutBtn, "click", "Exit.Logout"},
        {MainControl::RollCallBtn, "click", "Tools.OpenRollCall"},
        {MainControl::TeachingPlanBtn, "click", "Lesson.OpenResourceSource(教学方案)"},
        {MainControl::LocalComputerBtn, "click", "Lesson.OpenResourceSource(本地电脑)"},
        {MainControl::UsbDiskBtn, "click", "Lesson.OpenResourceSource(U盘)"},
        {MainControl::RecordBroadcastBtn, "click", "Lesson.OpenResourceSource(录播中心)"},
        {MainControl::ExhibitionBoothBtn, "click", "Lesson.OpenBooth"},
        {MainControl::InternetBtn, "click", "Tools.OpenInternet"},
        {MainControl::CampusNetworkBtn, "click", "Tools.OpenCampusNetwork"},
        {MainControl::TextbookLibraryBtn, "click", "Tools.OpenTextbookLibrary"},
        {MainControl::NoCourseBtn, "click",
         "Lesson.OpenLectureScreen"},  // through WM_BEGIN_CLASS_MSG
        {MainControl::LastCourseBtn, "click", "Lesson.RecoverLastLesson"},
        {MainControl::TabletPCBtn, "click", "Cast.OpenTabletWnd"},
        {MainControl::VurevurivoBlackboardBtn, "click", "Tools.OpenEBoard"},
        {MainControl::SignalSourceBtn, "click", "Tools.OpenSignalSource"},
        {MainControl::EquipmentControlBtn, "click", "Tools.OpenDeviceManagement"},
        {MainControl::RadioTeachOpt, "click", "Lesson.SelectBroadcastMode"},
        {MainControl::GroupTeachOpt, "click", "Lesson.SelectGroupTeaching"},
        {MainControl::ClassWorkOpt, "click", "Lesson.ShowResourcePending"},
        {MainControl::TeachingPlanBtn1, "click", "Exit.OpenQuickLink(TeachingPlanBtn1)"},
        {MainControl::TeachingPlanBtn2, "click", "Exit.OpenQuickLink(TeachingPlanBtn2)"},
        {MainControl::TeachingPlanBtn3, "click", "Exit.OpenQuickLink(TeachingPlanBtn3)"},
        {MainControl::TextbookBtn_1, "click", "Tools.OpenWebLink(TextbookBtn_1)"},
        {MainControl::TextbookBtn_2, "click", "Tools.OpenWebLink(TextbookBtn_2)"},
        {MainControl::TextbookBtn_3, "click", "Tools.OpenWebLink(TextbookBtn_3)"},
        {MainControl::TextbookBtn_4, "click", "Tools.OpenWebLink(TextbookBtn_4)"},
        // A notification no row names: nothing.
        {MainControl::BkControl, "click", ""},
        {MainControl::closeBtn, "selectchanged", ""},
        {MainControl::TextbookBtn_1, "itemselect", ""},
    };
    MakeLogic({.run_lecture = false});
    for (const Case& c : cases) {
        record_.Clear();
        logic_->OnNotify(c.type, c.control, "七年级1班");
        testing::Pump();
        const std::vector<std::string> expected =
            c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
        EXPECT_EQ(record_.Calls(), expected) << testing::NameOf(c.control) << " " << c.type;
    }
    for (const auto& row : MainWndLogic::ControlTable()) {
        EXPECT_TRUE(std::any_of(
            cases.begin(), cases.end(),
            [&](const Case& c) { return c.control == row.control && c.type == row.type; }))
            << "no case for control " << testing::NameOf(row.control);
    }
}

TEST_F(ConsoleTablesTest, EveryTimerRowReachesItsHandler) {
    // The order matters. The recorded connect succeeds by default and leaves the chat connected,
    // and without that the disconnect timer has nothing to do. Moving its row up would leave the
    // record empty.
    const std::vector<std::pair<win::TimerId, std::string>> cases = {
        {kClockTimer, "Messaging.OnClockTimer"},
        {kChatConnectTimer, "Chat.RegisterChatAccount"},
        {kLiveSearchTimer, "Messaging.OnLiveSearchTimer"},
        {kInClassInfoTimer, "Messaging.StartInClassInfoThread"},
        {kPremiumRecordingTimer, "Cast.SwitchPremiumRecording(1)"},
        {kChatDisconnectTimer, "Chat.DisconnectChat"},  // after the connect above
        {99, ""},
    };
    for (const auto& [id, call] : cases) {
        record_.Clear();
        // Calls the handler directly, so no timer has to be armed and the clock does not move.
        logic_->OnTimer(id);
        const std::vector<std::string> expected =
            call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call};
        EXPECT_EQ(record_.Calls(), expected) << id;
    }
    for (const auto& row : MainWndLogic::TimerTable()) {
        // The device timer depends on a running program and on the web service, so it has a test
        // of its own at the end.
        const bool covered = row.id == kDeviceControlTimer ||
                             std::any_of(cases.begin(), cases.end(),
                                         [&](const auto& c) { return c.first == row.id; });
        EXPECT_TRUE(covered) << "no case for timer " << row.id;
    }
}

TEST_F(ConsoleTablesTest, ChatTimersStopThemselvesAndFollowTheResult) {
    // Connect: the tick stops timer 3 and connects once; a failure leaves the
    // chat disconnected.
    MakeLogic({.chat_connects = false});
    logic_->SetTimer(kChatConnectTimer, 100ms);
    Tick(kChatConnectTimer, 100ms);
    // The second tick is the real check: a timer still armed would fire again at 200 ms and make
    // the count 2.
    Tick(kChatConnectTimer, 100ms);
    EXPECT_EQ(record_.Count("Chat.RegisterChatAccount"), 1);
    EXPECT_FALSE(logic_->Console().live.m_bChatConnected);
    // KillTimer returns false when there is no such timer, which shows that the handler had
    // already removed it.
    EXPECT_FALSE(win::KillTimer(view_.Window(), kChatConnectTimer)) << "stopped itself";

    // While disconnected timer 4 has nothing to do and keeps running.
    logic_->SetTimer(kChatDisconnectTimer, 50ms);
    Tick(kChatDisconnectTimer, 50ms);
    // Checked after a tick that was due, so a count of 0 means the handler declined, not that time
    // stood still.
    EXPECT_EQ(record_.Count("Chat.DisconnectChat"), 0);

    // Connected: timer 3 does nothing, timer 4 disconnects once and stops.
    MakeLogic({});
    // The flag is set by hand, so this half does not depend on the connect path tested above.
    logic_->Console().live.m_bChatConnected = true;
    // The new logic shares the old record, which still holds the connect from the first half.
    record_.Clear();
    logic_->OnTimer(kChatConnectTimer);
    EXPECT_TRUE(record_.Calls().empty());
    logic_->SetTimer(kChatDisconnectTimer, 50ms);
    Tick(kChatDisconnectTimer, 50ms);
    Tick(kChatDisconnectTimer, 50ms);
    EXPECT_EQ(record_.Count("Chat.DisconnectChat"), 1);
    EXPECT_FALSE(logic_->Console().live.m_bChatConnected);
}

// Runs `during` once the lecture screen's modal loop runs, through a post
// that the loop serves.
class DuringLecture {
  public:
    // The window's handler uses during_, which is declared before window_ and so is ready before
    // the window can receive anything.
    explicit DuringLecture(std::function<void()> during)
        : during_(std::move(during)),
          window_(win::WindowSpec::Of("Helper", "during-lecture"), [this](win::Message& m) {
              if (m.id == kGo) during_();
              return win::DefWindowProc(m);
          }) {}
    // Call this after posting WM_BEGIN_CLASS_MSG. The queue keeps the order, so the lesson start
    // is taken first and the lecture's own loop then finds this message. Armed earlier, the
    // function would run before there is a lecture.
    void Arm() { win::PostMessage(window_.hwnd(), kGo); }

  private:
    static constexpr win::MessageId kGo = win::kWmUser + 1;
    std::function<void()> during_;
    win::MessageWindow window_;
};

TEST_F(ConsoleTablesTest, BeginningTheLectureHidesTheConsoleOffTheTaskbarUntilItEnds) {
    bool running_seen = false;
    DuringLecture during([&] {
        // Both views of the lecture must agree: the logic offers a screen, and the window found by
        // its title is the window of that same screen.
        running_seen = logic_->ClassWnd() != nullptr &&
                       win::FindWindowByTitle("课堂讲解") == logic_->ClassWnd()->Window();
        // Posted, not sent, so this function returns before the loop takes the close and ends.
        win::PostMessage(win::FindWindowByTitle("课堂讲解"), win::kWmClose);
    });
    ASSERT_TRUE(win::PostMessage(view_.Window(), comm::WM_BEGIN_CLASS_MSG));
    during.Arm();
    // The lecture's loop runs nested inside this pump, so the start, the function above and the
    // end can all pass within one round.
    ASSERT_TRUE(testing::PumpUntil([&] { return lectures_->log()->Has("Ended"); }));
    testing::Pump();
    EXPECT_TRUE(running_seen);
    // The full list fixes the order: off the taskbar before hiding, and back on it before showing
    // again.
    EXPECT_EQ(view_.calls.Calls(),
              (std::vector<std::string>{"SetOffTaskbar(1)", "ShowConsole(0)", "SetOffTaskbar(0)",
                                        "ShowConsole(1)"}));
    // After the end the logic must not keep offering a screen that is gone.
    EXPECT_EQ(logic_->ClassWnd(), nullptr);
}

TEST_F(ConsoleTablesTest, TrayDuringTheLectureGoesToTheLectureScreen) {
    // Stands for the desktop pen, which is looked for by name. The default procedure destroys a
    // window on close, so hwnd() turning 0 later shows that the close arrived.
    win::MessageWindow pen(win::WindowSpec::Of("DesktopEpenWnd", "DesktopEpenWnd"),
                           [](win::Message& m) { return win::DefWindowProc(m); });
    DuringLecture during([&] {
        // These three deliveries should appear in the lecture's log as ReturnToClass(),
        // RaiseToolStrips and ExitClass(1), in this order. No close is posted here, since the exit
        // choice itself has to end the lecture.
        Deliver(comm::WM_TRAY_NOTIFY_MSG, 0, kTrayDoubleClick);
        Deliver(comm::WM_TRAY_NOTIFY_MSG, 0, kTrayRightButtonUp);
        Deliver(win::kWmCommand, kTrayExitCommand);  // "退出": the lecture's exit
    });
    ASSERT_TRUE(win::PostMessage(view_.Window(), comm::WM_BEGIN_CLASS_MSG));
    during.Arm();
    ASSERT_TRUE(testing::PumpUntil([&] { return lectures_->log()->Has("Ended"); }));
    EXPECT_EQ(lectures_->log()->Calls(),
              (std::vector<std::string>{"Run", "ReturnToClass()", "RaiseToolStrips", "ExitClass(1)",
                                        "Ended"}));
    // The exit chosen during a lecture ends the lecture alone; the program's shutdown must not
    // have been asked for.
    EXPECT_FALSE(record_.Has("Exit.ShutdownProgram(1)"));
    EXPECT_TRUE(view_.calls.Has("TrayMenu"));
    // Waits instead of checking at once, because the close may still be in the queue when the
    // lecture has ended.
    EXPECT_TRUE(testing::PumpUntil([&] { return pen.hwnd() == 0; })) << "the desktop pen closed";

    // Without the lecture the same choice is the console's exit, asked first;
    // the right click itself only brings the console up with its menu.
    record_.Clear();
    view_.calls.Clear();
    Deliver(comm::WM_TRAY_NOTIFY_MSG, 0, kTrayRightButtonUp);
    EXPECT_EQ(view_.calls.Calls(), (std::vector<std::string>{"BringToFront", "TrayMenu"}));
    EXPECT_TRUE(record_.Calls().empty());
    Deliver(win::kWmCommand, kTrayExitCommand);
    EXPECT_EQ(record_.Calls(), std::vector<std::string>{"Exit.ShutdownProgram(1)"});
    record_.Clear();
    // The command message is the same, but its wparam names no tray command that the console
    // knows.
    Deliver(win::kWmCommand, 2099);  // another command
    EXPECT_TRUE(record_.Calls().empty());
}

// The hub calls the logic from its own threads while view and bindings belong to the window's
// thread. Each check comes in two steps: nothing has happened after the join, and the effect
// appears once this thread pumps.
TEST_F(ConsoleTablesTest, HubCallsFromItsThreadsReachTheConsoleByPosts) {
    std::thread hub_thread([&] {
        logic_->NotifyViewdeck("T|PS_StudentInfo|127.0.0.2");
        logic_->OnQuestionFinished();  // no lecture runs: nothing to reset
    });
    hub_thread.join();
    // The hub thread has finished and this thread has not pumped yet, so an entry here could only
    // come from a direct call on the wrong thread.
    EXPECT_TRUE(bindings_->Calls().empty()) << "nothing runs on the hub's thread";
    ASSERT_TRUE(testing::PumpUntil([&] { return !bindings_->Calls().empty(); }));
    EXPECT_EQ(bindings_->CallsTo("CallNotifyToViewdeck")[0].args,
              std::vector<std::string>{"T|PS_StudentInfo|127.0.0.2"});

    // A praise shows over the console, or over the lecture while it runs.
    std::thread([&] { logic_->PraiseStudent("S1", "李雷"); }).join();
    // The same check as for the bindings: the praise is still only a queued message.
    EXPECT_FALSE(view_.calls.Has("Praise(李雷)"));
    ASSERT_TRUE(testing::PumpUntil([&] { return view_.calls.Has("Praise(李雷)"); }));
    ASSERT_EQ(view_.praise_owners.size(), 1u);
    EXPECT_EQ(view_.praise_owners[0], view_.Window());

    DuringLecture during([&] {
        std::thread([&] {
            logic_->OnQuestionFinished();
            logic_->PraiseStudent("S2", "韩梅梅");
        }).join();
        // This pump runs inside the lecture's loop. The close is posted only after the praise has
        // shown; otherwise the lecture could be over by then and the praise would get the console
        // as its owner.
        testing::PumpUntil([&] { return view_.calls.Has("Praise(韩梅梅)"); });
        win::PostMessage(win::FindWindowByTitle("课堂讲解"), win::kWmClose);
    });
    ASSERT_TRUE(win::PostMessage(view_.Window(), comm::WM_BEGIN_CLASS_MSG));
    during.Arm();
    ASSERT_TRUE(testing::PumpUntil([&] { return lectures_->log()->Has("Ended"); }));
    // The same call had nothing to reset before; now that a lecture runs it reaches the lecture's
    // button.
    EXPECT_TRUE(lectures_->log()->Has("ResetQuestionButton"));
    ASSERT_EQ(view_.praise_owners.size(), 2u);
    // The lecture's window is already closed and cannot be looked up for comparison, so the owner
    // is checked for being a real window other than the console.
    EXPECT_NE(view_.praise_owners[1], view_.Window());
    EXPECT_NE(view_.praise_owners[1], 0u);
}

TEST_F(ConsoleTablesTest, TheMaterialUploadTakesTheLiveCoursesKeyElseTheLessons) {
    ConsoleState& state = logic_->Console();
    state.EditPlatform([](PlatformFields& platform) {
        platform.m_room.roomId = "R101";
        platform.m_strWebBase = "http://platform/";
        platform.m_folders.Temp = "/run/Temp";
    });
    state.EditLogin([](LoginFields& login) {
        login.m_user.UserID = "T001";
        login.m_user.UserName = "王老师";
        login.m_classroomFtp = {"ftp://h:21/a", "u", "p", "/CRFTP/R101"};
    });
    state.EditCourse([](CourseFields& course) {
        course.m_todaySchedule.ScheduleID = "SCH1";
        course.m_schedule.LessonID = "L1";
    });
    // Now all three possible keys are filled at once, so the result depends on the two flags alone
    // and not on which key happens to be present.
    state.EditLive([](LiveCourseFields& live) { live.m_liveCourse.CourseID = "LIVE1"; });
    struct Case {
        bool live;
        bool scheduled;
        const char* key;
    };
    // The first case sets both flags and expects LIVE1, which shows that a live course wins over a
    // scheduled lesson. With only the schedule flag the key is SCH1, and with neither it is the
    // lesson's own L1.
    for (const Case c :
         {Case{true, true, "LIVE1"}, Case{false, true, "SCH1"}, Case{false, false, "L1"}}) {
        state.EditLive([&](LiveCourseFields& live) { live.m_bLiveCourse = c.live; });
        state.EditCourse([&](CourseFields& course) { course.m_bScheduledLesson = c.scheduled; });
        // The hub asks on its own thread.
        comm::MaterialUploadContext context;
        // Joined at once, so the context is completely written before the checks read it.
        std::thread([&] { context = logic_->MaterialUpload(); }).join();
        EXPECT_EQ(context.live_course, c.live);
        EXPECT_EQ(context.course_key, c.key);
        EXPECT_EQ(context.room_id, "R101");
        EXPECT_EQ(context.web_base, "http://platform/");
        EXPECT_EQ(context.ftp.url, "ftp://h:21/a");
        EXPECT_EQ(context.ftp.path, "/CRFTP/R101");
        EXPECT_EQ(context.temp_folder, "/run/Temp");
        EXPECT_EQ(context.user_name, "王老师");
    }
}

TEST_F(ConsoleTablesTest, DisplayChangeStoresTheScreenSize) {
    // The screen size is global to the process. It is put back at the end, and the checks between
    // are EXPECTs, so a failure does not skip the restoring.
    const int width = g_nScreenWidth, height = g_nScreenHeight;
    // Width sits in the low 16 bits and height in the high 16: 800 << 16 is 52428800, and with
    // 1280 the value is 52430080.
    const auto [result, passed_on] = Deliver(WM_DORIDEDCHANGE, 0, 1280 | (800 << 16));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(passed_on);
    EXPECT_EQ(g_nScreenWidth, 1280);
    EXPECT_EQ(g_nScreenHeight, 800);
    g_nScreenWidth = width;
    g_nScreenHeight = height;
}

TEST_F(ConsoleTablesTest, SignalSwitchStoresTheModeOnlyWhenTheControlCentreAccepted) {
    // Drops what earlier tests left with the peer, so the count of exactly one request below
    // holds.
    ASSERT_TRUE(g_peer->Reset());
    // A reference into the live state, so the changes below, including the later one of the
    // address, are seen by the logic directly.
    PlatformFields& platform = logic_->Console().platform;
    platform.m_room.centralIp = "10.0.0.20";
    platform.m_room.centralPort = "9600";
    platform.m_strRoomService = g_peer->BaseUrl() + "/DeviceMgr/";
    const std::string path =
        "/DeviceMgr/WebService/Mgr_Classroom_Mobile.asmx/WS_DVMX_Managemer_ElectricRoom";

    EXPECT_TRUE(Deliver(comm::WM_SIGNAL_LAPTOP_MSG).second) << "passes on";
    // The mode is awaited rather than checked at once, as it is stored only after the peer has
    // answered. For the laptop signal it is 2.
    ASSERT_TRUE(testing::PumpUntil([&] { return logic_->Console().lesson.m_nSignalMode == 2; }));
    const auto requests = g_peer->RequestsTo(path);
    ASSERT_EQ(requests.size(), 1u);
    // The parameter joins address, port and command, with a '$' after each of them.
    EXPECT_EQ(requests[0].query.at("strParam"), "10.0.0.20$9600$笔记本电脑切换$");

    // The control centre cannot be reached: the console keeps the mode it had.
    platform.m_strRoomService =
        "http://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort()) + "/DeviceMgr/";
    Deliver(comm::WM_SIGNAL_DORIDED_MSG);
    // The condition never holds, so this simply pumps for half a second and gives a mistaken late
    // change time to arrive. The false result is expected and ignored.
    testing::PumpUntil([] { return false; }, 500ms);
    // The 2 is left over from the accepted laptop switch; the refused request must not have
    // replaced it.
    EXPECT_EQ(logic_->Console().lesson.m_nSignalMode, 2);
}

// Plays the device timer against a real process: while the program runs a tick only closes the
// waiting box, and the first tick after it has ended rereads the room and stops the timer.
TEST_F(ConsoleTablesTest, DeviceTimerClosesTheWaitingBoxThenRereadsTheRoomAndStops) {
    ASSERT_TRUE(g_peer->Reset());
    PlatformFields& platform = logic_->Console().platform;
    platform.m_strWebServiceIP = "127.0.0.1";
    platform.m_strWebServicePort = std::to_string(g_peer->port());

    crest::harness::TempDir dir("hallkeeper");
    crest::harness::ChildProcess program;
    // The environment must name the folder that holds the hallkeeper program, or the test cannot
    // start it.
    const char* bin = std::getenv("CRESTHALL_PROGRAM_DIR");
    ASSERT_TRUE(
        program.Start({std::string(bin) + "/hallkeeper"}, dir.File("out"), dir.File("err")));
    // The logic decides by the process list, so the program has to be visible there before the
    // first tick. Otherwise that tick would already take the path for a program that has ended.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [] { return GetProcessCountByNameA(kDeviceControlProgram) > 0; }, 10s));
    // Found by its name like the desktop pen; the default procedure destroys it when the close
    // arrives.
    win::MessageWindow waiting(win::WindowSpec::Of("GenericWaitingWnd", "GenericWaitingWnd"),
                               [](win::Message& m) { return win::DefWindowProc(m); });

    // The 2000 ms pass on the manual clock only, whereas starting and stopping the program takes
    // real time.
    logic_->SetTimer(kDeviceControlTimer, 2000ms);
    Tick(kDeviceControlTimer, 2000ms);
    EXPECT_TRUE(testing::PumpUntil([&] { return waiting.hwnd() == 0; }))
        << "the waiting box closes while the program runs";
    // With the program still running the room must not have been fetched yet, so the id is still
    // empty.
    EXPECT_TRUE(platform.m_room.roomId.empty());

    program.Stop();
    // Waits for the process to leave the list, for the same reason as after the start: the next
    // tick looks there.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [] { return GetProcessCountByNameA(kDeviceControlProgram) == 0; }, 10s));
    Tick(kDeviceControlTimer, 2000ms);
    // The id was empty before and nothing in this test sets it, so R101 can only have come from
    // the peer through the web service.
    EXPECT_EQ(platform.m_room.roomId, "R101") << "the room is read again";
    EXPECT_FALSE(win::KillTimer(view_.Window(), kDeviceControlTimer)) << "the timer stopped";
}

}  // namespace
}  // namespace lectern
