// The client window: the camera chosen at start, picture-size and camera
// switches with their tips and timer, the drop-downs, the view geometry
// applied to the video and picture windows, and the pen binding.

#include <gtest/gtest.h>

#include <fstream>

#include "client_test_support.h"
#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "dorided/combo_box_wnd.h"
#include "platform/proc/folders.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

using namespace std::chrono_literals;
using testing::Camera;

class ClientWndTest : public testing::ClientTest {
  protected:
    static media::FakeCamera Refusing(const std::string& name, std::vector<std::string> sizes) {
        media::FakeCamera c = Camera(name, std::move(sizes));
        c.refuse = true;
        return c;
    }
    // Reads param.ini afresh at each call, so the tests compare what the client wrote to disk and
    // not what it holds in memory.
    BoothParams Stored() const { return ParamFile(settings_.paramFile).Read(); }
};

// The stored name matches neither camera; index 0 refuses and index 1 opens. The stored 800*600 is
// not among its sizes either, so the client settles on 1280*720, the first in its list, and writes
// both choices back.
TEST_F(ClientWndTest, AMissingStoredCameraMakesTheOthersBeTriedAndTheFirstThatOpensIsKept) {
    media::InstallFakeCameras(
        {Refusing("Held", {"640*480"}), Camera("Doc Camera", {"1280*720", "640*480"})});
    WriteParams("Gone", "800*600");
    ClientWnd& client = Open();
    EXPECT_EQ(client.currentIndex(), 1);
    EXPECT_EQ(Stored(), (BoothParams{"Doc Camera", "1280*720"}));
    EXPECT_EQ(client.sizes(), (std::vector<std::string>{"1280*720", "640*480"}));
    // A rendered frame proves that the camera delivers, not merely that it was chosen. In the
    // rectangle below the height sets the scale: 1280 x 1030 / 720 gives a width of 1831, and
    // (1920 - 1831) / 2 leaves 44 once the half is dropped.
    ASSERT_TRUE(sinks_.WaitRendered(1));
    // Fitted to 1920 x 1030 and centred.
    EXPECT_EQ(RectOf(client.video()->GetHWND()), (win::Rect{44, 0, 1831, 1030}));
    EXPECT_FALSE(client.picture()->IsVisible());
    EXPECT_EQ(RectOf(client.toolbar()->GetHWND()), (win::Rect{0, 960, 1920, 120}));
}

// Both cameras share a name, so the stored name alone cannot decide; index and device number must
// agree on 1, the second twin.
TEST_F(ClientWndTest, OfTwinsWhoseFirstRefusesTheSecondOpens) {
    media::InstallFakeCameras({Refusing("Twin", {"640*480"}), Camera("Twin", {"640*480"})});
    WriteParams("Twin", "640*480");
    ClientWnd& client = Open();
    EXPECT_EQ(client.currentIndex(), 1);
    EXPECT_EQ(client.video()->camera().GetDeviceNumber(), 1);
    EXPECT_TRUE(client.video()->camera().IsRunning());
}

// When no camera opens, param.ini falls back to the first camera and its first size, here A with
// 640*480 in place of the stored B; with no camera at all both values become empty. The settings
// button stays enabled, so another camera can still be chosen.
TEST_F(ClientWndTest, NoCameraThatOpensGivesThePromptAndKeepsTheFirstCamera) {
    struct Case {
        std::vector<media::FakeCamera> cameras;
        BoothParams stored;
    } cases[] = {
        {{Refusing("A", {"640*480", "320*240"}), Refusing("B", {"800*600"})}, {"A", "640*480"}},
        {{}, {"", ""}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.stored.device);
        media::InstallFakeCameras(c.cameras);
        WriteParams("B", "1*1");
        prompts_.clear();
        // Set before Open, because the prompt comes up while the window is being opened.
        ExpectPrompt();
        ClientWnd& client = Open();
        EXPECT_EQ(prompts_, (std::vector<std::string>{"打开摄像头失败！"}));
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_FALSE(client.video()->IsVisible());
        EXPECT_FALSE(client.toolbar()->FindControl("take_photograph")->IsEnabled());
        EXPECT_FALSE(client.toolbar()->FindControl("add")->IsEnabled());
        EXPECT_TRUE(client.toolbar()->FindControl("setting")->IsEnabled());
        EXPECT_FALSE(win::IsWindowEnabled(client.expand()->GetHWND()));
        // Closed here, since the assignment in Open would build the next window before destroying
        // this one.
        client_.reset();
    }
}

