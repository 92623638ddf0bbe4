#include "drawing/board/paint_board.h"

#include "drawing/board/board_messages.h"
#include "platform/gfx/canvas.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

// The question fonts: texts, blank contents (underlined) and the header title.
gfx::Font QuestionFont(int height, bool bold, bool underline) {
    gfx::Font f;
    f.family = "微软雅黑";
    f.pixelSize = height;
    f.bold = bold;
    f.underline = underline;
    return f;
}

}  // namespace

BoardFolders BoardFolders::OfProgram() { return {proc::DataFolder(), proc::ProgramFolder()}; }

PaintBoard::PaintBoard(BoardHost& host, const BoardFolders& folders)
    : host_(host), serials_(std::random_device{}()) {
    m_nScreenCy = host_.ScreenHeight();
    m_tracker.m_rect = {0, 0, 100, 100};
    m_tracker.m_nStyle = RectTracker::kHatchedBorder | RectTracker::kResizeOutside;
    LoadBackground(folders.data + "/" + kBackgroundFileName);
    m_pTiMuFont = QuestionFont(18, false, false);
    m_pBlankFont = QuestionFont(18, false, true);
    m_pTitleFont = QuestionFont(26, true, false);
    m_strImagDir = folders.program + "/imag";
    m_strPastePath = folders.data + "/StuImage.jpg";
    m_timuList.clear();
    m_doc.m_entities.SetBoard(this);
}

PaintBoard::~PaintBoard() {
    m_doc.m_entities.RemoveAllEntities();
    m_currentshowarray.clear();
    m_pageList.clear();
    m_bPageMode = false;
}

Rect PaintBoard::OnInitDialog() {
    m_nScreenCy = host_.ScreenHeight();
    m_strokePoints.clear();
    m_doc.m_entities.RemoveAllEntities();
    CreateCanvas();
    CreateScrollBars();
    const int x = m_rcBoard.left - m_nBorder;
    const int y = std::max(0, m_rcBoard.top - m_nBorder - m_nCaption);
    const int w = m_bmBackground.width + 2 * m_nBorder;
    int h = m_bmBackground.height + 2 * m_nBorder + m_nCaption;
    if (h > m_nScreenCy) {
        h = m_nScreenCy;
        m_bTallerThanScreen = true;
    }
    m_nTimerInterval = 15;
    host_.SetTimer(kTailTimer, m_nTimerInterval);
    return {x, y, x + w, y + h};
}

void PaintBoard::OnClose() {
    if (m_pOwnerState) m_pOwnerState->Set(0);
    host_.KillTimer(kTailTimer);
}

void PaintBoard::OnTimer(int id) {
    if (id == kDragTimer && host_.HasParent()) host_.SendToParent(UM_DRAW_DONE, 0, 0);
    if (id == kDragTimer || id == kTailTimer) PruneTail();
}

void PaintBoard::PruneTail() {
    // Only a pruned point changes what the pen shows; an idle board repaints nothing.
    if (m_tailPoints.empty()) return;
    m_tailPoints.pop_back();
    if (m_nTool == 0 || m_nTool == 6) Invalidate(nullptr, true);
}

void PaintBoard::SetScale(int width, int height) {
    m_fShowWidth = static_cast<float>(width);
    m_fShowHeight = static_cast<float>(height);
}

void PaintBoard::Invalidate(const Rect* area, bool) {
    canvas_.EntitiesChanged();
    if (area == nullptr) {
        // The canvas, or the page view, finds out what changed; the frame
        // shows it again wherever feedback was drawn.
        frameDirty_ += overlay_;
    } else {
        const QRect r = QRect(area->left, area->top, area->Width(), area->Height()).normalized();
        frameDirty_ += r;
        // Only the page view reads it: outside page mode it would only grow.
        if (m_bPageMode) pageDamage_ += r;
    }
    host_.RequestPaint(nullptr);
}

std::intptr_t PaintBoard::SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    return host_.HasParent() ? host_.SendToParent(msg, wParam, lParam) : 0;
}

std::unique_ptr<gfx::Canvas> PaintBoard::WindowDC() {
    EnsureFrame();
    // Whatever is drawn here differs from the canvas until the window is repainted.
    overlay_ = QRegion(frame_.rect());
    const Rect whole{0, 0, frame_.width(), frame_.height()};
    host_.RequestPaint(&whole);
    return std::make_unique<gfx::Canvas>(&frame_);
}

bool PaintBoard::TrackPointer(const std::function<void(Point)>& onMove) {
    return host_.TrackPointer(onMove);
}

}  // namespace crest::ink
