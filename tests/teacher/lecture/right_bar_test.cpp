// The right tool bar's buttons and its more-functions pop-up's entries on the
// running lecture screen offscreen, with recording bindings, hub, reporter
// and prompts, a plain pen layer "NormalPenWnd", and the platform peer for
// the teacher's token: the tablet's QR pop-up beside the bar and its toggle,
// the class question (an expired token; its parent), and each pop-up entry
// with the window it opens.
#include <gtest/gtest.h>

#include "console/settings_wnds.h"
#include "console/tablet_qrcode_wnd.h"
#include "harness/free_port.h"
#include "harness/platform_peer_fixture.h"
#include "harness/ui_test.h"
#include "lecture/class_wnd.h"
#include "lecture/lecture_factory.h"
#include "lecture/record_wnd.h"
#include "lecture/tool_bar_wnds.h"
#include "lecture_testing.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/shadow_wnd.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;

// Registered during static initialisation, so gtest sets the peer up before the first test and
// tears it down after the last. gtest owns and deletes the object. The call returns the base
// Environment pointer, hence the cast back to reach Reset, port and the request list.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Shared by the scripted answers and the request counts, so that both speak of the same endpoint.
constexpr const char* kLoginPath = "/UserMgr/Login/Api/Login.ashx";

// Each test sets the console's state, passes a step to RunLecture and reads afterwards what the
// recorders kept. The controls exist only while the screen runs, so checks on them belong inside
// the step, while checks on the log, the bindings and the peer's requests can follow it.
class RightBarTest : public crest::harness::UiTest {
  protected:
    // A failed assertion here keeps gtest from running the test's body. The peer is reset first
    // because it outlives the tests. Its port is taken at run time and written into the console's
    // platform settings, which is how the token check reaches it.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(g_peer->Reset());
        // The expected rectangles rest on this size. The record panel of 570x245, for example, is
        // expected at x (1920 - 570) / 2 = 675 and y (1080 - 245) / 2 = 417, rounded down.
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        g_nGroupTeach = 0;
        ConsoleState& c = console_.Console();
        c.login.m_strLayoutSide = "2";
        c.login.m_user.UserID = "t01";
        c.login.m_user.UserName = "王老师";
        c.login.m_user.Token = "tk-expired";
        c.platform.m_strWebServiceIP = "127.0.0.1";
        c.platform.m_strWebServicePort = std::to_string(g_peer->port());
        console_.logged_in = true;
        console_.MakeWindow("Aulora");
        // The factory asks for the services through this lambda and gets a copy of rec_.services
        // as it is at that moment. The lambda holds `this`, so the factory must not be used after
        // the fixture is gone.
        factory_ =
            std::make_shared<ClassLectureFactory>([this](ConsoleOwner&) { return rec_.services; });
    }

    // The platform takes the teacher's token as valid.
    void TokenIsValid() {
        // Only a test that wants the question window to open calls this. The expired-token test
        // scripts no answer and relies on what the peer gives by itself.
        crest::harness::PeerAnswer answer;
        answer.path = kLoginPath;
        answer.query = "method=TokenCheck";
        answer.body = "{0},{True}";
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    // Gives null both when no window has the title and when the window is of another class than W,
    // so a null result serves as the check that a pop-up has gone.
    template <class W = CToolWnd>
    W* Tool(const std::string& title) {
        return dynamic_cast<W*>(ui::FromHandle<CToolWnd>(win::FindWindowByTitle(title)));
    }
    // Dereferences without a check, so it may be used only inside a RunLecture step, where the
    // bar's existence has been asserted. Each run has a new bar: keep no reference from one run to
    // the next.
    CClassRightMiddleWnd& Bar() { return *Tool<CClassRightMiddleWnd>("ClassRightMiddleWnd"); }
    // Runs the lecture screen; `step` runs once it is shown, and ends it.
    void RunLecture(std::function<void(CClassWnd&)> step) {
        // Tells a step that ran from a screen that was never shown. Without it a test whose checks
        // all sit inside the step would pass with none of them made.
        bool ran = false;
        // Set up before Run, because Run returns only once the screen has ended and the step has
        // to happen in between. Capturing the locals by reference holds for the same reason.
        WhenShown<CClassWnd>("课堂讲解", [&](CClassWnd& w) {
            ran = true;
            ASSERT_NE(Tool("ClassRightMiddleWnd"), nullptr);
            step(w);
            // A step may have closed the screen itself, so only a window that still exists is
            // closed here.
            if (win::IsWindow(w.GetHWND())) w.Close(0);
        });
        // A test that loops comes here several times. The new screen is made first, then the
        // assignment destroys the one from the pass before.
        screen_ = factory_->CreateLectureScreen(console_);
        screen_->Run();
        EXPECT_TRUE(ran);
    }
    // Opens the pop-up and clicks one of its entries; the pop-up is gone after it.
    void ClickEntry(const std::string& entry) {
        // The assertions return from this helper alone, not from the step that called it. The
        // pop-up's pointer is not touched after the click, since the click makes the window go
        // away; its absence is then looked up by title, with a wait because the closing may need
        // further turns of the event loop.
        ASSERT_TRUE(drive::Click(Bar(), "MoreBtn"));
        CToolWnd* popup = Tool("ClassMoreFuncWnd");
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(drive::Click(*popup, entry));
        EXPECT_TRUE(WaitUntilUi([&] { return Tool("ClassMoreFuncWnd") == nullptr; }));
    }
    std::string Arg(const std::string& call, std::size_t i) {
        const auto calls = console_.logging.CallsTo(call);
        return calls.empty() ? std::string("<none>") : calls.back().args.at(i);
    }
    // The bindings keep their arguments as text, a window handle as its decimal number. Expected
    // handles go through here to be comparable.
    static std::string Number(win::Hwnd h) { return std::to_string(h); }
    // Gives 0 both for a window without an owner and for one that no longer exists.
    static win::Hwnd Owner(win::Hwnd h) {
        const auto info = win::GetWindowInfo(h);
        return info ? info->owner : 0;
    }

    // Must stay the first of these members: they are initialised in the order of declaration, and
    // rec_ and console_ both take this pointer. Sharing one log puts the calls of both in a single
    // sequence.
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::RecordingServices rec_{log_};
    testing::LectureConsole console_{log_};
    // Lives as long as the fixture, so the screen finds a pen layer in every run. The tests expect
    // it as the owner of the roll call and of the recording panel's dimmer.
    win::MessageWindow pen_{win::WindowSpec::Of("NormalPenWnd", "NormalPenWnd"),
                            [](win::Message& m) { return win::DefWindowProc(m); }};
    // Declared after the console and the services, so that the factory and the screen are
    // destroyed before the objects they refer to.
    std::shared_ptr<ClassLectureFactory> factory_;
    std::unique_ptr<LectureScreen> screen_;
};

