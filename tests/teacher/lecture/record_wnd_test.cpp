// The class recording panel against the recording server's stand-in on a
// loopback port, its timers on the test clock: the start text and its
// padding, too few addresses, the clock and the stop button, the replies
// (success, failure, silence), a remote stop, a stop that cannot be sent,
// the close button while recording, and the form toggled there and back.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "harness/record_server_fixture.h"
#include "harness/ui_test.h"
#include "lecture/record_wnd.h"
#include "lecture_testing.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"
#include "shell/recording_flag.h"
#include "shell/startup_globals.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using crest::harness::RecordServerFixture;
using crest::harness::WaitUntilUi;
using testing::CallsStartingWith;
using testing::RectText;
using namespace std::chrono_literals;

// Timers run on a manual clock that moves only through Tick, while the replies come over a real
// loopback connection. Tests therefore step the clock for timers and wait for network results.
class RecordWndTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The clock is replaced before the panel exists, so the panel's timers start on it.
        clock_ = win::UseManualClock();
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        // This global becomes the first field of every message checked here, and TearDown empties
        // it again for later tests.
        g_strLocalMac = "00-11-22-33-44-55";
        ConsoleState& c = console_.Console();
        c.platform.m_room = {
            "R101", "一零一", "1", "2", {"127.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}, "", ""};
        c.course.m_schedule.LessonID = "L7";
        c.course.m_schedule.CourseName = "语文";
        c.login.m_user.UserID = "t01";
        c.login.m_user.UserName = "王老师";
        ui::WindowOptions options;
        options.rect = {0, 0, 1920, 1080};
        options.visible = true;
        ASSERT_NE(parent_.Create(0, "课堂讲解", options), 0u);
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
        logic_->InitWindow();
        lecture_ = std::make_unique<testing::ParentedLecture>(*logic_, parent_.GetHWND());
        // The flag can outlive a test: the one whose stop cannot be sent ends with it set.
        // Clearing it here gives each test the same start.
        ASSERT_TRUE(SetRecordingFlag(false));
    }
    void TearDown() override {
        // Some tests end with the panel open and others after it has closed itself, so the handle
        // is checked first.
        if (win::IsWindow(panel_)) win::DestroyWindow(panel_);
        ui::testing::ProcessEvents();
        logic_.reset();
        parent_.Destroy();
        win::SetClock(nullptr);
        g_strLocalMac.clear();
        UiTest::TearDown();
    }
    // (Re)starts the stand-in with `options`; a running one ends first, so
    // that the new one can take its port.
    void Serve(RecordServerFixture::Options options) {
        server_.Stop();
        server_.set_options(std::move(options));
        // A failed assertion returns only from this helper. The calling test goes on, already
        // marked as failed.
        ASSERT_TRUE(server_.Start()) << server_.error();
    }
    CRecordWnd& Open() {
        ShellSettings settings;
        settings.record_port = server_.port();
        settings.record_connect_timeout = 60s;
        settings.record_send_pause = 10ms;
        // The handle is kept for TearDown and PanelGone. The reference returned below must not be
        // used once the panel has gone.
        panel_ = OpenToolWindow<CRecordWnd>(parent_.GetHWND(), {675, 417, 570, 245}, true,
                                            *lecture_, settings);
        auto* w = ui::FromHandle<CRecordWnd>(panel_);
        EXPECT_NE(w, nullptr);
        w->ShowWindow(true);
        return *w;
    }
    void Tick(std::chrono::milliseconds by) {
        clock_->Advance(by);
        ui::testing::ProcessEvents();
    }
    // Starts and lets the form reach the badge (the animation's 1 ms timer ticks at 10 ms).
    void StartRecording(CRecordWnd& w) {
        ASSERT_TRUE(ui::testing::Click(w, "StartBtn"));
        // Ten ticks match the ten steps of the form's animation, so the panel has reached its
        // small form afterwards. They move the clock by 100 ms, too little for a one second tick.
        for (int i = 0; i < 10; ++i) Tick(10ms);
    }
    // Looks for prompts with icon 1 only. The prompts about messages that could not be sent carry
    // 4, so those tests spell out the whole entry.
    bool Prompted(const std::string& text) { return log_->Has("prompt(1, " + text + ")"); }
    bool PanelGone() {
        // Waits without moving the manual clock, so the panel has to go because of a reply or a
        // tick already made, not because more test time has passed.
        return WaitUntilUi([&] {
            ui::testing::ProcessEvents();
            return !win::IsWindow(panel_);
        });
    }

    RecordServerFixture server_;
    std::shared_ptr<win::ManualClock> clock_;
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    testing::FakeClassWndView view_{log_};
    testing::LectureParent parent_;
    std::unique_ptr<ClassWndLogic> logic_;
    std::unique_ptr<testing::ParentedLecture> lecture_;
    win::Hwnd panel_ = 0;
};

