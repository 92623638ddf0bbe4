#pragma once
// The mouse cursor a window shows.

#include <QPoint>
#include <functional>
#include <string>

namespace crest::ui {

enum class CursorShape {
    kArrow,
    kCross,
    kHand,
    kIBeam,
    kWait,
    kNo,
    kSizeAll,
    kSizeNwse,  // diagonal: top left to bottom right
    kSizeNesw,  // diagonal: top right to bottom left
    kSizeWe,
    kSizeNs,
    kBlank,
    kImage,  // a picture of the skin (SetCursorImage)
};

struct Cursor {
    CursorShape shape = CursorShape::kArrow;
    std::string image;  // kImage: the skin picture
    QPoint hotSpot;
};

// Moves the pointer to a screen point, through the seam below: by default
// the platform's pointer, which the offscreen platform cannot move.
void SetCursorPos(QPoint screenPt);
// The seam: who moves the pointer (an empty function: the platform). Installs
// `handler` and returns the one it replaces. Tests use testing::CursorMoves.
using CursorMoveHandler = std::function<void(QPoint screenPt)>;
CursorMoveHandler SetCursorMoveHandler(CursorMoveHandler handler);
// Where the mouse pointer is, in screen coordinates.
QPoint CursorScreenPos();

}  // namespace crest::ui