TEST_F(RightBarTest, TheQrPopUpOpensBesideTheBarByItsSideAndTheSecondOpeningClosesIt) {
    const char* open = kTabletButtonOpenImage;
    const char* first = kTabletButtonFirstImage;
    // The side is set before the screen is created, and each pass runs a screen of its own.
    for (const char* side : {"1", "2"}) {
        SCOPED_TRACE(side);
        console_.Console().login.m_strLayoutSide = side;
        RunLecture([&](CClassWnd& w) {
            const win::Rect bar = Bar().GetRect();
            ASSERT_TRUE(drive::Click(Bar(), "TabletBtn"));
            auto* popup =
                ui::FromHandle<CTabletQRCodeWnd>(win::FindWindowByTitle("TabletQRCodeWnd"));
            ASSERT_NE(popup, nullptr);
            // On side "1" the pop-up starts 10 pixels right of the bar. Otherwise it ends 10
            // pixels left of it: 325 wide plus the gap of 10 gives 335, so a bar at x 1800 puts it
            // at 1465 to 1790. `side` is a plain char pointer, and the std::string makes this
            // compare the text instead of addresses.
            const int x = side == std::string("1") ? bar.x + bar.width + 10 : bar.x - 335;
            EXPECT_EQ(popup->GetRect(), (win::Rect{x, bar.y + 50, 325, 314}));
            EXPECT_TRUE(popup->IsTopmost());
            EXPECT_TRUE(popup->HasCapture());
            EXPECT_EQ(Bar().Find<ui::Control>("TabletBtn")->GetAttribute("normalimage"), open);
            // The remote "StartBoardcast" reaches the same button: it closes the pop-up.
            w.OpenTabletQRCode();
            EXPECT_TRUE(WaitUntilUi([] { return win::FindWindowByTitle("TabletQRCodeWnd") == 0; }));
            EXPECT_EQ(Bar().Find<ui::Control>("TabletBtn")->GetAttribute("normalimage"), first);
        });
    }
}

