#include "lecture/document_wnd.h"

#include <glog/logging.h>

#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "skin/lectern/DocumentWnd2.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::lectern::DocumentWnd2;

const ui::BindingTable& CDocumentWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CDocumentWnd>("DocumentWnd", {"DocumentWnd2.xml"})
            .Folder("lectern")
            .Bind(&CDocumentWnd::host_, skin::DocBrowser);
    return table;
}
CREST_UI_REGISTER_WINDOW(CDocumentWnd);

CDocumentWnd::CDocumentWnd(std::string path) : path_(std::move(path)) {}

CDocumentWnd::~CDocumentWnd() {
    if (browser_) browser_->Close();
}

crest::browser::PageOptions CDocumentWnd::PageOptions() {
    crest::browser::PageOptions options;
    options.default_text_encoding = "GB2312";
    return options;
}

bool CDocumentWnd::CreateIn(win::Hwnd parent) {
    ui::WindowOptions options;
    options.child = true;
    options.visible = true;
    return Create(parent, "DocumentWnd", options) != 0;
}

bool CDocumentWnd::OpenDocument() {
    LOG(INFO) << "Cef Open File Begin!";
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    // On a 1920 x 1080 screen this gives a window of 1937 x 950, from y 65 to y 1015, with its
    // right 17 pixels off the screen.
    win::MoveWindow(GetHWND(), {0, 65, W + 17, H - 130});
    ShowWindow(true);
    browser_ = crest::browser::CreateBrowser(nullptr, PageOptions());
    // When only the host control is missing, the browser made above stays in browser_ and is
    // closed by Close or the destructor.
    if (!browser_ || host_ == nullptr) {
        LOG(ERROR) << "Cef Open File failed: no browser for " << path_;
        return false;
    }
    // The browser keeps the width it was made with.
    host_->SetFixedWidth(W + 17);
    host_->AttachWidget(browser_->Widget());
    browser_->SetCtrlWheelHandler([this](int delta) { OnCtrlWheel(delta); });
    browser_->Navigate(path_);
    if (zoom_.Start(doc_type_))
        win::SetTimer(GetHWND(), DocumentZoom::kTimerId,
                      std::chrono::milliseconds(DocumentZoom::kTimerMs));
    LOG(INFO) << "Cef Open File Success!";
    return true;
}

void CDocumentWnd::PlaceInContentArea() {
    win::MoveWindow(GetHWND(), {0, 65, g_nScreenWidth, g_nScreenHeight - 130});
    ShowWindow(true);
}

void CDocumentWnd::OnTimer(win::TimerId id) {
    if (id != DocumentZoom::kTimerId) return;
    // The level is set before the tick is counted, so the last tick still zooms the page before
    // the timer stops.
    ApplyZoom();
    if (!zoom_.Tick()) win::KillTimer(GetHWND(), DocumentZoom::kTimerId);
}

void CDocumentWnd::ApplyZoom() {
    // browser_ is not reset when the browser closes, so holding one is not enough and its state is
    // asked as well.
    if (browser_ && !browser_->IsClosed()) browser_->SetZoomLevel(zoom_.Level());
}

bool CDocumentWnd::OnMouse(const ui::MouseInput& e) {
    if (e.action != ui::MouseAction::kWheel || (e.modifiers & ui::kModControl) == 0) return false;
    OnCtrlWheel(e.wheelDelta);
    return true;
}

void CDocumentWnd::OnCtrlWheel(int delta) {
    // The teacher sees the new zoom at once, not only while the timer runs.
    if (zoom_.Wheel(delta)) ApplyZoom();
}

void CDocumentWnd::Hide() {
    // Shrunk to nothing, the page keeps its state and its place in the history.
    win::MoveWindow(GetHWND(), {0, 0, 0, 0});
}

void CDocumentWnd::Close() {
    win::KillTimer(GetHWND(), DocumentZoom::kTimerId);
    if (browser_) browser_->Close();
    Destroy();
}

void CDocumentWnd::Reload() {
    if (browser_) browser_->Reload();
}

}  // namespace lectern
