#pragma once
// The mouse cursor a window shows.

#include <QPoint>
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

}  // namespace crest::ui
