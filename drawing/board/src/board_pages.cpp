// The board's page strip: pictures and captured web pages as pages, the
// strip's geometry, the visible pages, zoom, page turning, the bitmap
// scroll bars, and scrolling in and outside page mode.

#include <QImage>
#include <algorithm>
#include <cstdio>

#include "drawing/board/board_messages.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/paint_board.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink {
namespace {

// Treats the pages as one vertical strip and works out which of them the client area shows. Once
// filling or zooming has changed the pages, the content size is measured again, then
// UpdateScrollBars fits both scroll positions to it and ends in ComputeVisiblePages, so the
// measuring has to come first. m_currentshowarray holds raw pointers to pages owned by m_pageList
// and must not outlive them. Outside page mode the same scroll fields follow the standard scroll
// bars through ScrollStandard and SetStandardScroll.
constexpr int kPageGap = 5;
constexpr int kLineStep = 50;
constexpr int kPageStep = 100;
constexpr int kStandardUnit = 10;
constexpr float kZoomMax = 5.0f;
constexpr float kZoomMin = 0.2f;

// Every text before each "|" of the list with one appended, empty ones too.
std::vector<std::string> SplitPictureList(const std::string& list) {
    std::vector<std::string> parts;
    // "a||b" yields "a", "" and "b"; the added bar closes the last piece without a case of its
    // own.
    const std::string text = list + "|";
    std::size_t start = 0;
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

bool IsPicturePage(const PICTUREPAGE& p) { return !p.bTiMu && p.hBitmap.isNull() && p.pImage; }

}  // namespace

// --- strip geometry

int PaintBoard::PageExtent(std::size_t i) const {
    // A missing page takes no room. Outside m_bPPT a picture 300 high counts 305 with its gap,
    // while other pages adjoin.
    const PICTUREPAGE* p = m_pageList[i].get();
    if (p == nullptr) return 0;
    return std::max(0, p->nShowHeight) + (!m_bPPT && IsPicturePage(*p) ? kPageGap : 0);
}

int PaintBoard::PageTop(std::size_t i) const {
    int top = 0;
    // With pictures of 300 and 200, PageTop(1) is 305; the bound on the size lets StripHeight pass
    // one past the last page and get 510.
    for (std::size_t j = 0; j < i && j < m_pageList.size(); ++j) top += PageExtent(j);
    return top;
}

int PaintBoard::StripHeight() const { return PageTop(m_pageList.size()); }

int PaintBoard::StripWidth() const {
    int widest = 0;
    for (const auto& p : m_pageList)
        if (p) widest = std::max(widest, p->nShowWidth);
    return widest;
}

// --- filling the strip

void PaintBoard::ClearPages() {
    // The raw pointers are dropped before the pages they point to are destroyed; the drawn
    // entities go with the pages.
    m_currentshowarray.clear();
    m_pageList.clear();
    thumbnails_.Clear();
    m_doc.m_entities.RemoveAllEntities();
    PagesChanged();
}

void PaintBoard::InsertPage(std::unique_ptr<PICTUREPAGE> page) {
    // Pictures stay in front of the question pages: after the last page
    // that is not a question, or first when the first is a question.
    std::size_t at = m_pageList.size();
    // Missing pages are stepped over like questions: with pictures A and B ahead of questions Q
    // and R, the new page goes in at index 2.
    for (std::size_t i = m_pageList.size(); i-- > 0;) {
        const PICTUREPAGE* p = m_pageList[i].get();
        if (p != nullptr && !p->bTiMu) break;
        at = i;
    }
    m_pageList.insert(m_pageList.begin() + static_cast<std::ptrdiff_t>(at), std::move(page));
    PagesChanged();
}

// Returns 1 when there is no address to capture, with the strip already emptied and page mode on,
// and 0 once the capture has been started.
int PaintBoard::OnDrawDone(const std::string* url) {
    m_bPageMode = true;
    ClearPages();
    if (url == nullptr || url->empty()) return 1;
    host_.StartPageCapture(*url);
    return 0;
}

void PaintBoard::OnPagePart(std::unique_ptr<PICTUREPAGE> page) {
    if (page) InsertPage(std::move(page));
}

void PaintBoard::OnPagesDone() {
    // Parts come in through OnPagePart without measuring, so the sizes and bars are settled here,
    // once.
    m_nContentWidth = StripWidth();
    m_nContentHeight = StripHeight();
    m_nScrollX = m_nScrollY = 0;
    UpdateScrollBars();
    if (m_pOwnerState) m_pOwnerState->Set(1);
}

int PaintBoard::OnOpenPictures(const std::string* list) {
    m_bPageMode = true;
    ClearPages();
    if (list == nullptr || list->empty()) return 1;
    const QRect client = ClientRect();
    for (const std::string& path : SplitPictureList(*list)) {
        if (path.empty()) continue;
        auto image = std::make_unique<QImage>();
        std::string why;
        // A picture that fails to load is traced and skipped, so the result is 0 even if no page
        // came in.
        if (!gfx::LoadImageFile(path, image.get(), &why) || image->isNull()) {
            DebugTrace("OnOpenPictures: " + why + "\n");
            continue;
        }
        *image = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        auto page = std::make_unique<PICTUREPAGE>();
        // In m_bPPT mode a page takes the client's size whatever the picture's; nWidth and nHeight
        // stay as the base from which Zoom works.
        const QSize size = m_bPPT ? client.size() : image->size();
        page->nWidth = page->nShowWidth = size.width();
        page->nHeight = page->nShowHeight = size.height();
        page->pImage = std::move(image);
        InsertPage(std::move(page));
    }
    m_nContentWidth = StripWidth();
    m_nContentHeight = StripHeight();
    m_nScrollX = m_nScrollY = 0;
    UpdateScrollBars();
    if (m_pOwnerState) m_pOwnerState->Set(1);
    return 0;
}

void PaintBoard::OnSize() {
    if (!m_bPageMode) return;
    const QRect client = ClientRect();
    m_nCanvasWidth = client.width();
    m_nCanvasHeight = client.height();
    if (!m_timuList.empty()) LayoutTiMus();
    if (m_bPPT) {
        for (auto& p : m_pageList) {
            if (!p || p->bTiMu) continue;
            p->nWidth = p->nShowWidth = client.width();
            p->nHeight = p->nShowHeight = client.height();
        }
        m_nContentHeight = StripHeight();
        m_nContentWidth = client.width();
    }
    PagesChanged();
    PlaceScrollBars();
    CreateCanvas();
    UpdateScrollBars();
}

// --- the model

void PaintBoard::ComputeVisiblePages() {
    m_nTopOffset = 0;
    m_nShowHeight = 0;
    m_currentshowarray.clear();
    if (m_nScrollY >= 0 && m_nScrollY <= m_nContentHeight) {
        const int clientHeight = ClientRect().height();
        int passed = 0;
        for (std::size_t i = 0; i < m_pageList.size(); ++i) {
            PICTUREPAGE* page = m_pageList[i].get();
            if (page == nullptr) return;
            // Rewritten for each page until one is listed, so it ends as the scroll's distance
            // into the first visible page. With three pages of 305, scroll 400 and a client 300
            // high, page 0 is passed over, the offset becomes 95, and pages 1 and 2 are listed.
            if (m_currentshowarray.empty()) m_nTopOffset = m_nScrollY - passed;
            passed += PageExtent(i);
            if (passed < m_nScrollY) continue;
            m_currentshowarray.push_back(page);
            m_nShowHeight += PageExtent(i);
            if (passed - m_nScrollY >= clientHeight) break;
        }
    }
    InvalidatePages(false);
}

void PaintBoard::Zoom(bool in) {
    const float before = m_fZoom;
    const double next = static_cast<double>(before) * (in ? 1.1 : 0.9);
    m_fZoom = static_cast<float>(in ? std::min(next, double{kZoomMax})
                                    : std::max(next, double{kZoomMin}));
    for (auto& p : m_pageList) {
        if (!p || p->bTiMu) continue;
        // Scaled from the unzoomed size rather than the last shown one, so cut-off fractions do
        // not pile up over many steps.
        p->nShowWidth = static_cast<int>(static_cast<float>(p->nWidth) * m_fZoom);
        p->nShowHeight = static_cast<int>(static_cast<float>(p->nHeight) * m_fZoom);
    }
    m_nContentWidth = StripWidth();
    m_nContentHeight = StripHeight();
    // What was at the top stays there: positions scale by the zoom's change.
    const double ratio = static_cast<double>(m_fZoom) / before;
    // Going from 1.0 to 1.1 moves 500 to 550; at a zoom limit the ratio is 1 and nothing shifts.
    // UpdateScrollBars clamps the result.
    m_nScrollY = static_cast<int>(m_nScrollY * ratio);
    m_nScrollX = static_cast<int>(m_nScrollX * ratio);
    PagesChanged();
    UpdateScrollBars();
}

namespace {

// One bar for a strip of `content` in a view of `view` pixels along it: shown
// and ranged when the strip is longer, the position clamped into the range.
// Returns the bar's thickness taken from the other direction's canvas.
int FitBar(BoardScrollBar& bar, int view, int content, int& scroll, int lineStep) {
    if (view >= content) {
        scroll = 0;
        bar.SetVisible(false);
        return 0;
    }
    if (!bar.IsVisible()) bar.SetVisible(true);
    // A view of 600 over 1500 gives the range 0 to 900, so the furthest position shows the strip's
    // last 600 pixels.
    bar.SetScrollRange(0, content - view, true);
    bar.SetStep(lineStep);
    bar.UpdateThumb(view, content);
    scroll = std::clamp(scroll, 0, content - view);
    bar.SetScrollPos(scroll, true);
    return bar.Thickness();
}

}  // namespace

void PaintBoard::UpdateScrollBars() {
    // Each bar is fitted to the full client, not to what the other bar leaves; only the canvas
    // size loses the thickness. A bar the host lacks leaves its canvas dimension as it was.
    const QRect client = ClientRect();
    if (BoardScrollBar* h = host_.ScrollBar(false))
        m_nCanvasHeight =
            client.height() - FitBar(*h, client.width(), m_nContentWidth, m_nScrollX, kLineStep);
    if (BoardScrollBar* v = host_.ScrollBar(true))
        m_nCanvasWidth =
            client.width() - FitBar(*v, client.height(), m_nContentHeight, m_nScrollY, kLineStep);
    ComputeVisiblePages();
}

void PaintBoard::PrevPage() { TurnPage(false); }

void PaintBoard::NextPage() { TurnPage(true); }

void PaintBoard::TurnPage(bool forward) {
    if (!m_bPPT || m_currentshowarray.empty()) return;
    // From the first visible page back, or the last one on; with more than
    // one visible, that page alone.
    const PICTUREPAGE* edge = forward ? m_currentshowarray.back() : m_currentshowarray.front();
    std::size_t i = 0;
    while (i < m_pageList.size() && m_pageList[i].get() != edge) ++i;
    if (i == m_pageList.size()) return;
    // With pages 2 and 3 in view, going on first shows 3 alone and the next turn shows 4.
    const bool one = m_currentshowarray.size() == 1;
    // At the first page i - 1 would wrap around, as i is unsigned.
    if (one && !forward && i == 0) return;
    const std::size_t t = one ? (forward ? i + 1 : i - 1) : i;
    if (t >= m_pageList.size() || !m_pageList[t] || m_pageList[t]->bTiMu) return;
    // Set directly, since ComputeVisiblePages could list a neighbouring page as well.
    m_currentshowarray = {m_pageList[t].get()};
    m_nTopOffset = m_nShowHeight = 0;
    m_nScrollY = PageTop(t);
    if (BoardScrollBar* v = host_.ScrollBar(true)) v->SetScrollPos(m_nScrollY, true);
    InvalidatePages(false);
}

void PaintBoard::ScrollToShiTi() {
    std::size_t first = 0;
    while (first < m_pageList.size() && !(m_pageList[first] && m_pageList[first]->bTiMu)) ++first;
    BoardScrollBar* v = host_.ScrollBar(true);
    const bool barShown = v != nullptr && v->IsVisible();
    if (first == m_pageList.size()) {
        m_nScrollY = 0;
        if (barShown) v->SetScrollPos(0, true);
        ComputeVisiblePages();
        return;
    }
    const int above = PageTop(first);
    const int c = ClientRect().height();
    // Already at or past the first question: the position is kept unless it lies beyond the end.
    // With 2000 of content and a client of 600, 1200 stays and 1700 becomes 1400.
    if (m_nScrollY >= above) {
        if (c < m_nContentHeight) {
            if (m_nScrollY <= m_nContentHeight - c) return;
            m_nScrollY = m_nContentHeight - c;
        } else {
            m_nScrollY = 0;
        }
        ComputeVisiblePages();
        return;
    }
    if (!barShown) return;
    m_nScrollY = std::min(above, v->GetScrollMax());
    v->SetScrollPos(m_nScrollY, true);
    ComputeVisiblePages();
}

void PaintBoard::CreateScrollBars() {
    // Only hides the host's bars; FitBar shows each one when its direction overflows.
    for (bool vertical : {true, false})
        if (BoardScrollBar* bar = host_.ScrollBar(vertical)) bar->SetVisible(false);
}

void PaintBoard::PlaceScrollBars() {
    const QRect r = ClientRect();
    BoardScrollBar* v = host_.ScrollBar(true);
    BoardScrollBar* h = host_.ScrollBar(false);
    if (v != nullptr) {
        const int t = v->Thickness();
        // QRect's right() and bottom() are the last pixel inside, hence the + 1: for a client 800
        // wide and a bar of 16, the bar spans 784 to 800.
        v->Place({r.right() + 1 - t, r.top(), r.right() + 1, r.bottom() + 1});
    }
    if (h != nullptr) {
        const int t = h->Thickness();
        const int beside = v != nullptr && v->IsVisible() ? v->Thickness() : 0;
        h->Place({r.left(), r.bottom() + 1 - t, r.right() + 1 - beside, r.bottom() + 1});
    }
}

void PaintBoard::InvalidatePages(bool) {
    QRect area = ClientRect();
    if (BoardScrollBar* h = host_.ScrollBar(false); h != nullptr && h->IsVisible())
        area.setBottom(area.bottom() - h->Thickness());
    if (BoardScrollBar* v = host_.ScrollBar(true); v != nullptr && v->IsVisible())
        area.setRight(area.right() - v->Thickness());
    // Adds to what earlier calls marked, until a paint copies the region to the frame and empties
    // it.
    frameDirty_ += area;
    host_.RequestPaint(nullptr);
}

// --- scrolling

void PaintBoard::OnHScroll(int code, int thumb) {
    if (!m_bPageMode) return ScrollStandard(false, code, thumb);
    // The limit is the bar's range: the strip's width less the client's.
    const int p = m_nScrollX;
    const int limit = std::max(0, m_nContentWidth - ClientRect().width());
    int next = p;
    switch (code) {
        case kSbLineUp:
        case kSbTop:
            if (p != 0) next = std::max(0, p - kLineStep);
            break;
        case kSbLineDown:
        case kSbBottom:
            if (p != m_nContentWidth) next = std::min(p + kLineStep, limit);
            break;
        case kSbPageUp:
            if (p != 0) next = std::max(0, p - kPageStep);
            break;
        case kSbPageDown:
            if (p != m_nContentWidth) next = std::min(p + kPageStep, limit);
            break;
        case kSbThumbPosition:
        case kSbThumbTrack:
            next = std::clamp(thumb, 0, limit);
            break;
        default:
            return;
    }
    if (next == p) return;
    m_nScrollX = next;
    if (BoardScrollBar* h = host_.ScrollBar(false)) h->SetScrollPos(next, true);
    InvalidatePages(false);
}

void PaintBoard::OnVScroll(int code, int thumb) {
    if (!m_bPageMode) return ScrollStandard(true, code, thumb);
    BoardScrollBar* v = host_.ScrollBar(true);
    // In page mode code and thumb go unused: the position comes from the bar, which must have
    // moved already.
    const int pos = v != nullptr ? v->GetScrollPos() : 0;
    m_nScrollY = std::max(0, pos);
    char line[40];
    std::snprintf(line, sizeof line, "scroll to-%d\n", m_nScrollY);
    DebugTrace(line);
    ComputeVisiblePages();
}

void PaintBoard::ScrollStandard(bool vertical, int code, int thumb) {
    StandardScroll s = host_.GetStandardScroll(vertical);
    int pos = s.pos;
    switch (code) {
        case kSbLineUp:
            if (pos > s.min) --pos;
            break;
        case kSbLineDown:
            if (pos < s.max) ++pos;
            break;
        case kSbPageUp:
            // The step shrinks to the room left: from 12 with a minimum of 0 it goes to 7, from 3
            // to 0.
            pos -= std::clamp(pos - s.min, 0, 5);
            break;
        case kSbPageDown:
            pos += std::clamp(s.max - pos, 0, 5);
            break;
        case kSbThumbTrack:
            pos = std::clamp(thumb, s.min, std::max(s.min, s.max));
            break;
        case kSbTop:
            pos = s.min;
            break;
        case kSbBottom:
            pos = s.max;
            break;
        default:
            return;
    }
    if (pos == s.pos) return;
    s.pos = pos;
    SetStandardScroll(vertical, s);
}

void PaintBoard::SetStandardScroll(bool vertical, const StandardScroll& scroll) {
    host_.SetStandardScroll(vertical, scroll);
    // In page mode the scroll fields belong to the strip, so only the host's bar is set.
    if (m_bPageMode) return;
    // The content shows from the position on: 10 pixels a unit.
    const int offset = std::max(0, scroll.pos - scroll.min) * kStandardUnit;
    int& origin = vertical ? m_nScrollY : m_nScrollX;
    if (origin == offset) return;
    origin = offset;
    frameDirty_ = QRegion(frame_.rect());
    host_.RequestPaint(nullptr);
}

void PaintBoard::OnMouseWheel(int delta, bool shift, bool control) {
    if (!m_bPageMode) {
        // A delta of 0 counts as downward. Shift picks the horizontal bar, and ScrollStandard
        // moves up to five units a call.
        const int code = delta <= 0 ? kSbPageDown : kSbPageUp;
        return shift ? OnHScroll(code, 0) : OnVScroll(code, 0);
    }
    if (control) return Zoom(delta > 0);
    BoardScrollBar* v = host_.ScrollBar(true);
    if (v == nullptr || !v->IsVisible()) return;
    // Moves only the bar; m_nScrollY follows when OnVScroll reads the bar's position.
    if (delta <= 0)
        v->LineDown();
    else
        v->LineUp();
}

}  // namespace crest::ink
