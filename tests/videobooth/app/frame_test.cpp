// The frame in the test process: it hides itself at its first layout, the
// client window covers the screen with the tool bar and the expand button
// where they belong, and a WM_CLOSE to the frame ends its loop and takes
// every booth window with it.

#include <gtest/gtest.h>

#include "dorided/booth_messages.h"
#include "dorided/dorided_frame.h"
#include "fake_camera_env.h"
#include "harness/ui_test.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "recording_sink.h"

namespace crest::booth {
namespace {

class FrameTest : public harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        media::InstallFakeCameras({testing::Camera("Doc Camera", {"640*480"})});
        VideoWnd::SetFrameSinkFactory(sinks_.Factory());
    }
    void TearDown() override {
        VideoWnd::SetFrameSinkFactory({});
        media::RemoveFakeCameras();
        UiTest::TearDown();
    }
    testing::RecordingSinks sinks_;
};

TEST_F(FrameTest, TheClientCoversTheScreenAndAPostedCloseEndsTheLoop) {
    ui::Owned<DoridedFrame> frame;
    ASSERT_NE(frame.CreateAndPlace(), 0u);
    const win::Size s = win::ScreenSize();
    std::optional<win::WindowInfo> framed, client, bar, expand;
    harness::WhenShown<ClientWnd>(kClientTitle, [&](ClientWnd&) {
        framed = win::GetWindowInfo(FindBoothWindow(kFrameTitle));
        client = win::GetWindowInfo(FindBoothWindow(kClientTitle));
        bar = win::GetWindowInfo(FindBoothWindow(kToolbarTitle));
        expand = win::GetWindowInfo(FindBoothWindow(kExpandTitle));
        // From another program this is how the booth is closed.
        win::PostMessage(FindBoothWindow(kFrameTitle), win::kWmClose);
    });
    frame.ShowModal();

    ASSERT_TRUE(framed && client && bar && expand);
    EXPECT_FALSE(framed->visible);
    EXPECT_EQ(framed->rect, (win::Rect{0, 0, s.width, s.height - 40}));
    EXPECT_TRUE(client->visible);
    EXPECT_EQ(client->rect, (win::Rect{0, 0, s.width, s.height}));
    EXPECT_EQ(client->owner, framed->hwnd);
    EXPECT_EQ(bar->rect, (win::Rect{0, s.height - 120, s.width, 120}));
    EXPECT_TRUE(bar->topmost);
    EXPECT_EQ(expand->rect, (win::Rect{s.width - 24, (s.height - 112) / 2, 24, 62}));
    for (const char* title : {kFrameTitle, kClientTitle, kToolbarTitle, kExpandTitle})
        EXPECT_EQ(FindBoothWindow(title), 0u) << title;
}

}  // namespace
}  // namespace crest::booth
