// The presentation viewer on the real engine: LibreOffice makes a deck of
// three slides, each its own colour, and the show window's picture tells
// which slide is shown. Opening embeds the show, the viewer steps, comes
// back to the slide it was left at, its slide list jumps, a deck whose
// container is damaged opens with repair, a damaged deck gets the second
// attempt and the prompt, and closing leaves no conversion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "harness/harness.h"
#include "harness/ui_test.h"
#include "lecture/ppt_wnd.h"
#include "lecture_testing.h"
#include "platform/office/office_run.h"
#include "platform/office/presentation_engine.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "test_decks.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using crest::harness::WaitUntilUi;

// The deck is made once for the suite and shared through the statics. The lecture logic, parent
// window and viewer are built anew for each test, so no slide position carries over between tests.
class PPTWndTest : public crest::harness::UiTest {
  protected:
    // Without the engine this returns with dir_ still null and deck_ empty, and SetUp then skips
    // each test. A deck that cannot be made leaves its reason in error_, which SetUp reports.
    static void SetUpTestSuite() {
        if (!crest::office::PresentationEngine::Available()) return;
        dir_ = new crest::harness::TempDir("ppt-wnd");
        colours_ = officetest::SlideColours(3);
        deck_ = officetest::MakeDeck(dir_->path(), "三页", colours_, "pptx", &error_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        UiTest::SetUp();
        // TearDown still runs after a skip, so its resets must cope with pointers that were not
        // yet filled.
        if (!crest::office::PresentationEngine::Available())
            GTEST_SKIP() << "LibreOffice Impress is missing";
        ASSERT_FALSE(deck_.empty()) << error_;
        g_nScreenWidth = 640;
        g_nScreenHeight = 360;
        console_.Console().platform.m_folders.PC = dir_->path();
        ui::WindowOptions options;
        options.rect = {0, 0, 640, 360};
        options.visible = true;
        ASSERT_NE(parent_.Create(0, "课堂讲解", options), 0u);
        // The order matters: the lecture wraps this logic together with the parent's handle, and
        // the viewer is built on that lecture.
        logic_ = std::make_unique<ClassWndLogic>(console_, rec_.services, view_);
        logic_->InitWindow();
        lecture_ = std::make_unique<testing::ParentedLecture>(*logic_, parent_.GetHWND());
        ppt_ = std::make_unique<ui::Owned<CPPTWnd>>(*lecture_, MakeEngineSlideShow());
        ASSERT_TRUE(ppt_->CreateIn(parent_.GetHWND()));
    }
    void TearDown() override {
        // The viewer goes first, while the lecture logic and the parent window it was created in
        // still exist.
        ppt_.reset();
        logic_.reset();
        parent_.Destroy();
        UiTest::TearDown();
    }
    // Both the logic's number and the picture must agree, so a counter that runs ahead of the
    // screen does not pass. Slides count from 1 and colours from 0: slide 2 is checked against
    // colours_[1].
    bool Shows(int slide) {
        return WaitUntilUi([&] {
            return ppt_->Logic().CurrentSlide() == slide &&
                   officetest::ShowsColour(ppt_->Show().ShownPicture(), colours_[slide - 1]);
        });
    }
    // Opens and waits until the show is embedded and back at its slide.
    bool Open(const std::string& path) {
        // A true result does not yet mean that the show is on screen, as embedding follows later
        // through events. A failed open returns at once instead of waiting for the time limit.
        if (!ppt_->Logic().OpenPresentation(path)) return false;
        return WaitUntilUi([&] { return ppt_->IsEmbedded() && ppt_->IsVisible(); });
    }

    static crest::harness::TempDir* dir_;
    static std::vector<QColor> colours_;
    static std::string deck_;
    static std::string error_;
    // The log comes before the members constructed from it, since members are initialised in the
    // order they are declared.
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    testing::FakeClassWndView view_{log_};
    testing::LectureParent parent_;
    std::unique_ptr<ClassWndLogic> logic_;
    std::unique_ptr<testing::ParentedLecture> lecture_;
    std::unique_ptr<ui::Owned<CPPTWnd>> ppt_;
};

crest::harness::TempDir* PPTWndTest::dir_ = nullptr;
std::vector<QColor> PPTWndTest::colours_;
std::string PPTWndTest::deck_;
std::string PPTWndTest::error_;

TEST_F(PPTWndTest, ADeckShowsStepsAndComesBackToItsSlide) {
    ASSERT_TRUE(Open(deck_));
    EXPECT_TRUE(log_->Has("waiting.Close"));
    EXPECT_EQ(ppt_->Logic().SlideCount(), 3);
    ASSERT_TRUE(Shows(1));
    const win::Rect shown = win::GetWindowInfo(ppt_->Show().ShowWindow())->rect;
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 360);
    // The picture is written only when the variable names a folder, and the test's result does not
    // depend on the save.
    if (const char* out = std::getenv("LECTURE_GRABS"))
        ppt_->Show().ShownPicture().save(QString::fromStdString(std::string(out) + "/ppt.png"));