TEST_F(ClientWndTest, ACameraNamedInDevicesTxtStartsTurnedRightButNotInOtherLetterCase) {
    media::InstallFakeCameras({Camera("Doc Camera", {"1280*720"})});
    // The first text has a blank and a tab before the name and two blanks and a carriage return
    // after it, yet it matches, so surrounding white space is ignored. The second differs in
    // letter case and does not match.
    for (const auto& [line, turned] : std::vector<std::pair<std::string, bool>>{
             {"Other\n \tDoc Camera  \r\n", true}, {"doc camera\n", false}}) {
        SCOPED_TRACE(line);
        std::ofstream(settings_.devicesFile) << line;
        ClientWnd& client = Open();
        harness::drive::ProcessEvents();
        EXPECT_EQ(client.turns().count(), turned ? -1 : 0);
        EXPECT_EQ(client.liveView().width, turned ? 1030 : 1831);
        client_.reset();
    }
}

TEST_F(ClientWndTest, ASizeSwitchShowsItsTipAndTimerTwoRestoresTheWindows) {
    media::InstallFakeCameras({Camera("Doc Camera", {"1280*720", "640*480"})});
    ClientWnd& client = Open();
    Post(WM_BOOTH_SETTINGS);
    ParamSet* settings = client.settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetRatioText(), "1280*720");

    // The size shown now: nothing happens.
    Post(WM_BOOTH_RATIO_CHOSEN, 0, std::make_unique<ChosenEntry>("1280*720", 0));
    EXPECT_FALSE(client.video()->FindControl("tip")->IsVisible());

    // Installed before the switch so that its timer runs on this clock and the 300 ms below need
    // no real waiting.
    auto clock = win::UseManualClock();
    // Gives the switch something to reset: without it the zoom of 0 and the 100 percent below
    // would hold anyway.
    Post(WM_BOOTH_ZOOM_IN);
    Post(WM_BOOTH_RATIO_CHOSEN, 0, std::make_unique<ChosenEntry>("640*480", 1));
    EXPECT_EQ(client.currentRatio(), "640*480");
    EXPECT_EQ(Stored().ratio, "640*480");
    EXPECT_EQ(settings->GetRatioText(), "640*480");
    EXPECT_EQ(client.liveView().zoom, 0);
    EXPECT_EQ(client.toolbar()->ZoomPercentValue(), 100);
    // 640 x 480 at a height of 1030 is 1373 wide, and (1920 - 1373) / 2 gives 273.
    EXPECT_EQ(RectOf(client.video()->GetHWND()), (win::Rect{273, 0, 1373, 1030}));
    EXPECT_TRUE(client.video()->FindControl("tip")->IsVisible());
    EXPECT_EQ(client.video()->FindControl("tiptext")->GetText(), "分辨率正在切换中，请耐心等待...");
    EXPECT_FALSE(win::IsWindowEnabled(settings->GetHWND()));
    EXPECT_TRUE(client.toolbar()->FindControl("take_photograph")->IsEnabled());

    // One millisecond short of 300 the tip is still up; the next one reaches the limit, hides it
    // and enables the settings window again.
    clock->Advance(299ms);
    harness::drive::ProcessEvents();
    EXPECT_TRUE(client.video()->FindControl("tip")->IsVisible());
    clock->Advance(1ms);
    harness::drive::ProcessEvents();
    EXPECT_FALSE(client.video()->FindControl("tip")->IsVisible());
    EXPECT_TRUE(client.video()->FindControl("vediohor")->IsVisible());
    EXPECT_TRUE(win::IsWindowEnabled(settings->GetHWND()));
    // Waits for one frame beyond those already counted, so that Last is a picture from after the
    // switch.
    const int before = sinks_.Rendered();
    EXPECT_TRUE(sinks_.WaitRendered(before + 1));
    EXPECT_EQ(sinks_.Last().width, 640);
}

