// Web-page capture on Qt WebEngine against pages the platform peer serves:
// parts of at most one screen with the page's bottom last, a short page in
// one part, an address with "res" captured, a failed load and a page still
// loading, a huge page cut, a new address replacing the capture, and a
// board closed mid-capture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../../board/window/recording_parent.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/owner_state.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/tools/web_browser_dlg.h"
#include "drawing/control/tools/x_scroll_bar.h"
#include "harness/free_port.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/proc/folders.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"

namespace crest::ink {
namespace {

using namespace std::chrono_literals;
namespace drive = harness::drive;

// The engine refuses to start as root with its sandbox on; tests that run
// as root turn it off (never the product).
const bool kEngineSetUp = [] {
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
    return true;
}();

auto* const peer = static_cast<harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::PlatformPeerFixture));

// A board window as the capture sees it: it keeps the parts and counts the end.
class PartSink {
  public:
    PartSink()
        : window_(win::WindowSpec::Of("PartSink", "PartSink"), [this](win::Message& m) {
              if (m.id == UM_PAGE_PART)
                  if (auto* part = m.Data<PagePart>()) parts.push_back(std::move(part->page));
              if (m.id == UM_PAGES_DONE) ++done;
              return win::DefWindowProc(m);
          }) {}
    win::Hwnd hwnd() const { return window_.hwnd(); }
    std::vector<std::unique_ptr<PICTUREPAGE>> parts;
    int done = 0;

  private:
    win::MessageWindow window_;
};

QRgb At(const PICTUREPAGE& p, int x, int y) { return p.hBitmap.pixel(x, y) & 0xFFFFFF; }

class WebCaptureTest : public harness::UiTest {
  protected:
    void SetUp() override {
        harness::UiTest::SetUp();
        // One screen is 300 px high: the dialog is 750 x 100, a part at most 300.
        win::SetScreenSize({800, 300});
        settings.loadWait = 2000ms;
    }
    void TearDown() override {
        win::SetScreenSize({0, 0});
        harness::UiTest::TearDown();
    }
    // Captures `url` and waits for its end.
    bool Capture(const std::string& url) {
        capture = std::make_unique<CWebBrowserDlg>(sink.hwnd(), settings);
        EXPECT_EQ(capture->OnDrawDone(url), 0);
        return harness::WaitUntilUi([&] { return sink.done > 0; }, 60s);
    }
    std::vector<int> Heights() const {
        std::vector<int> h;
        for (const auto& p : sink.parts) h.push_back(p->nShowHeight);
        return h;
    }

    WebCaptureSettings settings;
    PartSink sink;
    std::unique_ptr<CWebBrowserDlg> capture;
};

TEST_F(WebCaptureTest, TwoAndAHalfScreensGiveTwoWholePartsAndTheBottomHalf) {
    ASSERT_TRUE(
        Capture(peer->Url("/pages/bands?bands=ff0000:300,00ff00:300,0000ff:100,ffff00:50")));
    ASSERT_EQ(Heights(), (std::vector<int>{300, 300, 150}));
    for (const auto& p : sink.parts) {
        // W = max(750, 600) + 40, less the right columns.
        EXPECT_EQ(p->nShowWidth, 790 - CWebBrowserDlg::kRightColumns);
        EXPECT_EQ(p->hBitmap.size(), QSize(p->nShowWidth, p->nShowHeight));
    }
    EXPECT_EQ(At(*sink.parts[0], 10, 0), 0xFF0000u);
    EXPECT_EQ(At(*sink.parts[0], 10, 299), 0xFF0000u);
    EXPECT_EQ(At(*sink.parts[1], 10, 0), 0x00FF00u);
    EXPECT_EQ(At(*sink.parts[1], 10, 299), 0x00FF00u);
    // The last part is the page's bottom: the blue band, then the yellow.
    EXPECT_EQ(At(*sink.parts[2], 10, 0), 0x0000FFu);
    EXPECT_EQ(At(*sink.parts[2], 10, 99), 0x0000FFu);
    EXPECT_EQ(At(*sink.parts[2], 10, 100), 0xFFFF00u);
    EXPECT_EQ(At(*sink.parts[2], 10, 149), 0xFFFF00u);
    EXPECT_EQ(sink.done, 1);
}

TEST_F(WebCaptureTest, ShortPagesAndAddressesWithResAreOnePart) {
    for (const char* path :
         {"/pages/bands?bands=00ff00:200", "/pages/resources/bands?bands=00ff00:200"}) {
        sink.parts.clear();
        sink.done = 0;
        ASSERT_TRUE(Capture(peer->Url(path))) << path;
        ASSERT_EQ(Heights(), std::vector<int>{200}) << path;
        EXPECT_EQ(sink.parts[0]->nShowWidth, 790 - CWebBrowserDlg::kRightColumns) << path;
        EXPECT_EQ(At(*sink.parts[0], 300, 100), 0x00FF00u) << path;
        // Right of the page the body's white.
        EXPECT_EQ(At(*sink.parts[0], 700, 100), 0xFFFFFFu) << path;
    }
}