    ppt_->NextSlide();
    ASSERT_TRUE(Shows(2));
    EXPECT_TRUE(
        WaitUntilUi([&] { return log_->Has("strip.SetPageLabel(" + PageLabelText(2, 3) + ")"); }));
    // Hiding must keep the slide number, because the same deck opened again below has to come up
    // at slide 2 and not at 1.
    ppt_->Hide();  // another material takes the screen at slide 2
    EXPECT_FALSE(ppt_->IsVisible());

    ASSERT_TRUE(Open(deck_));
    ASSERT_TRUE(Shows(2));

    const SlideListWindow list = ppt_->MakeSlideList(parent_.GetHWND());
    ASSERT_NE(list.window, 0u);
    EXPECT_EQ(list.height, 153);
    auto* window = ui::FromHandle<CPPTListWnd>(list.window);
    ASSERT_NE(window, nullptr);
    win::MoveWindow(list.window, {0, 0, 148, list.height});
    window->ShowWindow(true);
    if (const char* out = std::getenv("LECTURE_GRABS")) {
        EXPECT_TRUE(ui::testing::SaveGrab(*window, std::string(out) + "/ppt_list.png"));
    }
    // Button names count from 1 like the slides, so this jumps from slide 2 to slide 3.
    ASSERT_TRUE(ui::testing::Click(*window, "PageBtn_3"));
    ASSERT_TRUE(Shows(3));

    ppt_->Close();
    EXPECT_EQ(crest::office::RunningConversions(), 0);
    EXPECT_FALSE(ppt_->Logic().IsRunning());
}

TEST_F(PPTWndTest, ADeckWithADamagedContainerOpensOnTheSecondAttemptWithRepair) {
    std::ifstream in(deck_, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = dir_->File("断了的.pptx");
    // A pptx is a zip, whose directory stands at the end, so losing the last 200 bytes damages the
    // directory and leaves the slide data before it. The temporary stream closes at the end of the
    // statement, so the file is complete before it is opened.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 200);
    ASSERT_TRUE(Open(cut));
    EXPECT_FALSE(log_->Has("prompt(1, PPT文件打开失败！)"));
    EXPECT_EQ(ppt_->Logic().SlideCount(), 3);
    ASSERT_TRUE(Shows(1));
    // The close reports what the engine did: the deck closed, nothing left going.
    EXPECT_TRUE(ppt_->Logic().ClosePresentation());
    EXPECT_EQ(crest::office::RunningConversions(), 0);
}

TEST_F(PPTWndTest, ADamagedDeckGetsTheSecondAttemptThenThePrompt) {
    const std::string bad = dir_->File("坏的.pptx");
    // The text starts with a zip entry's signature but holds no entry, so unlike the shortened
    // deck it has nothing to repair.
    std::ofstream(bad, std::ios::binary) << "PK\x03\x04 not a deck";
    EXPECT_FALSE(ppt_->Logic().OpenPresentation(bad));
    EXPECT_TRUE(log_->Has("prompt(1, PPT文件打开失败！)"));
    EXPECT_FALSE(ppt_->IsEmbedded());
}

}  // namespace
}  // namespace lectern