TEST_F(RecordWndTest, ARecordingStartsRunsItsClockAndEndsSaved) {
    // A reply counts as success when it has exactly two fields and the second is 1.
    Serve({.replies = {"x|1"}});
    CRecordWnd& w = Open();
    StartRecording(w);
    ASSERT_TRUE(WaitUntilUi([&] { return server_.Commands().size() == 1; }));
    const auto start = server_.Commands()[0];
    // The fields are the MAC, the fixed words, the room, the lesson, the teacher and the four
    // servers, in that order. The Chinese names are written as GBK bytes, two for each character,
    // since that is how they travel.
    const std::string text =
        "00-11-22-33-44-55|RecordServer|start|R101|\xD2\xBB\xC1\xE3\xD2\xBB|1|L7|\xD3\xEF\xCE\xC4|"
        "t01|\xCD\xF5\xC0\xCF\xCA\xA6|127.0.0.1|10.0.0.2|10.0.0.3|10.0.0.4";
    EXPECT_EQ(start.text, text);
    // 2 x L + 1 bytes, L the text's length in characters (the Chinese ones 2 bytes each).
    const std::size_t chars = text.size() - 8;
    // The text has 106 bytes, 16 of them for eight Chinese characters, so L is 98 and the message
    // 2 x 98 + 1 = 197 bytes. The remaining 91 bytes are padding.
    EXPECT_EQ(start.bytes, 2 * chars + 1);
    EXPECT_TRUE(start.padded);
    EXPECT_TRUE(IsRecordingFlagSet());
    EXPECT_TRUE(w.Logic().IsSmallForm());
    EXPECT_TRUE(log_->Has("reporter.RecordClassVideoEvent(1)"));

    for (int s = 1; s <= 5; ++s) Tick(1000ms);
    EXPECT_EQ(w.FindControl("TimeBtn")->GetText(), "00:00:05");
    // At five seconds the recording cannot be stopped by the button yet; it becomes enabled with
    // the sixth.
    EXPECT_FALSE(w.FindControl("StopBtn")->IsEnabled());
    Tick(1000ms);
    EXPECT_EQ(w.FindControl("TimeLab")->GetText(), "00:00:06");
    EXPECT_TRUE(w.FindControl("StopBtn")->IsEnabled());

    // The argument 1 stands for a stop whose result is shown, whereas 2 is the remote stop that
    // shows none. The flag is already down on return, before any reply has been handled.
    w.Logic().StopRecording(1);
    EXPECT_FALSE(IsRecordingFlagSet());
    EXPECT_TRUE(log_->Has("waiting.Show(正在保存视频，请稍候...)"));
    ASSERT_TRUE(PanelGone());
    EXPECT_TRUE(Prompted("录制成功，可在录播中心查看！"));
    // The stop message carries no room or lesson, only the MAC and the command, and ends with a
    // separator.
    EXPECT_EQ(server_.Commands().back().text, "00-11-22-33-44-55|RecordServer|stop|");
}

TEST_F(RecordWndTest, TheConnectionClosesAsTheReplyIsReadBeforeThePromptWaitsForTheTeacher) {
    Serve({.replies = {"x|1"}});
    // The result prompt stands until the server has seen the connection end.
    bool closed_under_prompt = false;
    // A copy of the original function, taken before it is replaced, so the wrapper below can pass
    // the call on without calling itself.
    const PromptFn scripted = rec_.services.prompts.show;
    rec_.services.prompts.show = [&](win::Hwnd owner, const std::string& text, int icon,
                                     const std::string& confirm, const std::string& cancel,
                                     int mode) {
        // Only the result prompt is held up, for ten seconds at most. If the connection were
        // closed only after the prompt returned, the wait would run out and the flag would stay
        // false.
        if (text == "录制成功，可在录播中心查看！")
            closed_under_prompt = crest::harness::WaitUntil(
                [&] { return server_.ClosedConnections() == 1; }, std::chrono::seconds(10));
        return scripted(owner, text, icon, confirm, cancel, mode);
    };
    CRecordWnd& w = Open();
    StartRecording(w);
    for (int s = 1; s <= 6; ++s) Tick(1000ms);
    w.Logic().StopRecording(1);
    ASSERT_TRUE(PanelGone());
    EXPECT_TRUE(Prompted("录制成功，可在录播中心查看！"));
    EXPECT_TRUE(closed_under_prompt) << "the connection stayed open while the prompt stood";
}

