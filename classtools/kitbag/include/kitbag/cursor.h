#pragma once
// The mouse position on the screen, as the palette reads it.

#include <QPoint>

namespace kitbag {

QPoint CursorPosition();

}  // namespace kitbag
