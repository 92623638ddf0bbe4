// libquillpad.so as the video booth uses it: loaded by file name from the
// "Develop" folder of a program folder, its thirteen exports bound by name,
// its windows driven by title and control name.

#include <gtest/gtest.h>

#include <QColor>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "glog_capture.h"
#include "harness/child_process.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "harness/wait_until.h"
#include "platform/dl/library.h"
#include "platform/gfx/image_codec.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

// The fontconfig caches Qt keeps for the process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;
using ui::ControlEvent;

using Open = void(std::uintptr_t);
using Action = void();

// The exports, bound by name as the booth binds them.
struct Exports {
    // Each slot starts null and is filled by Library(), so a null slot means that the load failed
    // or the export was not found.
    Open* CreateSketchpad = nullptr;
    Open* VurevurivoPen = nullptr;
    Action* CloseSketchpad = nullptr;
    Action* Select = nullptr;
    Action* Draw = nullptr;
    void (*SetPen)(int, int, int, int) = nullptr;
    Action* Eraser = nullptr;
    Action* ClearUp = nullptr;
    Action* Recall = nullptr;
    Action* Recover = nullptr;
    Action* ScreenShot = nullptr;
    void (*FluorescentPen)(bool) = nullptr;
    void (*SetShape)(const char*) = nullptr;
};

// The build's program folder.
const fs::path& Built() {
    // Read on the first call and kept, so the path still names the build's folder after Library()
    // points CRESTHALL_PROGRAM_DIR at its own. The variable must be set by then.
    static const fs::path built = std::getenv("CRESTHALL_PROGRAM_DIR");
    return built;
}

// A program folder of its own with the library in its "Develop" folder
// and Tapconf beside; loaded once, as the booth loads it at start.
const Exports& Library() {
    // Statics are destroyed in reverse order, so the library is released before the folder it was
    // loaded from.
    static crest::harness::TempDir folder("quillpad-booth");
    static std::unique_ptr<crest::dl::Library> library;
    static Exports e;
    // Later calls return the table bound the first time, so all tests in the process share one
    // loaded library.
    if (library) return e;
    // Has to come before the setenv below; a first call to Built() after it would name the
    // temporary folder.
    const fs::path& built = Built();
    const fs::path root = folder.path();
    fs::create_directories(root / "Develop");
    fs::copy_file(built / "Develop" / "libquillpad.so", root / "Develop" / "libquillpad.so");
    fs::copy_file(built / "libtapconf.so", root / "libtapconf.so");
    ::setenv("CRESTHALL_PROGRAM_DIR", root.c_str(), 1);
    std::string why;
    // Loaded after the variable is changed, so code in the library that reads it finds the folder
    // with libtapconf.so in it.
    library = crest::dl::Library::Load((root / "Develop" / "libquillpad.so").string(), &why);
    if (!library) {
        ADD_FAILURE() << why;
        return e;
    }
    // The function type comes from the slot itself: SetPen's pointer type becomes void(int, int,
    // int, int) for FindAs, so no signature is written twice. A missing name adds a failure and
    // binding goes on, so one run reports every missing export.
    auto bind = [&](auto& slot, const char* name) {
        slot =
            library->FindAs<std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>>(name);
        if (slot == nullptr) ADD_FAILURE() << "no export " << name;
    };
    bind(e.CreateSketchpad, "CreateSketchpad");
    bind(e.VurevurivoPen, "VurevurivoPen");
    bind(e.CloseSketchpad, "CloseSketchpad");
    bind(e.Select, "Select");
    bind(e.Draw, "Draw");
    bind(e.SetPen, "SetPen");
    bind(e.Eraser, "Eraser");
    bind(e.ClearUp, "ClearUp");
    bind(e.Recall, "Recall");
    bind(e.Recover, "Recover");
    bind(e.ScreenShot, "ScreenShot");
    bind(e.FluorescentPen, "FluorescentPen");
    bind(e.SetShape, "SetShape");
    return e;
}