TEST_F(RightBarTest, WithoutALoginTheQrPopUpAndTheQuestionStayClosed) {
    // The address, the port and the token from SetUp stay in place, so the missing login is the
    // only thing that can hold the windows back.
    console_.logged_in = false;
    RunLecture([&](CClassWnd&) {
        ASSERT_TRUE(drive::Click(Bar(), "TabletBtn"));
        ASSERT_TRUE(drive::Click(Bar(), "QuestionBtn"));
        EXPECT_EQ(win::FindWindowByTitle("TabletQRCodeWnd"), 0u);
    });
    // The login is looked at before the platform is asked: not even the token check goes out.
    EXPECT_TRUE(g_peer->RequestsTo(kLoginPath).empty());
    EXPECT_TRUE(console_.logging.CallsTo("CallOpenQuestionWnd").empty());
}

TEST_F(RightBarTest, AnExpiredTokenGivesItsPromptAndNoQuestionWindow) {
    RunLecture([&](CClassWnd&) {
        ASSERT_TRUE(drive::Click(Bar(), "QuestionBtn"));
        // The button is disabled only while a question window is open, so after a refusal it has
        // to be ready for another try.
        EXPECT_TRUE(Bar().Find<ui::Control>("QuestionBtn")->IsEnabled());
    });
    // Exactly one request: the refusal is taken as final and the check is not repeated.
    ASSERT_EQ(g_peer->RequestsTo(kLoginPath).size(), 1u);
    EXPECT_EQ(g_peer->RequestsTo(kLoginPath)[0].query.at("Token"), "tk-expired");
    EXPECT_TRUE(log_->Has("waiting.Close"));
    EXPECT_TRUE(log_->Has("prompt(1, 用户登录已失效，请重新登录！)"));
    EXPECT_TRUE(console_.logging.CallsTo("CallOpenQuestionWnd").empty());
    // The use of the tool is reported only when the window really opens; the test with a valid
    // token expects this same entry.
    EXPECT_FALSE(log_->Has("reporter.RecordToolUse(1, TOOLT24)"));
}

// A platform that cannot be reached (nothing listens) or that answers with an
// error is named as such: no login expired.
TEST_F(RightBarTest, AnUnreachablePlatformIsNamedAsSuchNotAsAnExpiredLogin) {
    crest::harness::PeerAnswer down;
    down.path = kLoginPath;
    down.query = "method=TokenCheck";
    down.status = 503;
    down.body = "down";
    // The first pass takes a free port on which nothing listens, so the connection itself fails.
    // The second reaches the peer, which answers 503. Both must lead to the same prompt.
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening);
        // The log is shared by both passes. Without clearing it, the prompt of the first would
        // satisfy the check of the second.
        log_->Clear();
        console_.Console().platform.m_strWebServicePort =
            std::to_string(listening ? g_peer->port() : crest::harness::FreeLoopbackPort());
        if (listening) {
            ASSERT_TRUE(g_peer->SetAnswer(down));
        }
        RunLecture([&](CClassWnd&) { ASSERT_TRUE(drive::Click(Bar(), "QuestionBtn")); });
        EXPECT_TRUE(log_->Has("prompt(1, 无法连接平台服务器，请检查网络后重试！)"));
        EXPECT_FALSE(log_->Has("prompt(1, 用户登录已失效，请重新登录！)"));
        EXPECT_TRUE(console_.logging.CallsTo("CallOpenQuestionWnd").empty());
    }
}

