// The add-file dialog during the lesson with the console's own tool windows
// offscreen: the shell's dimmer "ClassShadowWnd" covers the screen over the
// lecture window and owns the dialog while it runs, and goes afterwards.
#include <gtest/gtest.h>

#include "comm/comm_log.h"
#include "console/main_wnd_logic.h"
#include "console/recording_bindings.h"
#include "console/tool_window_factory.h"
#include "console/tool_windows.h"
#include "console_testing.h"
#include "harness/ui_test.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;

// Keeps what the dimmer looked like while the dialog ran.
class DimmerBindings final : public RecordingBindings {
  public:
    void CallAddFile(Hwnd owner, std::vector<crest::FileItem>* files,
                     const AddFileContext& context) override {
        // Taken before the base class records the call, because the dimmer stands just for the
        // duration of the dialog and could not be inspected after AddLessonFiles returns.
        shadow = win::GetWindowInfo(owner);
        RecordingBindings::CallAddFile(owner, files, context);
    }
    // Empty until CallAddFile has run, so having a value also proves that the dialog was reached.
    std::optional<win::WindowInfo> shadow;
};

class LessonMaterialsWindowTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterToolWindowFactory(MakeToolWindowFactory());
    }
    void TearDown() override {
        // The view lets go of its pointer before the logic is destroyed, and the factory is taken
        // away after that.
        view_.Attach(nullptr);
        logic_.reset();
        RegisterToolWindowFactory(nullptr);
        UiTest::TearDown();
    }

    std::shared_ptr<DimmerBindings> bindings_ = std::make_shared<DimmerBindings>();
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
};

TEST_F(LessonMaterialsWindowTest, TheDimmerCoversTheScreenWhileTheDialogRuns) {
    MainWndLogicOptions options;
    options.bindings = bindings_;
    options.comm_log = [] { return std::make_unique<crest::comm::CommLog>(nullptr); };
    options.areas = [this](MainWndLogic& logic) {
        ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_);
        // Takes the real lesson area out of a complete set and leaves the recording areas for the
        // rest.
        areas.lesson = std::move(MakeConsoleAreas(logic).lesson);
        return areas;
    };
    logic_ = std::make_unique<MainWndLogic>(view_, options);
    view_.Attach(logic_.get());
    // This test does not call ConnectPlatformServices, so it loads the class module itself before
    // asking for a dialog from it.
    ASSERT_TRUE(bindings_->LoadDeskpanel());
    win::MessageWindow lecture(win::WindowSpec::Of("Lecture", "课堂讲解"),
                               [](win::Message& m) { return win::DefWindowProc(m); });

    std::vector<crest::FileItem> added;
    bindings_->source_files = {{"a1", "0", "extra.pdf", "/pc/extra.pdf", ""}};
    logic_->AddLessonFiles(lecture.hwnd(), "shown.pptx", &added);

    ASSERT_TRUE(bindings_->shadow.has_value());
    EXPECT_EQ(bindings_->shadow->title, "ClassShadowWnd");
    EXPECT_EQ(bindings_->shadow->owner, lecture.hwnd());
    EXPECT_TRUE(bindings_->shadow->visible);
    EXPECT_TRUE(bindings_->shadow->topmost);
    // The rectangle is compared with the shell's own screen size globals, so the check holds on
    // any offscreen size.
    EXPECT_EQ(bindings_->shadow->rect, (win::Rect{0, 0, g_nScreenWidth, g_nScreenHeight}));
    EXPECT_EQ(added.size(), 1u);
    const win::Hwnd shadow = bindings_->shadow->hwnd;
    // Asks for visibility and not for existence, so a dimmer that is hidden passes as well as one
    // that is destroyed. The wait allows for it going after the call returned.
    EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return !win::IsWindowVisible(shadow); }));
}

}  // namespace
}  // namespace lectern
