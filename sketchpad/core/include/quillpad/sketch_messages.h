#pragma once
// The messages the sketchpad's exports and its own windows post to the
// drawing window "NormalWnd" (wparam always 0). They stay inside the library.

#include <array>
#include <cstdint>

#include "platform/win/types.h"

namespace quillpad {

namespace win = crest::win;

inline constexpr const char* kDrawingWindowTitle = "NormalWnd";
inline constexpr const char* kCanvasWindowTitle = "NormalPaintWnd";
inline constexpr const char* kPenBarTitle = "NormalEpenWnd";
inline constexpr const char* kPenSettingTitle = "NormalPenSetWnd";
inline constexpr const char* kClearSliderTitle = "NormalClearWnd";
inline constexpr const char* kEraserCursorTitle = "EraserWnd";

// Input passes through to what lies beneath.
inline constexpr win::MessageId WM_SKETCH_SELECT_MSG = win::kWmUser + 1;
// Pen mode; input is caught again.
inline constexpr win::MessageId WM_SKETCH_DRAW_MSG = win::kWmUser + 2;
// Payload PenPayload: the pen's colour (its alpha kept) and width.
inline constexpr win::MessageId WM_SKETCH_SET_PEN_MSG = win::kWmUser + 4;
inline constexpr win::MessageId WM_SKETCH_ERASER_MSG = win::kWmUser + 5;
// Every stroke and the redo list go, the canvas is cleared, input passes.
inline constexpr win::MessageId WM_SKETCH_CLEAR_MSG = win::kWmUser + 6;
inline constexpr win::MessageId WM_SKETCH_RECALL_MSG = win::kWmUser + 7;   // undo
inline constexpr win::MessageId WM_SKETCH_RECOVER_MSG = win::kWmUser + 8;  // redo
inline constexpr win::MessageId WM_SKETCH_SCREENSHOT_MSG = win::kWmUser + 9;
// lparam 1: the highlighter on, 0: off.
inline constexpr win::MessageId WM_SKETCH_FLUORESCENT_MSG = win::kWmUser + 10;
// Payload std::string: the shape of the following strokes, UTF-8.
inline constexpr win::MessageId WM_SKETCH_SHAPE_MSG = win::kWmUser + 11;

// The payload of WM_SKETCH_SET_PEN_MSG: red, green, blue, width.
using PenPayload = std::array<std::int32_t, 4>;

}  // namespace quillpad
