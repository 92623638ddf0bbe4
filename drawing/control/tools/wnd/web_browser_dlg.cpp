/*
 * Captures a web page as a run of pictures posted to the board. OnDrawDone loads the address into
 * an off-screen page; the load's end, the timer or EndLoadWait leads to OnLoaded, which has
 * Measure fix the layout. TakePart then scrolls, WaitForPart polls for the scrolled view, PostPart
 * posts it, and this repeats until Finish posts UM_PAGES_DONE. The steps follow one another
 * through callbacks and share done_, start_ and part_. Each capture has its own run_ number, and
 * callbacks carrying an older one do nothing.
 */
#include "drawing/control/tools/web_browser_dlg.h"

#include <spdlog/spdlog.h>

#include <QVariant>
#include <algorithm>
#include <cstdio>

#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/question_records.h"
#include "drawing/control/transfer_settings.h"
#include "platform/browser/offscreen_page.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"

namespace crest::ink {
namespace {

using Clock = std::chrono::steady_clock;

// The page's size: the body's scroll width and the larger scroll height of
// body and root; (-1, -1) when it has none. The body's border goes.
constexpr const char* kMeasure = R"((function() {
  var b = document.body, e = document.documentElement;
  if (!b || !e) return [-1, -1];
  var size = [b.scrollWidth, Math.max(b.scrollHeight, e.scrollHeight)];
  b.style.border = 'none';
  return size;
})())";

// Scrolls to a place and shows a stamp colour in the right columns (where the
// page's scroll bar would be, hidden): a view that shows the stamp shows the
// page scrolled there.
std::string ScrollScript(int y, unsigned stamp) {
    // Stamp 300 is 0x12C, so red is 44, green 1 and the colour rgb(44,1,167). Successive stamps
    // differ in red, so a view left from the previous part does not pass for the new one.
    char colour[40];
    std::snprintf(colour, sizeof colour, "rgb(%u,%u,167)", stamp & 0xFF, (stamp >> 8) & 0xFF);
    return std::string(R"((function(y, colour) {
  var e = document.documentElement, m = document.getElementById('capture-mark');
  if (!m) {
    var s = document.createElement('style');
    s.textContent = '::-webkit-scrollbar{display:none}';
    e.appendChild(s);
    m = document.createElement('div');
    m.id = 'capture-mark';
    m.style.cssText = 'all:initial;display:block;position:fixed;top:0;bottom:0;right:0;' +
        'width:)") +
           std::to_string(CWebBrowserDlg::kRightColumns) +
           R"(px;z-index:2147483647;pointer-events:none';
    e.appendChild(m);
  }
  window.scrollTo(0, y);
  e.scrollTop = y;
  if (document.body) document.body.scrollTop = y;
  m.style.background = colour;
  return window.scrollY;
})()" + std::to_string(y) +
           ", '" + colour + "')";
}

bool ShowsStamp(const QImage& view, unsigned stamp) {
    if (view.isNull()) return false;
    // One pixel in the middle of the mark decides, so the grabbed colour has to match exactly.
    const QRgb p = view.pixel(view.width() - CWebBrowserDlg::kRightColumns / 2, view.height() / 2);
    return qRed(p) == static_cast<int>(stamp & 0xFF) &&
           qGreen(p) == static_cast<int>((stamp >> 8) & 0xFF) && qBlue(p) == 167;
}

}  // namespace

WebCaptureSettings WebCaptureSettings::Load() {
    using namespace crest::registry;
    WebCaptureSettings settings;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kInkboardSettingsKey, Access::kRead, &key)))
        return settings;
    ReadPositiveDword(key, "WebCaptureScreens", &settings.maxScreens);
    ReadMilliseconds(key, "WebLoadWaitMs", &settings.loadWait);
    return settings;
}

CWebBrowserDlg::CWebBrowserDlg(win::Hwnd board, WebCaptureSettings settings)
    : board_(board), settings_(settings) {
    loadTimer_.setSingleShot(true);
    // A coarse timer may fire 5% early; the wait is the wait.
    loadTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&loadTimer_, &QTimer::timeout, &context_, [this] {
        DebugTrace("UM_LOAD_COMPELETE out of time.");
        // ok is true here: a page that is slow to load is captured as far as it has come.
        OnLoaded(run_, true, true);
    });
}

CWebBrowserDlg::~CWebBrowserDlg() = default;

// Returns 1 for an empty address, with nothing started or posted. Otherwise returns 0, even on
// failure, and the board learns of the end from UM_PAGES_DONE.
int CWebBrowserDlg::OnDrawDone(const std::string& url) {
    if (url.empty()) return 1;
    // Raising run_ first cuts off the callbacks of a capture still under way.
    ++run_;
    capturing_ = true;
    rendering_ = false;
    const win::Size screen = win::ScreenSize();
    screenHeight_ = screen.height;
    // The dialog's own size: the screen's width less 50, a third of its height.
    const QSize dialog(std::max(1, screen.width - 50), std::max(1, screen.height / 3));
    if (!page_) page_ = browser::OffscreenPage::Create(dialog);
    if (!page_) {
        spdlog::error("web capture: no browser engine; the page is not captured");
        Finish();
        return 0;
    }
    // The page is kept between captures with the last layout's size, and Measure takes the current
    // size as a minimum.
    page_->Resize(dialog);
    const unsigned run = run_;
    page_->SetLoadFinished([this, run](bool ok) { OnLoaded(run, ok, false); });
    if (!page_->Load(url)) {
        Finish();
        return 0;
    }
    loadTimer_.start(settings_.loadWait);
    return 0;
}