TEST_F(RightBarTest, TheQuestionWindowHangsOnTheVideoBarWhileAVideoIsShownElseOnTheToolBar) {
    TokenIsValid();
    console_.Classroom().course.m_strClassID = "cc01";
    console_.Console().course.m_todaySchedule.ScheduleID = "s9";
    // It exists in both passes, so the choice of owner can follow only from the video flag and not
    // from whether such a window is found.
    win::MessageWindow video_bar(win::WindowSpec::Of("VideoCtrlWnd", "VideoCtrlWnd"),
                                 [](win::Message& m) { return win::DefWindowProc(m); });
    for (bool video : {false, true}) {
        SCOPED_TRACE(video);
        rec_.screens->flags().video = video;
        RunLecture([&](CClassWnd& w) {
            ASSERT_TRUE(drive::Click(Bar(), "QuestionBtn"));
            // Argument 0 is the owner. The bar's handle is read anew here because each run creates
            // another bar.
            EXPECT_EQ(Arg("CallOpenQuestionWnd", 0),
                      Number(video ? video_bar.hwnd() : Bar().GetHWND()));
            auto* button = Bar().Find<ui::Control>("QuestionBtn");
            EXPECT_FALSE(button->IsEnabled());
            EXPECT_EQ(button->GetAttribute("normalimage"), kQuestionButtonOpenImage);
            // The question window's close gives the button back.
            w.ResetQuestionButton();
            EXPECT_TRUE(button->IsEnabled());
        });
    }
    // The last call, made in the pass with the video. Argument 0, the owner, was checked above; 1
    // to 6 are the service's address and port, the teacher's id, name and token, and the class id.
    // The end of the range, begin() + 7, is exclusive.
    const auto call = console_.logging.CallsTo("CallOpenQuestionWnd").back().args;
    EXPECT_EQ(std::vector<std::string>(call.begin() + 1, call.begin() + 7),
              (std::vector<std::string>{"127.0.0.1", std::to_string(g_peer->port()), "t01",
                                        "王老师", "tk-expired", "cc01"}));
    EXPECT_TRUE(log_->Has("reporter.RecordToolUse(1, TOOLT24)"));
    EXPECT_TRUE(log_->Has("reporter.RecordTrainUse(1, TRAINT10)"));
}

TEST_F(RightBarTest, MaterialSharingAndTheRollCallOpenTheClassModulesWindows) {
    // Both flags are needed for the roll call to find a video that is playing; they are set before
    // the run so that the screen starts with them.
    rec_.screens->flags().video = true;
    rec_.screens->flags().video_playing = true;
    RunLecture([&](CClassWnd&) {
        ClickEntry("DataShareBtn");
        EXPECT_EQ(Arg("CallMaterialShare", 0), Number(Bar().GetHWND()));
        EXPECT_EQ(Arg("CallMaterialShare", 2), "t01");
        ClickEntry("RollCallBtn");
        EXPECT_EQ(Arg("CallShowRollCallWnd", 0), Number(pen_.hwnd()));
    });
    // The playing video is paused before the roll call opens.
    const auto calls = log_->Calls();
    const auto pause = std::find(calls.begin(), calls.end(), "screen.PauseVideo");
    EXPECT_NE(pause, calls.end());
}

