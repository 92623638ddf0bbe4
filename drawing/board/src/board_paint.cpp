// The board's background, canvas and paint.

#include <algorithm>
#include <cstdlib>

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

QRegion PaintBoard::PaintPageMode() {
    if (m_pageList.empty()) return QRegion();
    const QRect client = ClientRect();
    if (pageView_.Width() != client.width() || pageView_.Height() != client.height()) {
        pageView_.Create(client.width(), client.height());
        PagesChanged();
    }
    if (pageView_.IsNull()) {
        DebugTrace("CreateCompatibleBitmap fail");
        return QRegion();
    }
    // The view shows the strip from its scroll position: the pages as its
    // base, the entities over them shifted by the position. A scroll moves
    // what stays in view and draws what came into it; another change of
    // the pages draws the base again.
    const int left = ViewLeft();
    const int h = client.height();
    const int dy = m_nScrollY - viewScroll_.y;
    if (!viewValid_ || left != viewScroll_.x || std::abs(dy) >= h) {
        pageView_.SetBaseRows([this](QImage& rows, int top) { RenderPageRows(rows, top); },
                              ++pagesSerial_);
    } else if (dy != 0) {
        pageView_.ScrollBy(-dy);
    }
    viewScroll_ = {left, m_nScrollY};
    viewValid_ = true;
    pageView_.SetShift(QPoint(-left, -m_nScrollY));
    for (const QRect& r : pageDamage_) pageView_.Damage(r);
    pageDamage_ = QRegion();
    if (m_bRescale) {
        HandScaleFactors();
        pageView_.InvalidateAll();
    }
    pageView_.EntitiesChanged();
    // With no page in view (scrolled past the strip) the view shows the
    // backdrop alone.
    static CEntityList nothing;
    const QRegion changed =
        pageView_.Update(m_currentshowarray.empty() ? nothing : m_doc.m_entities, this);
    m_bRescale = false;
    const QRect shownArea = QRect(0, 0, m_nCanvasWidth, m_nCanvasHeight) & frame_.rect();
    QRegion shown = (changed | frameDirty_) & shownArea;
    for (const QRect& r : shown) CopyArea(pageView_.Image(), frame_, r);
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