TEST_F(ClientWndTest, ACameraSwitchTellsTwinsApartAndAFailedOneKeepsTheSettings) {
    // The twins match in name and sizes, which leaves the list position in ChosenEntry to tell
    // them apart.
    media::InstallFakeCameras({Camera("Twin", {"640*480", "320*240"}),
                               Camera("Twin", {"640*480", "320*240"}),
                               Refusing("Held", {"800*600"})});
    ClientWnd& client = Open();
    ASSERT_EQ(client.currentIndex(), 0);
    Post(WM_BOOTH_SETTINGS);

    // The open camera itself: nothing.
    Post(WM_BOOTH_DEVICE_CHOSEN, 0, std::make_unique<ChosenEntry>("Twin", 0));
    EXPECT_FALSE(client.video()->FindControl("tip")->IsVisible());
    // Its twin by its place in the list.
    Post(WM_BOOTH_DEVICE_CHOSEN, 0, std::make_unique<ChosenEntry>("Twin", 1));
    EXPECT_EQ(client.currentIndex(), 1);
    EXPECT_EQ(client.currentRatio(), "640*480");
    EXPECT_EQ(client.video()->camera().GetDeviceNumber(), 1);
    EXPECT_TRUE(client.video()->camera().IsRunning());
    EXPECT_EQ(Stored(), (BoothParams{"Twin", "640*480"}));
    EXPECT_EQ(client.settings()->GetDeviceText(), "Twin");

    // A failed switch hides the video but leaves param.ini on the last camera that opened, and the
    // settings window is enabled again so that another can be picked.
    ExpectPrompt();
    Post(WM_BOOTH_DEVICE_CHOSEN, 0, std::make_unique<ChosenEntry>("Held", 2));
    EXPECT_EQ(prompts_, (std::vector<std::string>{"打开摄像头失败！"}));
    EXPECT_FALSE(client.video()->IsVisible());
    EXPECT_TRUE(win::IsWindowEnabled(client.settings()->GetHWND()));
    EXPECT_EQ(Stored(), (BoothParams{"Twin", "640*480"}));
}

TEST_F(ClientWndTest, DropDownsStandUnderTheSettingsWindowWithTheirHeights) {
    media::InstallFakeCameras({Camera("A", {"640*480", "320*240", "800*600", "1280*720"}),
                               Camera("B", {"640*480"}), Camera("C", {"640*480"}),
                               Camera("D", {"640*480"})});
    ClientWnd& client = Open();
    Post(WM_BOOTH_SETTINGS);
    EXPECT_EQ(RectOf(client.settings()->GetHWND()), (win::Rect{1520, 780, 300, 235}));

    Post(WM_BOOTH_DEVICE_LIST);
    win::Hwnd combo = FindBoothWindow(kComboTitle);
    ASSERT_NE(combo, 0u);
    // The list stands 90 right and 80 down from the corner of the settings window at 1520, 780.
    // Its height of 112 is 28 for each of the four entries.
    EXPECT_EQ(RectOf(combo), (win::Rect{1610, 860, 165, 112}));
    EXPECT_EQ(ui::FromHandle<ComboxWnd>(combo)->entries().size(), 4u);
    win::DestroyWindow(combo);

    // Replacing the cameras while the window is open shows that the list is made when it is asked
    // for. Five cameras give a height of 84, three times 28; the four sizes further down get 84 as
    // well.
    media::InstallFakeCameras({Camera("A", {"640*480", "320*240", "800*600", "1280*720"}),
                               Camera("B", {}), Camera("C", {}), Camera("D", {}), Camera("E", {})});
    Post(WM_BOOTH_DEVICE_LIST);
    combo = FindBoothWindow(kComboTitle);
    EXPECT_EQ(RectOf(combo).height, 84);
    win::DestroyWindow(combo);

    Post(WM_BOOTH_RATIO_LIST);
    combo = FindBoothWindow(kComboTitle);
    EXPECT_EQ(RectOf(combo), (win::Rect{1610, 916, 165, 84}));
    win::DestroyWindow(combo);
}

