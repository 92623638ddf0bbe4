// Offscreen, and for windows no widget backs, there is no native window.

#include <gtest/gtest.h>

#include <future>

#include "platform/ui/test_driver.h"
#include "platform/win/native_window.h"
#include "platform/win/window.h"
#include "ui_app.h"

namespace crest::ui {
namespace {

// Asks for the native window id of a shown skinned window, a window with no widget and two handles
// that belong to no window, and expects 0 for each under Qt's offscreen platform.
class BareWindow : public win::WindowProc {
  public:
    win::Lresult Handle(win::Message& m) override { return win::DefWindowProc(m); }
};

TEST(NativeWindowOffscreenTest, NoWindowOffscreenWithoutWidgetOrForNoHandle) {
    test::EnsureApp();
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    test::RecordingWindow skinned;
    const win::Hwnd shown = skinned.Create(0, "skinned", {win::Rect{0, 0, 0, 0}, true});
    ASSERT_NE(shown, 0u);
    testing::ProcessEvents();
    BareWindow proc;
    const win::Hwnd bare = win::CreateWindow(win::WindowSpec::Of("BareWnd", "bare"), &proc);
    ASSERT_NE(bare, 0u);
    for (win::Hwnd hwnd : {shown, bare, win::Hwnd{0}, win::Hwnd{0x7fff0001}}) {
        EXPECT_EQ(win::NativeWindowId(hwnd), 0u) << hwnd;
        // The async policy forces another thread, so the answer is checked there as well.
        EXPECT_EQ(
            std::async(std::launch::async, [hwnd] { return win::NativeWindowId(hwnd); }).get(), 0u)
            << hwnd;
    }
    // The window was given a pointer to proc, so it must end before proc does.
    win::DestroyWindow(bare);
}

}  // namespace
}  // namespace crest::ui