TEST_F(WebCaptureTest, AFailedLoadGivesNoPartsButTheEnd) {
    const int closed = harness::FreeLoopbackPort();
    ASSERT_TRUE(Capture("http://127.0.0.1:" + std::to_string(closed) + "/nothing"));
    EXPECT_TRUE(sink.parts.empty());
    EXPECT_EQ(sink.done, 1);
}

TEST_F(WebCaptureTest, APageStillLoadingIsCapturedAsItStands) {
    // The wait ends once the page asked for its late picture: the band before
    // it is in the page by then, however slowly the engine got there.
    ASSERT_TRUE(peer->Reset());
    settings.loadWait = 600s;
    capture = std::make_unique<CWebBrowserDlg>(sink.hwnd(), settings);
    ASSERT_EQ(capture->OnDrawDone(peer->Url("/pages/slow?ms=30000")), 0);
    ASSERT_TRUE(
        harness::WaitUntilUi([&] { return !peer->RequestsTo("/pages/picture").empty(); }, 60s));
    EXPECT_EQ(sink.done, 0);
    capture->EndLoadWait();
    ASSERT_TRUE(harness::WaitUntilUi([&] { return sink.done > 0; }, 60s));
    ASSERT_EQ(sink.parts.size(), 1u);
    EXPECT_EQ(At(*sink.parts[0], 10, 10), 0xFF0000u);
}

TEST_F(WebCaptureTest, TheRealLoadWaitIsFiveSeconds) {
    settings = WebCaptureSettings{};
    EXPECT_EQ(settings.loadWait, 5000ms);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Capture(peer->Url("/pages/slow?ms=60000")));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5000ms);
    EXPECT_EQ(sink.parts.size(), 1u);
}

TEST_F(WebCaptureTest, AHugeClaimedHeightIsCut) {
    settings.maxScreens = 3;
    ASSERT_TRUE(Capture(peer->Url("/pages/huge?height=1000000")));
    EXPECT_EQ(Heights(), (std::vector<int>{300, 300, 300}));
    EXPECT_EQ(At(*sink.parts[0], 10, 10), 0x00FF00u);
}

TEST_F(WebCaptureTest, ANewAddressReplacesTheCaptureUnderWay) {
    capture = std::make_unique<CWebBrowserDlg>(sink.hwnd(), settings);
    capture->OnDrawDone(peer->Url("/pages/slow?ms=30000"));
    capture->OnDrawDone(peer->Url("/pages/bands?bands=0000ff:120"));
    ASSERT_TRUE(harness::WaitUntilUi([&] { return sink.done > 0; }, 60s));
    drive::ProcessEvents();
    ASSERT_EQ(Heights(), std::vector<int>{120});
    EXPECT_EQ(At(*sink.parts[0], 10, 10), 0x0000FFu);
    EXPECT_EQ(sink.done, 1);
}

// The board asks for the capture with UM_DRAW_DONE; its strip takes the parts.
TEST_F(WebCaptureTest, TheBoardShowsTheCapturedPageAndCanCloseMidCapture) {
    harness::TempDir data("webboard");
    testing::RecordingParent parent;
    const auto open = [&] {
        const win::Hwnd h = ui::Open<PaintDlg>(PaintDlg::Spec(parent.hwnd()), Rect{0, 0, 600, 250},
                                               BoardFolders{data.path(), proc::ProgramFolder()});
        drive::ProcessEvents();
        return ui::FromHandle<PaintDlg>(h);
    };
    PaintDlg* dlg = open();
    ASSERT_NE(dlg, nullptr);
    OwnerStateCell state = std::make_shared<OwnerState>();
    dlg->Board().SetOwnerState(state);
    win::Boxed<std::string> url(peer->Url("/pages/bands?bands=ff0000:300,00ff00:300,0000ff:150"));
    EXPECT_EQ(win::SendMessage(dlg->GetHWND(), UM_DRAW_DONE, 1, 0, &url), 0);
    ASSERT_TRUE(harness::WaitUntilUi([&] { return state->Get() == 1; }, 60s));
    EXPECT_EQ(dlg->Board().m_pageList.size(), 3u);
    EXPECT_EQ(dlg->Board().m_nContentHeight, 750);
    EXPECT_TRUE(dlg->PageScrollBar(true)->IsVisible());
    drive::ProcessEvents();
    EXPECT_EQ(drive::Grab(*dlg).pixel(100, 100) & 0xFFFFFF, 0xFF0000u);
    dlg->Destroy();
    drive::ProcessEvents();

    // Closed with parts on their way: every part is freed (the sanitizers watch).
    dlg = open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(win::SendMessage(dlg->GetHWND(), UM_DRAW_DONE, 1, 0, &url), 0);
    ASSERT_TRUE(harness::WaitUntilUi([&] { return !dlg->Board().m_pageList.empty(); }, 60s));
    dlg->Destroy();
    drive::ProcessEvents();
    // What the capture still posts goes to a window that is gone.
    harness::WaitUntilUi([] { return false; }, 500ms);
}

}  // namespace
}  // namespace crest::ink