TEST_F(ClientWndTest, ZoomTurnsAndDragsMoveTheVideoWindow) {
    media::InstallFakeCameras({Camera("Doc Camera", {"1280*720"})});
    ClientWnd& client = Open();
    const win::Hwnd video = client.video()->GetHWND();
    Post(WM_BOOTH_ZOOM_IN);
    // Zooming in adds a fifth: 1831 x 1030 becomes 2197 x 1236. The corner moves by a tenth of the
    // old size, 183 left and 103 up, so the centre stays put; 44 - 183 gives -139.
    EXPECT_EQ(RectOf(video), (win::Rect{-139, -103, 2197, 1236}));
    Post(WM_BOOTH_ZOOM_OUT);
    EXPECT_EQ(RectOf(video), (win::Rect{44, 0, 1831, 1030}));

    auto clock = win::UseManualClock();
    Post(WM_BOOTH_ROTATE_LEFT);
    // Turned about the centre of the 1920 x 1030 area: (1920 - 1030) / 2 is 445, and (1030 - 1831)
    // / 2 is -400 once the half is dropped.
    EXPECT_EQ(RectOf(video), (win::Rect{445, -400, 1030, 1831}));
    EXPECT_EQ(client.video()->camera().GetRotation(), 0) << "turned once the window took its shape";
    clock->Advance(50ms);
    harness::drive::ProcessEvents();
    EXPECT_EQ(client.video()->camera().GetRotation(), 270);
    Post(WM_BOOTH_ROTATE_RIGHT);
    clock->Advance(50ms);
    harness::drive::ProcessEvents();
    EXPECT_EQ(RectOf(video), (win::Rect{44, 0, 1831, 1030}));
    EXPECT_EQ(client.video()->camera().GetRotation(), 0);
    EXPECT_FALSE(client.turns().IsOdd());

    // A click without a move leaves it; a drag until 50 pixels remain at
    // the right is pulled back at the release.
    client.InputMouse(ui::ControlEvent::kMouseDown, QPoint(500, 500));
    client.InputMouse(ui::ControlEvent::kMouseUp, QPoint(500, 500));
    EXPECT_EQ(RectOf(video), (win::Rect{44, 0, 1831, 1030}));
    client.InputMouse(ui::ControlEvent::kMouseDown, QPoint(500, 500));
    EXPECT_TRUE(client.expand()->IsArmed());
    // 44 + 1826 is 1870, which leaves 50 of the 1920 pixels in view. The release moves the window
    // back to 1800, so 120 stay.
    client.InputMouse(ui::ControlEvent::kMouseMove, QPoint(500 + 1826, 500));
    EXPECT_EQ(RectOf(video).x, 1870);
    client.InputMouse(ui::ControlEvent::kMouseUp, QPoint(500 + 1826, 500));
    EXPECT_EQ(RectOf(video), (win::Rect{1800, 0, 1831, 1030}));
    // The next zoom starts where the picture stands.
    Post(WM_BOOTH_ZOOM_IN);
    EXPECT_EQ(RectOf(video), (win::Rect{1800 - 183, -103, 2197, 1236}));
}

TEST_F(ClientWndTest, TwoPenClicksCreateTheSketchpadOnceAndThenDraw) {
    media::InstallFakeCameras({Camera("Doc Camera", {"640*480"})});
    // Replaces the path without a library from SetUp; it has to be in place before Open, which
    // passes the settings on.
    settings_.sketchpadFile = proc::ProgramFolder() + "/Develop/libquillpad.so";
    ClientWnd& client = Open();
    ASSERT_TRUE(client.hasSketchpad());
    Post(WM_BOOTH_PEN_DRAW);
    EXPECT_FALSE(client.moveMode());
    ASSERT_EQ(win::FindWindowsByTitle("NormalWnd").size(), 1u);
    const win::Hwnd pad = win::FindWindowsByTitle("NormalWnd").front();
    EXPECT_EQ(win::GetOwner(pad), client.GetHWND());
    ui::SkinnedWindow* sketch = ui::WindowFromHandle(pad);
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->GetLayeredAlpha(), 1) << "draws: takes the input";

    Post(WM_BOOTH_PEN_SELECT);
    harness::drive::ProcessEvents();
    EXPECT_TRUE(client.moveMode());
    EXPECT_EQ(sketch->GetLayeredAlpha(), 0) << "select: input passes through";
    Post(WM_BOOTH_PEN_DRAW);
    harness::drive::ProcessEvents();
    EXPECT_EQ(win::FindWindowsByTitle("NormalWnd").size(), 1u);
    EXPECT_EQ(sketch->GetLayeredAlpha(), 1);

    // The end closes it.
    client_.reset();
    harness::WaitUntilUi([] { return win::FindWindowsByTitle("NormalWnd").empty(); });
    EXPECT_TRUE(win::FindWindowsByTitle("NormalWnd").empty());
}

TEST_F(ClientWndTest, WithoutTheSketchpadLibraryThePenButtonsDoNothing) {
    media::InstallFakeCameras({Camera("Doc Camera", {"640*480"})});
    // The log may already hold lines of earlier tests, so counting starts at its present size.
    const std::size_t before = ReadFile(BoothLog().CurrentFile()).size();
    ClientWnd& client = Open();
    EXPECT_FALSE(client.hasSketchpad());
    const std::string log = ReadFile(BoothLog().CurrentFile()).substr(before);
    std::size_t lines = 0;
    for (std::size_t at = log.find("加载画笔失败"); at != std::string::npos;
         at = log.find("加载画笔失败", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
    // These messages come after the count, so the one log line stems from opening the window.
    for (win::MessageId id : {WM_BOOTH_PEN_DRAW, WM_BOOTH_PEN_DRAW, WM_BOOTH_PEN_ERASER,
                              WM_BOOTH_PEN_RECALL, WM_BOOTH_PEN_CLEAR, WM_BOOTH_PEN_SELECT})
        Post(id);
    EXPECT_TRUE(win::FindWindowsByTitle("NormalWnd").empty());
}

}  // namespace
}  // namespace crest::booth
