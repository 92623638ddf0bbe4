// The video and audio player on libvlc (its dummy outputs, through the
// setting), offscreen, its timers on the test clock: the frame, opening
// paused at the first frame, "CenterBtn" playing with the centre button
// and the bars hiding after 1 s and 5 s, the volume slider, a click then a
// double click, Space and Escape, the end of the media, audio's layout, and
// closing while playing.
#include <gtest/gtest.h>

#include "clip.h"
#include "comm/message_ids.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "lecture/video_wnd.h"
#include "lecture_testing.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/clock.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using crest::harness::WaitUntilUi;
using testing::RectText;
using namespace std::chrono_literals;

// Runs the player on two clocks: libvlc plays in real time, while the window's timers move only
// when a test advances the manual clock. Timer checks are therefore exact, and anything that
// depends on the media has to be waited for with Until.
class VideoWndTest : public crest::harness::UiTest {
  protected:
    // The media files are made once for the whole suite because encoding is slow. The libvlc
    // arguments are set first, before anything plays; the dummy outputs need neither a display nor
    // a sound device.
    static void SetUpTestSuite() {
        dir_ = new crest::harness::TempDir("video-wnd");
        ASSERT_TRUE(vlctest::SetVlcArguments("--vout=vdummy --aout=adummy --no-video-title-show"));
        std::string error;
        // Two seconds long, which is where the "00:00:02" in the time labels comes from.
        clip_ = vlctest::MakeClip(dir_->path(), "clip.mp4", 2, &error);
        ASSERT_FALSE(clip_.empty()) << error;
        track_ = dir_->File("歌.wav");
        const auto made =
            crest::harness::RunCommand({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f",
                                        "lavfi", "-i", "sine=frequency=440:duration=2", track_});
        // The output of ffmpeg goes into the failure message, so a missing codec or filter shows
        // its cause.
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        UiTest::SetUp();
        // Installed before the windows and the logic are created, so that the timers they start
        // run on this clock.
        clock_ = win::UseManualClock();
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        console_.Console().platform.m_folders.PC = dir_->path();
        ui::WindowOptions options;
        options.rect = {0, 0, 1920, 1080};
        options.visible = true;
        // The parent must exist before the ParentedLecture below, which copies its handle.
        ASSERT_NE(parent_.Create(0, "课堂讲解", options), 0u);
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
        logic_->InitWindow();
        lecture_ = std::make_unique<testing::ParentedLecture>(*logic_, parent_.GetHWND());
    }
    // The player goes first, since it sits in the parent window and uses the lecture's logic. The
    // manual clock is removed only when those that use it are gone.
    void TearDown() override {
        player_.reset();
        logic_.reset();
        parent_.Destroy();
        win::SetClock(nullptr);
        UiTest::TearDown();
    }
    // Opens `path` and waits until it stands paused at its start, the
    // length known.
    CVideoWnd& Open(const std::string& path) {
        player_ = std::make_unique<ui::Owned<CVideoWnd>>(*lecture_, path);
        EXPECT_TRUE(player_->CreateIn(parent_.GetHWND()));
        // The player's pause takes effect on its own thread a little later.
        EXPECT_TRUE(Until(
            [&] { return !player_->TotalTimeText().empty() && !player_->Player().IsPlaying(); }));
        return *player_;
    }
    // Moves the test clock on in steps of 10 ms while the media plays in
    // real time, until `done`.
    bool Until(const std::function<bool()>& done) {
        return WaitUntilUi([&] {
            clock_->Advance(10ms);
            ui::testing::ProcessEvents();
            return done();
        });
    }
    // The events are processed right after the step, so the timers that became due have run when
    // this returns.
    void Advance(std::chrono::milliseconds by) {
        clock_->Advance(by);
        ui::testing::ProcessEvents();
    }
    // Needs a player from Open, and looks only at the control bar; the picture window's own
    // controls are found through the player.
    ui::Control* Bar(const std::string& name) { return player_->ControlBar()->FindControl(name); }

    static crest::harness::TempDir* dir_;
    static std::string clip_;
    static std::string track_;
    std::shared_ptr<win::ManualClock> clock_;
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    testing::FakeClassWndView view_{log_};
    testing::LectureParent parent_;
    std::unique_ptr<ClassWndLogic> logic_;
    std::unique_ptr<testing::ParentedLecture> lecture_;
    // Declared last, so it is destroyed before the lecture, the view and the parent even without
    // TearDown's reset.
    std::unique_ptr<ui::Owned<CVideoWnd>> player_;
};