// The booth's own window, beneath the sketchpad.
class BoothWnd : public ui::SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "BoothStandIn"; }
    std::string GetSkinFile() override { return "sample/rename.xml"; }
    // The skins come from the build's folder, because the library's own program folder holds just
    // the two copied libraries.
    std::string GetSkinFolder() override { return (Built() / "skin").string(); }
};

// Gives each test the shared exports and a booth window to open the sketchpad over. A test calls
// an export, runs the event queue with Run() so that posted work is done, then finds the windows
// by title and checks their pixels, rectangles or visibility.
class SketchpadLibrary : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Called for its side effect: it fixes the build's path before Library() changes the
        // variable.
        Built();
        x_ = &Library();
        // SetShape is bound last, so it is also null when the library did not load, and the test
        // stops here.
        ASSERT_NE(x_->SetShape, nullptr);
        ui::WindowOptions o;
        // Covers the screen point (100, 100), which the tests click to learn whether the booth or
        // the drawing window takes the input.
        o.rect = {0, 0, 400, 300};
        o.visible = true;
        ASSERT_NE(booth_.Create(0, "Dorided", o), 0u);
    }
    void TearDown() override {
        // The close is posted, so the events run before the booth window that the sketchpad was
        // opened over is destroyed.
        x_->CloseSketchpad();
        drive::ProcessEvents();
        booth_.Destroy();
        UiTest::TearDown();
    }
    void Run() { drive::ProcessEvents(); }
    ui::SkinnedWindow* Shown(const char* title) { return FindShown(title); }
    // Valid only while the sketchpad is open, since the result is a reference to the shown window.
    ui::SkinnedWindow& Drawing() {
        ui::SkinnedWindow* w = Shown("NormalWnd");
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Needs the pen bar on screen; the tests that use it open the sketchpad with VurevurivoPen.
    ui::SkinnedWindow& Bar() { return *Shown("NormalEpenWnd"); }
    // A horizontal stroke on the drawing window at height y.
    void Stroke(int y) {
        Run();  // what the exports posted comes first
        ui::SkinnedWindow& d = Drawing();
        // Runs from x 500 to 600 through 550, the column that Thickness and most of the Ink checks
        // read.
        d.InputMouse(ControlEvent::kMouseDown, {500, y});
        d.InputMouse(ControlEvent::kMouseMove, {550, y});
        d.InputMouse(ControlEvent::kMouseMove, {600, y});
        d.InputMouse(ControlEvent::kMouseUp, {600, y});
        Run();
    }
    QColor Ink(QPoint p) {
        // Mouse input goes to the drawing window but the ink is on the separate canvas window, so
        // pixels are read from there.
        ui::SkinnedWindow* canvas = Shown("NormalPaintWnd");
        return canvas ? drive::Grab(*canvas).pixelColor(p) : QColor();
    }
    bool Inked(QPoint p) { return Ink(p).alpha() != 0; }
    // The thickness of the stroke at x 550 around y, in pixels: its
    // antialiased edge rows count for their coverage.
    int Thickness(int y) {
        // Adds up the alpha of 41 rows in one column: seven full rows and two half-covered edge
        // rows make 8. This holds for opaque ink only, and another stroke within 20 pixels of y
        // would be counted too.
        double rows = 0;
        for (int j = y - 20; j <= y + 20; ++j) rows += Ink({550, j}).alphaF();
        return static_cast<int>(std::lround(rows));
    }
    bool Click(const char* title, const char* control) {
        ui::SkinnedWindow* w = Shown(title);
        // A window that is not shown gives false instead of a click. The queue runs either way, so
        // what the click posted is done on return.
        const bool ok = w != nullptr && drive::Click(*w, control);
        Run();
        return ok;
    }

    // Points at the static table in Library(), so the fixture does not own it.
    const Exports* x_ = nullptr;
    ui::Owned<BoothWnd> booth_;
};

