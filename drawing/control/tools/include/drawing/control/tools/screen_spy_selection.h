#pragma once
// What the screen-region capture dialog knows of the region being chosen:
// the selection, its eight handles, the two buttons and the label under or
// inside it, and how pointer input and Escape change them. No widget; the
// dialog (CScreenSpyDlg) paints from it and acts on what it answers.
//
// Rectangles are in screen pixels, left/top inside and right/bottom outside.

#include <QPoint>
#include <QRect>
#include <array>
#include <string>

#include "drawing/board/geometry.h"

namespace crest::ink {

// What the dialog does after an input.
enum class SpyAction { kNone, kRepaint, kCaptureOk, kCancel };

// The cursor over a handle: index 0 is the selection itself (move), 1 to 8
// the handles (top-left, top-middle, top-right, middle-left, middle-right,
// bottom-left, bottom-middle, bottom-right).
enum class SpyCursor { kSizeAll, kSizeNwse, kSizeNs, kSizeNesw, kSizeWe };

// An input's outcome: what to do, and the cursor to show, if any.
struct SpyResult {
    SpyAction action = SpyAction::kNone;
    bool setCursor = false;
    SpyCursor cursor = SpyCursor::kSizeAll;
};

class ScreenSpySelection {
  public:
    static constexpr int kHoverOk = 0x10;
    static constexpr int kHoverCancel = 0x100;
    static constexpr int kButtonWidth = 51;
    static constexpr int kButtonHeight = 26;
    static constexpr int kHandleSide = 5;

    ScreenSpySelection(int screenWidth, int screenHeight);

    SpyResult OnLButtonDown(QPoint pt);
    SpyResult OnMouseMove(QPoint pt);
    SpyResult OnLButtonUp(QPoint pt);
    SpyResult OnLButtonDblClk(QPoint pt);
    SpyResult OnRButtonDown(QPoint pt);
    // Escape or the system's cancel. With a selection, Escape acts as the
    // right button; without one the dialog's cancel does the same: a started
    // selection is discarded, else the dialog ends with Cancel.
    SpyResult OnCancel();
    // Empties the selection and the handles.
    void ResetSelection();

    // Places the label, the buttons and the handles from the selection (the
    // painter does this before it draws).
    void Layout();
    // The selection normalised: x, y, width, height.
    QRect Shown() const;
    // " 起始位置: %4d.%4d  区域大小: %4d * %4d"
    std::string LabelText() const;
    bool HasVisibleSelection() const;

    // A selection dragged backwards is stored as dragged, then normalised at
    // release.
    Rect m_rcSel;
    std::array<Rect, 8> m_rcHandle{};
    Rect m_rcOk, m_rcCancel;
    Rect m_rcLabel;
    int m_nHover = 0;
    int m_nDragHandle = 0;
    bool m_bButtonDown = false;
    QPoint m_ptLast;
    bool m_bNewSel = false;
    bool m_bHasSel = false;
    bool m_bSelecting = false;
    int m_nScreenCx = 0;
    int m_nScreenCy = 0;

  private:
    // The handle under `pt` tested from 8 down to 0 (the selection); -1 for none.
    int HandleAt(QPoint pt) const;
    void DragBy(int dx, int dy);
};

}  // namespace crest::ink