crest::harness::TempDir* VideoWndTest::dir_ = nullptr;
std::string VideoWndTest::clip_;
std::string VideoWndTest::track_;

TEST_F(VideoWndTest, AVideoOpensPausedAndTheCentreButtonPlaysIt) {
    CVideoWnd& w = Open(clip_);
    EXPECT_EQ(RectText(w.GetRect()), "288,162 1344x756");
    // The bar's window reaches 14 pixels past the frame on each side: 288 - 14 = 274, 162 - 14 =
    // 148, 1344 + 28 = 1372 and 756 + 28 = 784.
    EXPECT_EQ(RectText(w.ControlBar()->GetRect()), "274,148 1372x784");
    EXPECT_FALSE(w.Player().IsPlaying());
    EXPECT_FALSE(w.PlayingFlag());
    // The volume for a slider at 50, by the factor of 1.3.
    EXPECT_EQ(w.Player().Volume(), 65);
    EXPECT_EQ(Bar("PlayTimeLab")->GetText(), TimeLabelText("00:00:00", "00:00:02"));
    // Pictures are written only when the variable names a folder; a normal run skips this.
    if (const char* out = std::getenv("LECTURE_GRABS")) {
        EXPECT_TRUE(ui::testing::SaveGrab(*w.ControlBar(), std::string(out) + "/video_bar.png"));
    }

    ASSERT_TRUE(ui::testing::Click(*w.ControlBar(), "CenterBtn"));
    EXPECT_TRUE(w.PlayingFlag());
    EXPECT_TRUE(Bar("CenterBtn")->IsVisible());
    Advance(1000ms);
    EXPECT_FALSE(Bar("CenterBtn")->IsVisible());
    EXPECT_TRUE(Bar("BottomHLay")->IsVisible());
    // With the 1000 ms above this makes 5 s since the click, the time at which the bars hide.
    Advance(4000ms);
    EXPECT_FALSE(Bar("TopHLay")->IsVisible());
    EXPECT_FALSE(Bar("BottomHLay")->IsVisible());
    // Closing while it plays.
    w.Close();
    EXPECT_FALSE(win::IsWindow(w.GetHWND()));
}

TEST_F(VideoWndTest, TheVolumeSliderSetsTheVolumeAndItsPicture) {
    CVideoWnd& w = Open(clip_);
    auto* slider = w.ControlBar()->Find<ui::Slider>("VoiceSlider");
    ASSERT_NE(slider, nullptr);
    const struct {
        int value;
        int volume;
        const char* image;
    } cases[] = {{100, 130, "Class/Video/音量高-初始.png"},
                 {50, 65, "Class/Video/音量高-初始.png"},
                 {20, 26, "Class/Video/音量低-初始.png"},
                 {0, 0, "Class/Video/静音-初始.png"}};
    for (const auto& c : cases) {
        slider->SetValue(c.value);
        // The change is announced by hand, as a user's drag would do it, because the player sets
        // the volume and the picture on this notification.
        w.ControlBar()->SendNotify(slider, ui::kNotifyValueChanged);
        EXPECT_EQ(w.Player().Volume(), c.volume) << c.value;
        EXPECT_EQ(Bar("VoiceBtn")->GetAttribute("normalimage"), c.image) << c.value;
    }
}