TEST_F(SketchpadLibrary, PostingExportsDoNothingWithoutASketchpad) {
    // Everything except the two opening exports, with SetShape also given a null name. The same
    // calls are made before a sketchpad exists and after one has closed.
    auto postAll = [&] {
        x_->Select();
        x_->Draw();
        x_->SetPen(8, 255, 0, 0);
        x_->Eraser();
        x_->ClearUp();
        x_->Recall();
        x_->Recover();
        x_->ScreenShot();
        x_->FluorescentPen(true);
        x_->SetShape("Rectangle");
        x_->SetShape(nullptr);
        x_->CloseSketchpad();
        Run();
    };
    postAll();  // before any opening export
    EXPECT_EQ(win::FindWindowByTitle("NormalWnd"), 0u);
    x_->CreateSketchpad(booth_.GetHWND());
    Run();
    ASSERT_NE(Shown("NormalWnd"), nullptr);
    x_->CloseSketchpad();
    Run();
    EXPECT_EQ(win::FindWindowByTitle("NormalWnd"), 0u);
    postAll();  // after it closed: nothing made, nothing left (the leak check sees it)
    EXPECT_EQ(win::FindWindowByTitle("NormalWnd"), 0u);
    // A relative path, so this looks in the working directory: ScreenShot ran twice with no
    // sketchpad open and must not have written a picture.
    EXPECT_FALSE(fs::exists("Deskpanel.bmp"));
}

TEST_F(SketchpadLibrary, SetPenTakesColourAndWidthAndKeepsTheAlpha) {
    x_->CreateSketchpad(booth_.GetHWND());
    Run();
    // The arguments are width, red, green and blue: the stroke comes out opaque red and 8 pixels
    // thick.
    x_->SetPen(8, 255, 0, 0);
    Stroke(200);
    EXPECT_EQ(Ink({550, 200}), QColor(255, 0, 0, 255));
    EXPECT_EQ(Thickness(200), 8);

    x_->FluorescentPen(true);
    // The highlighter is turned on first, which brings the alpha to 100. The same SetPen call as
    // before then changes colour and width only, so the ink is red at alpha 100, not 255.
    x_->SetPen(8, 255, 0, 0);
    Stroke(400);
    EXPECT_EQ(Ink({550, 400}).alpha(), 100);
    EXPECT_EQ(Ink({550, 400}).red(), 255);

    // Starts from eraser mode, where a stroke would leave no ink. Turning the highlighter on and
    // off must end in pen mode with full alpha, and with the red set earlier still in place.
    x_->Eraser();
    x_->FluorescentPen(true);
    x_->FluorescentPen(false);
    Stroke(600);
    EXPECT_EQ(Ink({550, 600}), QColor(255, 0, 0, 255)) << "an opaque pen, in pen mode";
}

TEST_F(SketchpadLibrary, ShapesReachTheDrawingWindowAsTheyWereGiven) {
    x_->CreateSketchpad(booth_.GetHWND());
    Run();
    x_->SetShape("Circle");
    Stroke(200);
    EXPECT_FALSE(Inked({550, 200})) << "a shape of another name leaves no ink";
    x_->SetShape("Rectangle");
    Run();
    // Drags a box from (500, 400) to (600, 500). The point (550, 400) is on its top edge and (550,
    // 450) is its middle, so ink at the first and none at the second means an outline without
    // filling.
    Drawing().InputMouse(ControlEvent::kMouseDown, {500, 400});
    Drawing().InputMouse(ControlEvent::kMouseMove, {600, 500});
    Drawing().InputMouse(ControlEvent::kMouseUp, {600, 500});
    Run();
    EXPECT_TRUE(Inked({550, 400}));
    EXPECT_FALSE(Inked({550, 450}));
}

TEST_F(SketchpadLibrary, SelectLetsClicksThroughAndDrawCatchesThemAgain) {
    x_->CreateSketchpad(booth_.GetHWND());
    Run();
    // ClickScreen gives the window that took the click. Both windows cover this point, so the
    // answer tells whether the drawing window catches input or lets it through.
    EXPECT_EQ(drive::ClickScreen({100, 100}), &Drawing());
    x_->Select();
    Run();
    EXPECT_EQ(drive::ClickScreen({100, 100}), &booth_);
    EXPECT_NE(Shown("NormalWnd"), nullptr) << "it stays visible";
    x_->Draw();
    Run();
    EXPECT_EQ(drive::ClickScreen({100, 100}), &Drawing());
}

