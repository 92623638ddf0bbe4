// The board's background, canvas and paint.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "drawing/board/board_colours.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/paint_board.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {

void PaintBoard::LoadBackground(const std::string& path) {
    BoardBackground loaded;
    std::string why;
    if (LoadBitmapFile(path, &loaded, &why)) {
        m_bmBackground = std::move(loaded);
        m_bHasBackground = true;
    } else {
        DebugTrace("LoadBackground: " + why + "\n");
        m_bmBackground = BoardBackground{};
        m_bmBackground.width = kBoardSizeWithoutBackground.cx;
        m_bmBackground.height = kBoardSizeWithoutBackground.cy;
        m_bHasBackground = false;
    }
    ++backgroundSerial_;
    m_rcBoard = {0, 0, m_bmBackground.width, m_bmBackground.height};
    m_nCanvasWidth = m_bmBackground.width;
    m_nCanvasHeight = m_bmBackground.height;
    m_bSnapshotPending = true;
    CreateCanvas();
    Invalidate(nullptr, true);
}

void PaintBoard::CreateCanvas() {
    canvas_.Create(m_nCanvasWidth, m_nCanvasHeight);
    frameDirty_ = QRegion(frame_.rect());
}

QRect PaintBoard::ClientRect() const {
    const Size s = host_.ClientSize();
    return QRect(0, 0, std::max(0, s.cx), std::max(0, s.cy));
}

void PaintBoard::EnsureFrame() {
    const QRect client = ClientRect();
    if (frame_.size() == client.size()) return;
    // A new window shows what lies below it until the board paints there.
    frame_ = QImage(client.size(), QImage::Format_ARGB32_Premultiplied);
    frame_.fill(gfx::ToQColor(kColourKey));
    underBars_ = QRegion();
    overlay_ = QRegion();
    frameDirty_ = QRegion(frame_.rect());
}

void PaintBoard::SyncCanvasBase() {
    // The background is squeezed to the screen when the window was cut to it.
    const int drawnHeight =
        m_bTallerThanScreen ? m_nScreenCy - m_nCaption - 2 * m_nBorder : m_bmBackground.height;
    canvas_.SetBase(m_bHasBackground ? &m_bmBackground.picture : nullptr, backgroundSerial_,
                    QSize(m_bmBackground.width, drawnHeight), m_nPyMode, ClientRect());
    // A rescale hands the factors to every live entity, which apply them as they paint.
    if (m_bRescale) HandScaleFactors();
}

void PaintBoard::HandScaleFactors() {
    for (const auto& e : m_doc.m_entities.Nodes()) {
        if (!e || !e->IsLive()) continue;
        e->m_fScaleX = m_fScaleX;
        e->m_fScaleY = m_fScaleY;
    }
}

void PaintBoard::RefreshWhiteBoard() {
    DebugTrace("RefreshWhiteBoard() 重绘背景...\n");
    SyncCanvasBase();
    canvas_.Rebuild(m_doc.m_entities, this);
    m_bRescale = false;
    frameDirty_ = QRegion(frame_.rect());
    host_.RequestPaint(nullptr);
}

QRegion PaintBoard::OnPaint() {
    // While the text tool is chosen the editor keeps the keyboard, unless a
    // click outside ended its entry.
    if (m_nTool == 4 && host_.Editor().IsVisible() && !m_bEditorLostFocus) host_.Editor().Focus();
    EnsureFrame();
    if (m_bPageMode) return PaintPageMode() | DrawEditorTracker();
    SyncCanvasBase();
    if (m_bRescale) canvas_.InvalidateAll();
    const QRegion changed = ShowCanvas(canvas_.Update(m_doc.m_entities, this));
    m_bRescale = false;
    // The snapshot is what the window shows after this paint.
    if (m_bSnapshotPending) {
        TakeSnapshot();
        m_bSnapshotPending = false;
    }
    return changed | DrawEditorTracker();
}