TEST_F(RightBarTest, RoomControlMinimisesTheLectureAndStartsTheDeviceTimerOnlyWhenItOpened) {
    for (bool opens : {false, true}) {
        SCOPED_TRACE(opens);
        console_.logging.hallkeeper_opens = opens;
        RunLecture([&](CClassWnd& w) {
            // Drops what starting the screen recorded, so the waiting box's entries below come
            // from this click alone.
            log_->Clear();
            ClickEntry("RoomControlBtn");
            EXPECT_TRUE(log_->Has("waiting.Show(正在打开设备管控，请稍候...)"));
            // When the device control did not open, the waiting box is closed at once. When it
            // opened, the box is still up at this point.
            EXPECT_EQ(log_->Has("waiting.Close"), !opens);
            EXPECT_EQ(Arg("OpenHallkeeper", 3), "#3");
            EXPECT_EQ(w.IsMinimised(), opens);
            // KillTimer succeeds only for a timer that exists, so the call is the check and the
            // clean-up in one: true after an opening, false otherwise.
            EXPECT_EQ(win::KillTimer(console_.ConsoleWindow(), 6), opens);
        });
    }
}

TEST_F(RightBarTest, TheSignalSourceRunsModallyOverTheDimmerWhichGoesAfterIt) {
    RunLecture([&](CClassWnd&) {
        std::string owner;
        // Must be in place before the click, since the window runs modally. The handler reads the
        // owner's title while the window is alive and then closes it, which lets the click's work
        // come to its end.
        WhenShown<CSignalSourceWnd>("SignalSourceWnd", [&](CSignalSourceWnd& signal) {
            const auto info = win::GetWindowInfo(Owner(signal.GetHWND()));
            owner = info ? info->title : "";
            signal.Close(1);
        });
        ClickEntry("SignalBtn");
        EXPECT_EQ(owner, "ClassShadowWnd");
        EXPECT_TRUE(WaitUntilUi([] { return win::FindWindowByTitle("ClassShadowWnd") == 0; }));
    });
}

TEST_F(RightBarTest, TheRecordingEntryOpensThePanelOnItsDimmerAndTheConsoleKeepsIt) {
    RunLecture([&](CClassWnd&) {
        ClickEntry("RecordBtn");
        const win::Hwnd shadow = win::FindWindowByTitle("RecordShadowWnd");
        ASSERT_NE(shadow, 0u);
        EXPECT_EQ(Owner(shadow), pen_.hwnd());
        EXPECT_EQ(win::GetWindowInfo(shadow)->rect, (win::Rect{0, 0, 1920, 1080}));
        auto* panel = Tool<CRecordWnd>("RecordWnd");
        ASSERT_NE(panel, nullptr);
        // The windows form a chain: the panel is owned by the dimmer, and the dimmer by the pen
        // layer. Owned windows stay above their owner, which keeps the panel over its dimmer.
        EXPECT_EQ(Owner(panel->GetHWND()), shadow);
        EXPECT_EQ(panel->GetRect(), (win::Rect{675, 417, 570, 245}));
        ASSERT_NE(console_.RecordWnd(), nullptr);
        EXPECT_EQ(console_.RecordWnd()->Window(), panel->GetHWND());
        // The entry again switches the panel's form.
        ClickEntry("RecordBtn");
        // The pointer from the first opening is used again on purpose: the second click has to
        // change that same panel, not replace it.
        EXPECT_TRUE(WaitUntilUi([&] { return panel->Logic().IsSmallForm(); }));
    });
}

// Three steps of one millisecond, then 0. The wait is bounded, so a dimmer that fails to appear
// cannot hold up its caller for good.
TEST(ShadowWindowWait, AWindowThatNeverComesIsWaitedForOnlyItsSteps) {
    EXPECT_EQ(WaitForShadowWindow("NoSuchShadowWnd", 3, std::chrono::milliseconds(1)), 0u);
}

}  // namespace
}  // namespace lectern