TEST_F(SketchpadLibrary, CloseSketchpadClosesThePenBarAndCanvasWithIt) {
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    // Handles are collected while the windows are open, because a closed window can no longer be
    // found by title and a pointer to it could dangle.
    std::vector<win::Hwnd> windows;
    for (const char* title : {"NormalWnd", "NormalPaintWnd", "NormalEpenWnd"}) {
        ASSERT_NE(Shown(title), nullptr) << title;
        windows.push_back(Shown(title)->GetHWND());
    }
    x_->CloseSketchpad();
    Run();
    for (win::Hwnd h : windows) EXPECT_FALSE(win::IsWindow(h));
    EXPECT_TRUE(win::IsWindow(booth_.GetHWND()));
}

TEST_F(SketchpadLibrary, ThePenButtonSwitchesToThePenThenShowsAndHidesThePenSetting) {
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    EXPECT_EQ(drive::ClickScreen({100, 100}), &booth_) << "input passes at first";
    auto* select = Bar().Find<ui::Option>("select");
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->IsSelected());

    // The sketchpad opens in select mode, so the clicks on this button act in turn: switch to the
    // pen, show the setting, hide it, show it again.
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    EXPECT_EQ(drive::ClickScreen({100, 100}), &Drawing());
    EXPECT_EQ(win::FindWindowByTitle("NormalPenSetWnd"), 0u) << "the first click only switches";

    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    ui::SkinnedWindow* setting = Shown("NormalPenSetWnd");
    ASSERT_NE(setting, nullptr);
    const win::Rect bar = Bar().GetRect();
    // The pen button starts 73 pixels into the bar and the setting starts 120 left of that, at
    // bar.x - 47. It is 164 high and begins 170 above the bar, which leaves a gap of 6.
    EXPECT_EQ(setting->GetRect(), (win::Rect{bar.x + 73 - 120, bar.y - 170, 328, 164}));
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    // The setting is hidden and not destroyed, so the same pointer serves for the checks that
    // follow.
    EXPECT_FALSE(setting->IsVisible());
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    EXPECT_TRUE(setting->IsVisible());
    // A press on the drawing window hides it.
    Drawing().InputMouse(ControlEvent::kMouseDown, {700, 100});
    Drawing().InputMouse(ControlEvent::kMouseUp, {700, 100});
    Run();
    EXPECT_FALSE(setting->IsVisible());
}

TEST_F(SketchpadLibrary, PenSettingOptionsSendTheWholePen) {
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    // The first click switches to the pen and the second shows the setting.
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    // This option changes the width to 15. The colour must be sent along unchanged, or the stroke
    // would not come out in (242, 24, 24).
    ASSERT_TRUE(Click("NormalPenSetWnd", "option_3"));
    Stroke(200);
    EXPECT_EQ(Ink({550, 200}), QColor(242, 24, 24)) << "the new width with the current colour";
    EXPECT_EQ(Thickness(200), 15);
    // The click on the pen button toggles the setting, so it must be hidden here for the single
    // click below to show it.
    ASSERT_EQ(Shown("NormalPenSetWnd"), nullptr) << "the press on the drawing window hid it";
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    ASSERT_TRUE(Click("NormalPenSetWnd", "option_6"));
    Stroke(400);
    EXPECT_EQ(Ink({550, 400}), QColor(11, 106, 230)) << "the new colour with the current width";
    EXPECT_EQ(Thickness(400), 15);
}