TEST_F(RecordWndTest, TwoOrThreeAddressesConnectButTheStartCannotBeSent) {
    // Three ranges are covered: one address is refused before connecting, two or three connect but
    // fail at sending, and the other tests use the four that the start text has room for.
    Serve({});
    for (std::vector<std::string> servers :
         {std::vector<std::string>{"127.0.0.1", "10.0.0.2"},
          std::vector<std::string>{"127.0.0.1", "10.0.0.2", "10.0.0.3"}}) {
        console_.Console().platform.m_room.recordServerIp = servers;
        log_->Clear();
        CRecordWnd& w = Open();
        ASSERT_TRUE(ui::testing::Click(w, "StartBtn"));
        EXPECT_TRUE(log_->Has("prompt(4, 课堂录制启动消息发送失败！)")) << servers.size();
        EXPECT_FALSE(w.Logic().IsRecording());
        // No recording has begun, so the panel does not close by itself. It is destroyed here
        // because the next Open overwrites panel_.
        win::DestroyWindow(panel_);
    }
    console_.Console().platform.m_room.recordServerIp = {"127.0.0.1"};
    log_->Clear();
    CRecordWnd& w = Open();
    ASSERT_TRUE(ui::testing::Click(w, "StartBtn"));
    EXPECT_TRUE(Prompted("请先设置录播与直播服务器IP！"));
    // This covers the whole test: neither the two failed starts nor the refused one may have
    // reached the server.
    EXPECT_TRUE(server_.Commands().empty());
}

TEST_F(RecordWndTest, RepliesOfOneOrThreeFieldsAreFailures) {
    // One field, three fields, and two fields whose second is 0: each misses the success form in a
    // different way.
    for (const char* reply : {"x", "a|b|c", "x|0"}) {
        Serve({.replies = {reply}});
        log_->Clear();
        CRecordWnd& w = Open();
        StartRecording(w);
        // Called on the logic directly, so it does not matter that the stop button is still
        // disabled this early.
        w.Logic().StopRecording(1);
        ASSERT_TRUE(PanelGone()) << reply;
        EXPECT_TRUE(Prompted("课堂录制失败，请联系管理员！")) << reply;
    }
}

TEST_F(RecordWndTest, ARemoteStopShowsNoResultAndSilenceCountsAsSavedOnTheFifteenthTick) {
    Serve({});
    CRecordWnd& w = Open();
    StartRecording(w);
    w.Logic().StopRecording(1);
    // Runs 14 ticks, after which the panel must still be there. The single tick after the check is
    // the fifteenth, which ends the wait for a reply.
    for (int i = 1; i < 15; ++i) Tick(1000ms);
    EXPECT_TRUE(win::IsWindow(panel_));
    Tick(1000ms);
    ASSERT_TRUE(PanelGone());
    EXPECT_TRUE(Prompted("录制成功，可在录播中心查看！"));

    // The first half has logged a success prompt, which would fail the check for no prompts at the
    // end.
    log_->Clear();
    Serve({.replies = {"x|1"}});
    CRecordWnd& remote = Open();
    StartRecording(remote);
    // The server answers with a success, so the missing prompt comes from the remote stop and not
    // from a missing reply.
    remote.Logic().StopRecording(2);
    ASSERT_TRUE(PanelGone());
    EXPECT_TRUE(CallsStartingWith(*log_, {"prompt"}).empty());
}

