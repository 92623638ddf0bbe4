// The image viewer's windows offscreen, driven by control names: the
// control bar and the side buttons where they belong, stepping with
// "NextBtn", the zoom buttons, the thumbnail list and a choice from it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "harness/harness.h"
#include "harness/ui_test.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/image_wnd.h"
#include "lecture_testing.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using crest::harness::WaitUntilUi;
using testing::LectureParent;
using testing::ParentedLecture;
using testing::RectText;

// Holds a real parent window and a lesson of three 1600 x 900 pictures, a.png to c.png, so that
// b.png has a neighbour on both sides and a.png and c.png are the ends.
class ImageWndTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The globals must agree with the parent window's 1280 x 720 below, because the positions
        // and the fit expected in the tests are worked out from that size.
        g_nScreenWidth = 1280;
        g_nScreenHeight = 720;
        console_.Console().platform.m_folders.PC = dir_.path();
        console_.Console().login.m_strColourScheme = "2";
        ui::WindowOptions options;
        options.rect = {0, 0, 1280, 720};
        options.visible = true;
        ASSERT_NE(parent_.Create(0, "课堂讲解", options), 0u);
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
        logic_->InitWindow();
        lecture_ = std::make_unique<ParentedLecture>(*logic_, parent_.GetHWND());
        int i = 0;
        for (QColor c : {QColor(200, 60, 60), QColor(60, 160, 60), QColor(60, 60, 200)}) {
            // The counter moves on with each colour, which gives a.png, b.png and c.png in lesson
            // order.
            const std::string name = std::string(1, static_cast<char>('a' + i++)) + ".png";
            QImage image(1600, 900, QImage::Format_RGB32);
            image.fill(c);
            ASSERT_TRUE(image.save(QString::fromStdString(dir_.File(name))));
            std::lock_guard lock(console_.Classroom().materials_mutex);
            console_.Classroom().m_vecMaterials.push_back({name, "0", name, dir_.File(name), ""});
        }
    }
    void TearDown() override {
        // The viewer goes first: it was created in the parent window and works on the lecture
        // logic through lecture_. The parent window is destroyed only when nothing stands in it.
        viewer_.reset();
        logic_.reset();
        parent_.Destroy();
        UiTest::TearDown();
    }
    // Pending events are run before returning, so the pop-up windows that belong to the viewer can
    // be checked at once. The reference is valid until the next Open or TearDown.
    CImageWnd& Open(const std::string& name) {
        viewer_ = std::make_unique<ui::Owned<CImageWnd>>(*lecture_, dir_.File(name));
        EXPECT_TRUE(viewer_->CreateIn(parent_.GetHWND()));
        ui::testing::ProcessEvents();
        return *viewer_;
    }
    // Pictures are kept only when LECTURE_GRABS names a folder; an ordinary run skips this and
    // writes nothing.
    void Grab(ui::SkinnedWindow& w, const std::string& name) {
        if (const char* out = std::getenv("LECTURE_GRABS")) {
            EXPECT_TRUE(ui::testing::SaveGrab(w, std::string(out) + "/" + name + ".png"));
        }
    }

    crest::harness::TempDir dir_{"image-wnd"};
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    testing::FakeClassWndView view_{log_};
    LectureParent parent_;
    std::unique_ptr<ClassWndLogic> logic_;
    std::unique_ptr<ParentedLecture> lecture_;
    std::unique_ptr<ui::Owned<CImageWnd>> viewer_;
};

TEST_F(ImageWndTest, ThePicturesPopUpsStepAndZoom) {
    CImageWnd& w = Open("b.png");
    CImageCtrlWnd* bar = w.ControlBar();
    ASSERT_NE(bar, nullptr);
    // The bar is centred across the screen, (1280 - 320) / 2 = 480. The next button below is
    // centred in height, (720 - 76) / 2 = 322.
    EXPECT_EQ(RectText(bar->GetRect()), "480,522 320x48");
    EXPECT_TRUE(bar->IsVisible());
    CImageRightWnd* next = w.NextWindow();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(RectText(next->GetRect()), "989,322 76x76");
    EXPECT_TRUE(next->IsVisible());
    EXPECT_TRUE(w.PreviousWindow()->FindControl("LastBtn")->IsEnabled());
    // 1600 x 900 on 1280 x 720: fitted to 1280 x 720 at 0.8.
    EXPECT_DOUBLE_EQ(w.Logic().Zoom(), 0.8);
    Grab(w, "image_viewer");
    Grab(*bar, "image_control_bar");

    ASSERT_TRUE(ui::testing::Click(*next, "NextBtn"));
    // From b.png one step reaches the last picture, so the button turns itself off and its tooltip
    // says why.
    EXPECT_EQ(w.Logic().DisplayedPath(), dir_.File("c.png"));
    EXPECT_FALSE(next->FindControl("NextBtn")->IsEnabled());
    EXPECT_EQ(next->FindControl("NextBtn")->GetToolTip(), "已是最后一张");
    EXPECT_TRUE(log_->Has("hub.BroadcastDataShow(c.png, " + dir_.File("c.png") + ")"));

    ASSERT_TRUE(ui::testing::Click(*bar, "EnlargeBtn"));
    // One step adds 0.1 to the fit of 0.8, and 1600 * 0.9 = 1440. The comparison is approximate
    // because 0.8 + 0.1 is not exact in binary.
    EXPECT_NEAR(w.Logic().Zoom(), 0.9, 1e-9);
    EXPECT_EQ(w.Logic().DisplayWidth(), 1440);
    ASSERT_TRUE(ui::testing::Click(*bar, "ReduceBtn"));
    // The first press returns to 0.8 and the second would give 0.7, but the fit is the lower
    // bound, so 0.8 remains.
    ASSERT_TRUE(ui::testing::Click(*bar, "ReduceBtn"));
    EXPECT_NEAR(w.Logic().Zoom(), 0.8, 1e-9);
}

TEST_F(ImageWndTest, TheThumbnailListOpensAndAChoiceShowsThePicture) {
    CImageWnd& w = Open("a.png");
    ASSERT_TRUE(ui::testing::Click(*w.ControlBar(), "ListBtn"));
    // The list is a window of its own and not a child control, so it is found by its title and
    // turned back into its class from the handle.
    auto* list = ui::FromHandle<CImageListWnd>(win::FindProcessWindowByTitle("ImageListWnd"));
    ASSERT_NE(list, nullptr);
    // Three pictures at 180 each plus 18 give 558, the rule ImageListWidth follows.
    EXPECT_EQ(list->GetRect().width, 3 * 180 + 18);
    EXPECT_EQ(list->GetRect().height, 158);
    EXPECT_TRUE(list->HasCapture());
    // The buttons are numbered from 1, so ImgBtn_3 is c.png. The labels end at 2 for three
    // pictures, and a label 3 would mean one too many was made.
    ASSERT_NE(list->FindControl("ImgBtn_3"), nullptr);
    EXPECT_NE(list->FindControl("ImgLab2"), nullptr);
    EXPECT_EQ(list->FindControl("ImgLab3"), nullptr);
    Grab(*list, "image_list");

    ASSERT_TRUE(ui::testing::Click(*list, "ImgBtn_3"));
    EXPECT_EQ(w.Logic().DisplayedPath(), dir_.File("c.png"));
    // The list may close a little after the click has returned, so its disappearance is waited for
    // instead of checked once.
    EXPECT_TRUE(WaitUntilUi([] { return win::FindProcessWindowByTitle("ImageListWnd") == 0; }));
}

}  // namespace
}  // namespace lectern