TEST_F(SketchpadLibrary, TheClearKnobSpringsBackShortOf140PixelsAndClearsAt140) {
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    // Leaves select mode, so that the stroke puts down ink for the knob to clear.
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    Stroke(200);
    ASSERT_TRUE(Inked({550, 200}));
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    EXPECT_EQ(win::FindWindowByTitle("NormalClearWnd"), 0u);
    // As with the pen, the first click only switches to the eraser and the second one opens the
    // slider.
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    ui::SkinnedWindow* slider = Shown("NormalClearWnd");
    ASSERT_NE(slider, nullptr);
    const win::Rect bar = Bar().GetRect();
    // The eraser button starts 146 pixels into the bar, so the slider's left is bar.x + 78. It is
    // 65 high and begins 71 above the bar, again a gap of 6.
    EXPECT_EQ(slider->GetRect(), (win::Rect{bar.x + 146 - 68, bar.y - 71, 210, 65}));

    ui::Control* knob = slider->FindControl("clear");
    ASSERT_NE(knob, nullptr);
    // Drags by dx from the knob's centre, taken once before the press because the knob moves with
    // the pointer. The position is checked halfway, as the release may close the slider: dx 139
    // gives 139 / 2 = 69 and a left edge of 87, dx 140 gives 70 and 88.
    auto drag = [&](int dx) {
        const QPoint from = knob->GetPos().center();
        slider->InputMouse(ControlEvent::kMouseDown, from);
        slider->InputMouse(ControlEvent::kMouseMove, from + QPoint(dx / 2, 0));
        slider->Render();
        EXPECT_EQ(knob->GetPos(), QRect(18 + dx / 2, 16, 34, 34)) << "the knob follows";
        slider->InputMouse(ControlEvent::kMouseMove, from + QPoint(dx, 0));
        slider->InputMouse(ControlEvent::kMouseUp, from + QPoint(dx, 0));
        Run();
    };
    drag(139);
    // The second drag uses the same slider and knob pointers, so the window must still be the same
    // one.
    ASSERT_EQ(Shown("NormalClearWnd"), slider);
    slider->Render();
    EXPECT_EQ(knob->GetPos().left(), 18) << "springs back";
    EXPECT_TRUE(Inked({550, 200}));
    drag(140);
    EXPECT_EQ(win::FindWindowByTitle("NormalClearWnd"), 0u);
    EXPECT_FALSE(Inked({550, 200}));
    EXPECT_EQ(drive::ClickScreen({100, 100}), &booth_) << "after a clear input passes";
}

TEST_F(SketchpadLibrary, PressesOnTheBarCloseTheClearSliderExceptOverTheEraser) {
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    // Switches to the eraser, so that each later click on the button opens the slider.
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    // The values sit on the edges that matter: 145 and 146, 219 and 220, and the two ends of the
    // 370-pixel bar.
    for (int x : {0, 72, 145, 146, 180, 219, 220, 300, 369}) {
        SCOPED_TRACE(x);
        // Clicks only when the last press closed the slider, because a click while it is open
        // would close it.
        if (win::FindWindowByTitle("NormalClearWnd") == 0) {
            ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
        }
        ASSERT_NE(Shown("NormalClearWnd"), nullptr);
        // y 1: above the buttons, so the press reaches no option.
        Bar().InputMouse(ControlEvent::kMouseDown, {x, 1});
        Bar().InputMouse(ControlEvent::kMouseUp, {x, 1});
        Run();
        // Both ends count as over the eraser: 219 keeps the slider open although the next option
        // starts there.
        EXPECT_EQ(win::FindWindowByTitle("NormalClearWnd") != 0, x >= 146 && x <= 219);
    }
}

TEST_F(SketchpadLibrary, TheEraserButtonSaysSoInTheLogAndItsCursorFollowsThePointer) {
    // Created before the sketchpad opens, so the lines logged from then on are captured.
    quillpad::test::GlogCapture log;
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    int said = 0;
    // The comparison adds 1 for an exact match and 0 otherwise, so the line must appear once and
    // not be repeated.
    for (const std::string& line : log.Lines()) said += line == "隐藏PPT消息:T|PPTCtrl|Hide";
    EXPECT_EQ(said, 1);

    ui::SkinnedWindow& d = Drawing();
    d.InputMouse(ControlEvent::kMouseDown, {500, 300});
    ui::SkinnedWindow* cursor = Shown("EraserWnd");
    ASSERT_NE(cursor, nullptr);
    // The 50 by 50 cursor is centred on the pointer: 500 - 25 is 475 and 300 - 25 is 275.
    EXPECT_EQ(cursor->GetRect(), (win::Rect{475, 275, 50, 50}));
    // These coordinates are relative to the cursor window: 475 + 40 and 275 + 30 put the pointer
    // at (515, 305), and taking off 25 gives (490, 280).
    cursor->InputMouse(ControlEvent::kMouseMove, {40, 30});  // the pointer over the cursor
    EXPECT_EQ(cursor->GetRect(), (win::Rect{490, 280, 50, 50}));
    d.InputMouse(ControlEvent::kMouseUp, {515, 305});
    Run();
    EXPECT_FALSE(cursor->IsVisible());
}

