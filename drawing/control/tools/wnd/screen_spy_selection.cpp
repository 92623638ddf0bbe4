/*
 * Tracks the rectangle a user drags out on the screen, with its handles, buttons and label, and
 * answers each mouse event with a SpyResult: repaint, set a cursor, capture or cancel. A press
 * without a selection starts one; once a release has left an area, presses act on its buttons,
 * handles or inside. m_rcSel may be inverted during a drag, so Layout and LabelText read it
 * through Shown(). The mouse handlers hit-test what Layout last computed and do not call it, so it
 * has to run after m_rcSel changes.
 */
#include "drawing/control/tools/screen_spy_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "drawing/board/qt_geometry.h"

namespace crest::ink {
namespace {

// The cursor over handle index i (0: the selection itself).
constexpr SpyCursor kCursorIds[9] = {
    SpyCursor::kSizeAll,  SpyCursor::kSizeNwse, SpyCursor::kSizeNs,
    SpyCursor::kSizeNesw, SpyCursor::kSizeWe,   SpyCursor::kSizeWe,
    SpyCursor::kSizeNesw, SpyCursor::kSizeNs,   SpyCursor::kSizeNwse,
};

constexpr int kLabelWidth = 266;
constexpr int kLabelHeight = 22;

SpyResult Repaint() { return {SpyAction::kRepaint}; }

// handle indexes a table of nine, so it must lie in 0 to 8; OnMouseMove turns drag code 9 into 0
// first.
SpyResult WithCursor(SpyResult r, int handle) {
    r.setCursor = true;
    r.cursor = kCursorIds[handle];
    return r;
}

}  // namespace

ScreenSpySelection::ScreenSpySelection(int screenWidth, int screenHeight)
    : m_nScreenCx(screenWidth), m_nScreenCy(screenHeight) {}

void ScreenSpySelection::ResetSelection() {
    m_rcSel = {};
    m_rcHandle.fill({});
    m_bHasSel = false;
}

// min and abs undo an inverted drag: left 300 and right 100 give x 100 and width 200.
QRect ScreenSpySelection::Shown() const {
    const int x = std::min(m_rcSel.left, m_rcSel.right);
    const int y = std::min(m_rcSel.top, m_rcSel.bottom);
    return QRect(x, y, std::abs(m_rcSel.Width()), std::abs(m_rcSel.Height()));
}

bool ScreenSpySelection::HasVisibleSelection() const {
    return m_rcSel.Width() != 0 && m_rcSel.Height() != 0;
}

std::string ScreenSpySelection::LabelText() const {
    const QRect s = Shown();
    char text[96];
    std::snprintf(text, sizeof text, " 起始位置: %4d.%4d  区域大小: %4d * %4d", s.x(), s.y(),
                  s.width(), s.height());
    return text;
}

void ScreenSpySelection::Layout() {
    if (!HasVisibleSelection()) return;
    const QRect s = Shown();
    const int x = s.x(), y = s.y(), w = s.width(), h = s.height();

    // The label above the selection, inside it near the screen's top, and
    // kept on the screen at either side.
    m_rcLabel = {x + 2, y - 24, x + 268, y - 2};
    if (y - 24 < 0) m_rcLabel = {x + 2, y + 2, x + 268, y + 24};
    if (m_rcLabel.right > m_nScreenCx) {
        m_rcLabel.left = m_nScreenCx - kLabelWidth;
        m_rcLabel.right = m_nScreenCx;
    }
    // Also catches a screen narrower than the label, where aligning to the right edge has pushed
    // left below 0.
    if (m_rcLabel.left < 0) {
        m_rcLabel.left = 0;
        m_rcLabel.right = kLabelWidth;
    }

    // The buttons under its right end, or in the screen's last rows.
    m_rcOk = {x + w - 2 * kButtonWidth, y + h + 2, x + w - kButtonWidth, y + h + 28};
    m_rcCancel = {x + w - kButtonWidth, y + h + 2, x + w, y + h + 28};
    // On a screen 1080 high, a selection ending at 1070 would need rows up to 1098; the buttons
    // take 1052 to 1078 instead and can overlap the selection.
    if (y + h + 28 > m_nScreenCy) {
        m_rcOk.top = m_rcCancel.top = m_nScreenCy - 28;
        m_rcOk.bottom = m_rcCancel.bottom = m_nScreenCy - 2;
    }

    // Handles run row by row: 1 to 3 on top, 4 and 5 at the sides, 6 to 8 below. kCursorIds and
    // DragBy rely on this order. The right and bottom edges are exclusive, so -3 there means two
    // pixels before the last column or row, matching -2 at the left and top.
    const QPoint corners[8] = {
        {x - 2, y - 2},
        {x + w / 2 - 2, y - 2},
        {x + w - 3, y - 2},
        {x - 2, y + h / 2 - 2},
        {x + w - 3, y + h / 2 - 2},
        {x - 2, y + h - 3},
        {x + w / 2 - 2, y + h - 3},
        {x + w - 3, y + h - 3},
    };
    for (int i = 0; i < 8; ++i)
        m_rcHandle[i] = {corners[i].x(), corners[i].y(), corners[i].x() + kHandleSide,
                         corners[i].y() + kHandleSide};
}

// Returns 1 to 8 for a handle, 0 for the inside and -1 for neither. Handles come first because
// they overlap the selection, and where they cover one another the higher number wins.
int ScreenSpySelection::HandleAt(QPoint pt) const {
    for (int i = 8; i >= 1; --i)
        if (m_rcHandle[i - 1].Contains(FromQPoint(pt))) return i;
    return m_rcSel.Contains(FromQPoint(pt)) ? 0 : -1;
}

SpyResult ScreenSpySelection::OnLButtonDown(QPoint pt) {
    m_bButtonDown = true;
    m_ptLast = pt;
    if (m_bHasSel) {
        // Buttons are tested before handles because near the screen's bottom they can lie over the
        // selection.
        if (m_rcCancel.Contains(FromQPoint(pt))) return {SpyAction::kCancel};
        if (m_rcOk.Contains(FromQPoint(pt))) return {SpyAction::kCaptureOk};
        const int handle = HandleAt(pt);
        if (handle < 0) return {};
        // Drag code 0 means no drag, so moving the whole selection, handle 0, is stored as 9.
        m_nDragHandle = handle == 0 ? 9 : handle;
        return WithCursor({}, handle);
    }
    m_bNewSel = true;
    m_bSelecting = true;
    const int x = std::max(pt.x(), 0), y = std::max(pt.y(), 0);
    m_rcSel = {x, y, x, y};
    return Repaint();
}

void ScreenSpySelection::DragBy(int dx, int dy) {
    Rect& r = m_rcSel;
    switch (m_nDragHandle) {
        case 1:
            r.left += dx, r.top += dy;
            break;
        case 2:
            r.top += dy;
            break;
        case 3:
            r.top += dy, r.right += dx;
            break;
        case 4:
            r.left += dx;
            break;
        case 5:
            r.right += dx;
            break;
        case 6:
            r.left += dx, r.bottom += dy;
            break;
        case 7:
            r.bottom += dy;
            break;
        case 8:
            r.right += dx, r.bottom += dy;
            break;
        case 9: {
            // The whole selection moves and keeps its size at every edge.
            const int w = r.Width(), h = r.Height();
            r.left += dx, r.top += dy;
            // The inner max keeps clamp's upper bound from falling below 0. On a screen 1920 wide
            // with w = 200 and left = 1700, a dx of 50 gives 1750, held to 1720.
            r.left = std::clamp(r.left, 0, std::max(0, m_nScreenCx - w));
            r.top = std::clamp(r.top, 0, std::max(0, m_nScreenCy - h));
            r.right = r.left + w;
            r.bottom = r.top + h;
            return;
        }
        default:
            return;
    }
    // A dragged edge may cross the opposite one; the rectangle then stays inverted until
    // OnLButtonUp, so the handle goes on moving the same edge.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, m_nScreenCx);
    r.bottom = std::min(r.bottom, m_nScreenCy);
}

SpyResult ScreenSpySelection::OnMouseMove(QPoint pt) {
    if (m_bNewSel) {
        m_rcSel.right = std::min(pt.x(), m_nScreenCx);
        m_rcSel.bottom = std::min(pt.y(), m_nScreenCy);
        return Repaint();
    }
    if (m_bHasSel && m_nDragHandle != 0) {
        DragBy(pt.x() - m_ptLast.x(), pt.y() - m_ptLast.y());
        // DragBy takes steps, so the reference point must advance with each move or earlier
        // movement would be added again.
        m_ptLast = pt;
        return WithCursor(Repaint(), m_nDragHandle == 9 ? 0 : m_nDragHandle);
    }
    if (!m_bHasSel) return {};
    const int before = m_nHover;
    const Point at = FromQPoint(pt);
    m_nHover = m_rcOk.Contains(at) ? kHoverOk : m_rcCancel.Contains(at) ? kHoverCancel : 0;
    SpyResult r;
    if (m_nHover != before) r.action = SpyAction::kRepaint;
    const int handle = HandleAt(pt);
    if (handle > 0 || (handle == 0 && m_nHover == 0)) r = WithCursor(r, handle);
    return r;
}

SpyResult ScreenSpySelection::OnLButtonUp(QPoint pt) {
    if (!m_bButtonDown) return {};
    if (m_bNewSel) {
        m_bNewSel = false;
        m_bButtonDown = false;
        m_nDragHandle = 0;
        const Rect r = m_rcSel.Normalized();
        if (r.Width() == 0 || r.Height() == 0) return Repaint();
        m_bHasSel = true;
        m_rcSel = r;
        SpyResult result = Repaint();
        if (r.Contains(FromQPoint(pt))) result = WithCursor(result, 0);
        return result;
    }
    m_bButtonDown = false;
    if (m_nDragHandle == 0) return {};
    m_nDragHandle = 0;
    m_rcSel = m_rcSel.Normalized();
    // Resized down to nothing, the selection is dropped and the next press starts a new one.
    if (m_rcSel.Width() == 0 || m_rcSel.Height() == 0) m_bHasSel = false;
    return Repaint();
}

SpyResult ScreenSpySelection::OnLButtonDblClk(QPoint pt) {
    if (m_rcSel.Normalized().Contains(FromQPoint(pt))) return {SpyAction::kCaptureOk};
    m_bSelecting = false;
    ResetSelection();
    return Repaint();
}

// The first call drops what has been started; a further one, with m_bSelecting false, cancels.
SpyResult ScreenSpySelection::OnRButtonDown(QPoint) {
    if (!m_bSelecting) return {SpyAction::kCancel};
    m_bSelecting = false;
    ResetSelection();
    return Repaint();
}

SpyResult ScreenSpySelection::OnCancel() { return OnRButtonDown({}); }

}  // namespace crest::ink