QRegion PaintBoard::ShowCanvas(const QRegion& changed) {
    if (frame_.isNull() || canvas_.IsNull()) return QRegion();
    QRegion shown;
    if (m_bEditing) {
        // The plain scroll bars show the canvas from their position on.
        const QPoint offset(m_nScrollX, m_nScrollY);
        shown = (changed.translated(-offset) | frameDirty_) & frame_.rect();
        if (!shown.isEmpty()) DebugTrace("OnPaint() 贴图...\n");
        for (const QRect& r : shown) CopyShifted(canvas_.Image(), frame_, r, offset);
        overlay_ -= shown;
    } else {
        gfx::Canvas dc(&frame_);
        dc.StretchBlt(QRect(0, 0, static_cast<int>(m_fShowWidth), static_cast<int>(m_fShowHeight)),
                      canvas_.Image(), QRect(), gfx::RasterOp::kSrcCopy, false);
        overlay_ = QRegion();
        shown = QRegion(frame_.rect());
    }
    frameDirty_ = QRegion();
    return shown;
}

void PaintBoard::TakeSnapshot() {
    const QImage shown = frame_.copy(0, 0, m_bmBackground.width, m_bmBackground.height);
    m_doc.SetSnapshot(shown);
}

QRegion PaintBoard::DrawEditorTracker() {
    const BoardEditor& editor = host_.Editor();
    if (!editor.IsVisible() || frame_.isNull()) return QRegion();
    m_tracker.m_rect = editor.GetRect();
    gfx::Canvas dc(&frame_);
    DrawTracker(m_tracker, dc);
    const Rect t = m_tracker.TrueRect().Inflated(m_tracker.HandleSize() + 1);
    const QRect area(t.left, t.top, t.Width(), t.Height());
    overlay_ += area;
    return QRegion(area);
}

namespace {

// Moves the rows of `img` up by dy (down for a negative dy); the rows left
// behind keep what they held.
void ScrollRows(QImage& img, int dy) {
    const int h = img.height();
    const std::size_t bytes = static_cast<std::size_t>(img.bytesPerLine());
    if (dy > 0)
        for (int y = 0; y + dy < h; ++y)
            std::memcpy(img.scanLine(y), img.constScanLine(y + dy), bytes);
    else
        for (int y = h - 1; y + dy >= 0; --y)
            std::memcpy(img.scanLine(y), img.constScanLine(y + dy), bytes);
}

}  // namespace

QRegion PaintBoard::PaintPageMode() {
    if (m_pageList.empty()) return QRegion();
    const QRect client = ClientRect();
    if (pagePicture_.size() != client.size()) {
        pagePicture_ = QImage(client.size(), QImage::Format_ARGB32_Premultiplied);
        viewValid_ = false;
    }
    if (pagePicture_.isNull()) {
        DebugTrace("CreateCompatibleBitmap fail");
        return QRegion();
    }
    if (m_bRescale) viewValid_ = false;
    const int h = client.height();
    const int dy = m_nScrollY - viewScroll_.y;
    QRegion changed;
    if (!viewValid_ || m_nScrollX != viewScroll_.x || std::abs(dy) >= h) {
        viewScroll_ = {m_nScrollX, m_nScrollY};
        RenderPageRows(0, h);
        changed = QRegion(client);
    } else {
        if (dy != 0) {
            // What stays in view moves; only the rows that came in are drawn.
            viewScroll_ = {m_nScrollX, m_nScrollY};
            ScrollRows(pagePicture_, dy);
            if (dy > 0)
                RenderPageRows(h - dy, h);
            else
                RenderPageRows(0, -dy);
            changed = QRegion(client);
        }
        const QRect damaged = pageDamage_.boundingRect() & client;
        if (!damaged.isEmpty()) {
            RenderPageRows(damaged.top(), damaged.bottom() + 1);
            changed |= QRect(0, damaged.top(), client.width(), damaged.height());
        }
    }
    viewValid_ = true;
    pageDamage_ = QRegion();
    const QRect shownArea = QRect(0, 0, m_nCanvasWidth, m_nCanvasHeight) & frame_.rect();
    QRegion shown = (changed | frameDirty_) & shownArea;
    for (const QRect& r : shown) CopyArea(pagePicture_, frame_, r);
    // Under the bars the window is opaque, so they take their clicks.
    const QRegion underBars = QRegion(frame_.rect()) - shownArea;
    if (underBars != underBars_) {
        gfx::Canvas bars(&frame_);
        for (const QRect& r : underBars - underBars_) bars.FillSolid(r, gfx::Rgb(255, 255, 255));
        shown |= underBars - underBars_;
        underBars_ = underBars;
    }
    overlay_ -= shown;
    frameDirty_ = QRegion();
    return shown;
}

}  // namespace crest::ink
