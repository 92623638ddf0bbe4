// Tapconf's Set, and the sketchpad loading it by file name from the
// program folder for each of its windows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "glog_capture.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/dl/library.h"
#include "platform/win/message_window.h"
#include "quillpad/touch_feedback.h"

namespace quillpad {
namespace {

namespace fs = std::filesystem;
namespace win = crest::win;

// A program folder of its own, holding what each test puts in it.
class TouchFeedback : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Saved before the variable is changed, as Built() and TearDown both need the build's
        // folder.
        built_ = std::getenv("CRESTHALL_PROGRAM_DIR");
        ::setenv("CRESTHALL_PROGRAM_DIR", folder_.path().c_str(), 1);
    }
    void TearDown() override {
        ::setenv("CRESTHALL_PROGRAM_DIR", built_.c_str(), 1);
        UiTest::TearDown();
    }
    void Put(const fs::path& library) {
        // The copy gets the Tapconf file name whatever the source is called, which lets the
        // library without Set take its place. The file must not be there yet, since copy_file
        // throws on an existing target.
        fs::copy_file(library, fs::path(folder_.path()) / kTapconfLibrary);
    }
    fs::path Built() const { return fs::path(built_) / kTapconfLibrary; }

    crest::harness::TempDir folder_{"quillpad-tapconf"};
    std::string built_;
};

// The holder owns the window, so resetting it destroys the window and leaves the returned handle
// dead.
win::Hwnd MakeWindow(std::unique_ptr<win::MessageWindow>& holder) {
    holder =
        std::make_unique<win::MessageWindow>(win::WindowSpec::Of("SketchHost", "sketch host"),
                                             [](win::Message& m) { return win::DefWindowProc(m); });
    return holder->hwnd();
}

TEST_F(TouchFeedback, SetAnswersTrueForALiveWindowOnly) {
    Put(Built());
    auto library = crest::dl::Library::Load(folder_.File(kTapconfLibrary));
    ASSERT_TRUE(library);
    auto* set = library->FindAs<int(std::uintptr_t)>("Set");
    ASSERT_NE(set, nullptr);
    std::unique_ptr<win::MessageWindow> window;
    const win::Hwnd hwnd = MakeWindow(window);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(set(hwnd), 1);
    EXPECT_EQ(set(hwnd), 1) << "twice changes nothing more";
    // The handle's number is kept while its window goes, so the next call passes a handle that was
    // valid before.
    window.reset();
    EXPECT_EQ(set(hwnd), 0) << "a dead handle";
    EXPECT_EQ(set(0), 0);
}

TEST_F(TouchFeedback, TheSketchpadCallsItWhenThereAndSkipsItSilentlyWhenNot) {
    std::unique_ptr<win::MessageWindow> window;
    const win::Hwnd hwnd = MakeWindow(window);
    {
        test::GlogCapture log;
        // The folder starts empty, so the three calls meet no file, then a file without Set, then
        // the real library. The first two must return false and log nothing.
        EXPECT_FALSE(ApplyTouchFeedbackOff(hwnd)) << "no library";
        Put(QUILLPAD_NO_SET_LIBRARY);
        EXPECT_FALSE(ApplyTouchFeedbackOff(hwnd)) << "no Set export";
        EXPECT_TRUE(log.Lines().empty());
    }
    // Makes room for the real library under the same name.
    fs::remove(folder_.File(kTapconfLibrary));
    Put(Built());
    EXPECT_TRUE(ApplyTouchFeedbackOff(hwnd));
}

}  // namespace
}  // namespace quillpad
