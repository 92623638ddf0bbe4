// The board's background, canvas and paint.

#include <algorithm>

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
        shown = (changed | frameDirty_) & frame_.rect();
        if (!shown.isEmpty()) DebugTrace("OnPaint() 贴图...\n");
        for (const QRect& r : shown) CopyArea(canvas_.Image(), frame_, r);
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
    QImage page(client.size(), QImage::Format_ARGB32_Premultiplied);
    if (page.isNull()) {
        DebugTrace("CreateCompatibleBitmap fail");
        return QRegion();
    }
    page.fill(Qt::black);
    gfx::Canvas dc(&page);
    PaintPages(dc, client);
    const QRect shown = QRect(0, 0, m_nCanvasWidth, m_nCanvasHeight) & frame_.rect();
    CopyArea(page, frame_, shown);
    pagePicture_ = std::move(page);
    overlay_ = QRegion();
    frameDirty_ = QRegion();
    return QRegion(shown);
}

}  // namespace crest::ink