void CWebBrowserDlg::EndLoadWait() {
    if (loadTimer_.isActive()) OnLoaded(run_, true, true);
}

void CWebBrowserDlg::OnLoaded(unsigned run, bool ok, bool timedOut) {
    // Drops an older capture's load, a load that finishes after the timeout has begun rendering,
    // and one that arrives after Finish.
    if (run != run_ || rendering_ || !capturing_) return;
    loadTimer_.stop();
    if (!timedOut) DebugTrace(ok ? "UM_LOAD_COMPELETE suc." : "UM_LOAD_COMPELETE failed.");
    if (!ok) return Finish();
    rendering_ = true;
    Measure(run);
}

void CWebBrowserDlg::Measure(unsigned run) {
    page_->RunScript(kMeasure, [this, run](const QVariant& value) {
        if (run != run_) return;
        const QVariantList size = value.toList();
        const int pw = size.size() == 2 ? size[0].toInt() : -1;
        const int ph = size.size() == 2 ? size[1].toInt() : -1;
        if (pw <= 0 || ph <= 0) return Finish();
        const QSize client = page_->Size();
        const int sh = std::max(1, screenHeight_);
        layout_.width = std::min(std::max(client.width(), pw) + 40, settings_.maxWidth);
        // The cap is a whole number of screens, so a page cut off by it has no short last part.
        layout_.height = std::min(std::max(client.height(), ph), settings_.maxScreens * sh);
        layout_.viewHeight = layout_.height < sh ? layout_.height : sh;
        page_->Resize(QSize(layout_.width, layout_.viewHeight));
        done_ = start_ = 0;
        TakePart(run);
    });
}

// done_ counts whole views, start_ the rows really taken. With a height of 2500 and views of 1080,
// the parts are 1080, 1080 and 340 rows, from 0, 1080 and 2160; done_ is then 3240 and the next
// call finishes.
void CWebBrowserDlg::TakePart(unsigned run) {
    const int sh = layout_.viewHeight;
    if (done_ >= layout_.height) return Finish();
    const int scrollTo = start_;
    done_ += sh;
    part_ = done_ > layout_.height ? layout_.height - (done_ - sh) : sh;
    if (part_ < 1) return Finish();
    start_ += part_;
    const unsigned stamp = ++stamp_;
    page_->RunScript(ScrollScript(scrollTo, stamp), [this, run, stamp](const QVariant&) {
        if (run == run_) WaitForPart(run, stamp, Clock::now());
    });
}

// Grabs again every 10 ms until the stamp shows. After frameWait the latest view is posted
// regardless, so the capture keeps its full number of parts.
void CWebBrowserDlg::WaitForPart(unsigned run, unsigned stamp, Clock::time_point since) {
    const QImage view = page_->Grab();
    const bool shown = ShowsStamp(view, stamp);
    if (!shown && Clock::now() - since < settings_.frameWait) {
        QTimer::singleShot(10, &context_, [this, run, stamp, since] {
            if (run == run_) WaitForPart(run, stamp, since);
        });
        return;
    }
    if (!shown) DebugTrace("截图失败！");
    PostPart(view);
    // This comes after PostPart because TakePart overwrites part_, which PostPart reads.
    TakePart(run);
}

void CWebBrowserDlg::PostPart(const QImage& view) {
    // The left W - c columns; a short last part is the bottom of the view.
    const int width = std::max(0, layout_.width - kRightColumns);
    // A page of 2500 rows in a view of 1080 cannot scroll past 1420, so its last 340 rows sit at
    // 740 to 1079 of the view.
    const int fromRow = part_ == layout_.viewHeight ? 0 : layout_.viewHeight - part_;
    QImage picture(width, part_, QImage::Format_RGB32);
    // Rows or columns the view does not cover stay white; a null view gives a wholly white part.
    picture.fill(Qt::white);
    const QRect taken = QRect(0, fromRow, width, part_) & view.rect();
    if (!taken.isEmpty()) {
        const QImage from = view.copy(taken).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < from.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(y)), from.width(),
                        reinterpret_cast<QRgb*>(picture.scanLine(y + taken.top() - fromRow)));
    }
    auto page = std::make_unique<PICTUREPAGE>();
    page->nWidth = page->nShowWidth = width;
    page->nHeight = page->nShowHeight = part_;
    page->hBitmap = std::move(picture);
    // A board that is gone takes nothing: the part goes with the failed post.
    win::PostMessage(board_, UM_PAGE_PART, 0, 0, std::make_unique<PagePart>(std::move(page)));
}

// The capturing_ check keeps UM_PAGES_DONE to one per capture. After a failed load it is posted
// with no part before it.
void CWebBrowserDlg::Finish() {
    if (!capturing_) return;
    capturing_ = false;
    rendering_ = false;
    loadTimer_.stop();
    win::PostMessage(board_, UM_PAGES_DONE, 0, 0);
}

}  // namespace crest::ink