TEST_F(SketchpadLibrary, AnotherProgramsWindowOfAPopUpsTitleIsLeftAlone) {
    crest::harness::ChildProcess helper;
    ASSERT_TRUE(helper.Start({QUILLPAD_TITLED_WINDOW, "NormalClearWnd"}, "", "",
                             {"QUILLPAD_HELPER_SECONDS=60"}));
    win::Hwnd other = 0;
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return (other = win::FindWindowByTitle("NormalClearWnd")) != 0; },
        std::chrono::seconds(10)));
    // The title search also finds windows of other processes, so this makes sure that the handle
    // is the helper's.
    ASSERT_NE(win::ProcessOfWindow(other), static_cast<int>(::getpid()));

    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    ASSERT_TRUE(Click("NormalEpenWnd", "pen"));
    // This press and the one on the bar at x 10, outside the eraser, are the kind that close
    // pop-ups. The helper's window has a pop-up's title and must survive them.
    Drawing().InputMouse(ControlEvent::kMouseDown, {700, 100});
    Drawing().InputMouse(ControlEvent::kMouseUp, {700, 100});
    Bar().InputMouse(ControlEvent::kMouseDown, {10, 1});
    Bar().InputMouse(ControlEvent::kMouseUp, {10, 1});
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    ASSERT_NE(Shown("NormalClearWnd"), nullptr) << "its own slider, made beside the other";
    // With its own slider open, another click on the button closes that one only.
    ASSERT_TRUE(Click("NormalEpenWnd", "eraser"));
    EXPECT_EQ(Shown("NormalClearWnd"), nullptr);
    // Give a stray close the time to cross to the other program.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Run();
    EXPECT_TRUE(helper.Running());
    EXPECT_TRUE(win::IsWindow(other));
}

TEST_F(SketchpadLibrary, ThePenBarPlaced370WideShowsItsFirstFiveOptionsAndTheDivider) {
    x_->VurevurivoPen(booth_.GetHWND());
    Run();
    const win::Size s = win::ScreenSize();
    // Centred across the screen with its top 120 above the bottom: a 1920 by 1080 screen gives x
    // 775 and y 960.
    EXPECT_EQ(Bar().GetRect(), (win::Rect{(s.width - 370) / 2, s.height - 120, 370, 64}));
    const std::string png = std::string(std::getenv("CRESTHALL_TEST_HOME")) + "/pen_bar.png";
    ASSERT_TRUE(drive::SaveGrab(Bar(), png));
    QImage picture;
    ASSERT_TRUE(crest::gfx::LoadImageFile(png, &picture));
    ASSERT_EQ(picture.size(), QSize(370, 64));
    EXPECT_EQ(picture.pixelColor(368, 32), QColor(0xD0, 0xD0, 0xD0)) << "the divider";
    // Each of the five shows its icon: dark pixels in its upper part.
    for (int left : {0, 73, 146, 219, 292}) {
        // Counts over 33 columns and 28 rows, 924 pixels, of which more than 10 must be dark.
        int dark = 0;
        for (int y = 8; y < 36; ++y)
            for (int x = left + 20; x < left + 53; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Alpha is tested as well, because a fully transparent pixel reads as black and
                // would pass for dark.
                dark += c.alpha() == 255 && c.lightness() < 150;
            }
        EXPECT_GT(dark, 10) << "the option at x " << left;
    }
}

}  // namespace