TEST_F(VideoWndTest, AClickThenADoubleClickTogglesFullScreenOnly) {
    CVideoWnd& w = Open(clip_);
    CVideoCtrlWnd& bar = *w.ControlBar();
    const QPoint picture(300, 300);  // in the picture, off the centre button
    ui::testing::ClickAt(bar, picture);
    // The last argument makes this a double click. It has to cancel the play that the first click
    // left pending, as well as switch to full screen.
    ui::testing::ClickAt(bar, picture, ui::MouseButton::kLeft, ui::kModNone, true);
    EXPECT_TRUE(w.IsFullScreen());
    EXPECT_EQ(RectText(w.GetRect()), "0,0 1920x1080");
    // Longer than the 250 ms of the click timer, so a play that was still pending would have
    // started by now.
    Advance(300ms);
    EXPECT_FALSE(w.PlayingFlag());
    // A single click plays after 250 ms.
    ui::testing::ClickAt(bar, QPoint(400, 300));
    EXPECT_FALSE(w.PlayingFlag());
    Advance(250ms);
    EXPECT_TRUE(w.PlayingFlag());
    // Escape and 2058 leave full screen.
    ui::testing::KeyDown(bar, Qt::Key_Escape);
    EXPECT_FALSE(w.IsFullScreen());
    ui::testing::ClickAt(bar, picture, ui::MouseButton::kLeft, ui::kModNone, true);
    ASSERT_TRUE(w.IsFullScreen());
    // SendMessage returns only after the window has handled the message, so the state can be
    // checked at once.
    win::SendMessage(bar.GetHWND(), crest::comm::WM_VIDEO_LEAVE_FULLSCREEN_MSG, 0, 0);
    EXPECT_FALSE(w.IsFullScreen());
}

TEST_F(VideoWndTest, SpacePlaysOrPausesUnlessTheScreenIsMinimised) {
    CVideoWnd& w = Open(clip_);
    win::SendMessage(w.ControlBar()->GetHWND(), crest::comm::WM_VIDEO_SPACE_MSG, 0, 0);
    EXPECT_TRUE(w.PlayingFlag());
    win::SendMessage(w.ControlBar()->GetHWND(), crest::comm::WM_VIDEO_SPACE_MSG, 0, 0);
    EXPECT_FALSE(w.PlayingFlag());
    // Goes to the logic, and the player learns of it through its context. The video is paused at
    // this point, so a Space that still worked would show as a flag turned true.
    logic_->MinimiseToDesktop(1);
    win::SendMessage(w.ControlBar()->GetHWND(), crest::comm::WM_VIDEO_SPACE_MSG, 0, 0);
    EXPECT_FALSE(w.PlayingFlag());
}

TEST_F(VideoWndTest, AtTheEndItStandsPausedAtTheStart) {
    CVideoWnd& w = Open(clip_);
    w.PlayOrPause();
    // Waits until playback is well under way, past 30 % of the length. The state expected at the
    // end looks just like the one after opening, so this shows that the media really played in
    // between.
    ASSERT_TRUE(Until([&] { return w.Player().Position() > 0.3f; }));
    // The end comes in real time; the reload's pause on the test clock.
    ASSERT_TRUE(Until([&] {
        // The window's flag, the reloaded media and the pause change at different moments, so the
        // wait ends only when all of them hold together.
        return !w.PlayingFlag() && w.Player().HasMedia() && !w.Player().IsPlaying() &&
               Bar("PlayTimeLab")->GetText() == TimeLabelText("00:00:00", "00:00:02");
    }));
    EXPECT_EQ(w.ControlBar()->Find<ui::Slider>("TimeSlider")->GetValue(), 0);
    EXPECT_TRUE(Bar("CenterBtn")->IsVisible());
}

// The layout follows from the opened file: the same window hides its video area and shows the
// file's name, extension included.
TEST_F(VideoWndTest, AudioShowsItsPictureAndName) {
    CVideoWnd& w = Open(track_);
    ASSERT_TRUE(w.IsAudio());
    EXPECT_FALSE(w.FindControl("VideoArea")->IsVisible());
    EXPECT_TRUE(w.FindControl("AudioArea")->IsVisible());
    EXPECT_EQ(w.FindControl("AudioName")->GetText(), "歌.wav");
    EXPECT_EQ(w.ControlBar()->FindControl("BottomHLay")->GetAttribute("inset"), "241,0,0,0");
    if (const char* out = std::getenv("LECTURE_GRABS")) {
        EXPECT_TRUE(ui::testing::SaveGrab(w, std::string(out) + "/audio.png"));
        EXPECT_TRUE(ui::testing::SaveGrab(*w.ControlBar(), std::string(out) + "/audio_bar.png"));
    }
    ASSERT_TRUE(ui::testing::Click(*w.ControlBar(), "PlayBtn"));
    EXPECT_TRUE(w.PlayingFlag());
    // Closes while the sound is still playing, which has to work for audio as it does for video.
    w.Close();
}

}  // namespace
}  // namespace lectern