TEST_F(RecordWndTest, AStopThatCannotBeSentKeepsTheFlag) {
    Serve({});
    CRecordWnd& w = Open();
    StartRecording(w);
    // Waits until the start has arrived, so that the server ends during a recording and not during
    // its start.
    ASSERT_TRUE(WaitUntilUi([&] { return server_.Commands().size() == 1; }));
    server_.Stop();  // the connection ends under the panel
    // The panel notices the lost connection only through events. Stopping before that could still
    // find it connected and take another path.
    ASSERT_TRUE(WaitUntilUi([&] { return !w.Logic().IsConnected(); }));
    w.Logic().StopRecording(1);
    EXPECT_TRUE(log_->Has("prompt(4, 课堂录制结束消息发送失败！)"));
    // The recording was not ended on the server, so the flag must go on saying that one is
    // running.
    EXPECT_TRUE(IsRecordingFlagSet());
    EXPECT_TRUE(w.FindControl("StartBtn")->IsVisible());
}

TEST_F(RecordWndTest, TheCloseButtonWhileRecordingOnlyPrompts) {
    Serve({});
    CRecordWnd& w = Open();
    StartRecording(w);
    // Starting has shrunk the panel, so it is toggled back and the animation is run to its end
    // before the close button is clicked.
    w.Logic().ToggleForm();
    for (int i = 0; i < 10; ++i) Tick(10ms);
    ASSERT_TRUE(ui::testing::Click(w, "CloseBtn"));
    EXPECT_TRUE(Prompted("请先结束课堂录制！"));
    EXPECT_TRUE(w.Logic().IsRecording());
    EXPECT_TRUE(win::IsWindow(panel_));
}

TEST_F(RecordWndTest, TheFormToggledTwiceReturnsToItsPlaceAndSize) {
    Serve({});
    CRecordWnd& w = Open();
    w.Logic().ToggleForm();
    for (int i = 0; i < 10; ++i) Tick(10ms);
    ASSERT_TRUE(w.Logic().IsSmallForm());
    // The small form's size is the same as that of step 10 in the animation test below.
    EXPECT_EQ(w.GetRect().width, 72);
    EXPECT_EQ(w.GetRect().height, 60);
    w.Logic().ToggleForm();
    for (int i = 0; i < 10; ++i) Tick(10ms);
    EXPECT_FALSE(w.Logic().IsSmallForm());
    // Exactly the rectangle given in Open, so ten steps out and ten back leave no rounding error
    // behind.
    EXPECT_EQ(RectText(w.GetRect()), "675,417 570x245");
    if (const char* out = std::getenv("LECTURE_GRABS")) {
        EXPECT_TRUE(ui::testing::SaveGrab(w, std::string(out) + "/record.png"));
    }
}

TEST(RecordAnimation, TheStepsOfBothDirections) {
    // The badge's target comes from this rectangle: its right edge 100 + 60 plus 5 gives x 165,
    // and its top 200 plus 2 gives y 202.
    const Rect pen{100, 200, 60, 400};
    const RecordAnimationStep first = RecordAnimateStep(false, 1, pen, {675, 417});
    // A tenth of the way from 570 to 72 is 49.8 and from 245 to 60 is 18.5. Both are cut to whole
    // numbers, 49 and 18.
    EXPECT_EQ(first.width, 570 - 49);
    EXPECT_EQ(first.height, 245 - 18);
    // dx = (160 - 675 + 5) x 0.1 = -51, dy = (200 - 417 + 2) x 0.1 = -21.5
    EXPECT_EQ(first.x, 675 - 51);
    EXPECT_EQ(first.y, 417 - 21);
    EXPECT_EQ(first.bkimage, "res='Class/Record/课堂录制框.png' fade='250' corner='15,15,15,15' ");
    const RecordAnimationStep last = RecordAnimateStep(false, 10, pen, {675, 417});
    // Each step is worked out from the start and not added to the one before: ten cut steps of 49
    // would end at 80, not 72.
    EXPECT_EQ(last.width, 72);
    EXPECT_EQ(last.height, 60);
    EXPECT_EQ(last.x, 165);
    EXPECT_EQ(last.y, 202);
    // With true the same ten steps run the other way, so the last one must land exactly on the
    // original place and size.
    const RecordAnimationStep back = RecordAnimateStep(true, 10, pen, {675, 417});
    EXPECT_EQ(back.width, 570);
    EXPECT_EQ(back.height, 245);
    EXPECT_EQ(back.x, 675);
    EXPECT_EQ(back.y, 417);
    EXPECT_EQ(back.bkimage, "res='Class/Record/课堂录制框.png' fade='55' corner='15,15,15,15' ");
}

}  // namespace
}  // namespace lectern
