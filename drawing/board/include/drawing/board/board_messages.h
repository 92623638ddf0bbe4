#pragma once
// The drawing board's private messages, its timers and its menu commands.
// UM_ENTITY_PICKED, UM_OPERATION_RECORDED, UM_IMAGE_PASTED and UM_DRAW_DONE
// are in board.h, beside the entities that send them.

#include <cstdint>

#include "drawing/board/board.h"

namespace crest::ink {

// From the board to its parent, and (3040, 3042 to 3045) to the board.
inline constexpr std::uint32_t UM_LOAD_COMPELETE = 3041;
inline constexpr std::uint32_t UM_PAGE_PART = 3042;
inline constexpr std::uint32_t UM_PAGES_DONE = 3043;
inline constexpr std::uint32_t UM_OPEN_PICTURES = 3044;
inline constexpr std::uint32_t UM_INPUT_DONE = 3045;
// From the host to the board: lParam is the eraser's side in pixels.
inline constexpr std::uint32_t UM_SET_ERASER_SIZE = 2226;

// Scroll messages of the board's bars (to the board).
inline constexpr std::uint32_t kWmHScroll = 0x0114;
inline constexpr std::uint32_t kWmVScroll = 0x0115;

// Scroll message codes (the low word of wParam; the high word is the
// thumb's position).
inline constexpr int kSbLineUp = 0;  // also line left
inline constexpr int kSbLineDown = 1;
inline constexpr int kSbPageUp = 2;
inline constexpr int kSbPageDown = 3;
inline constexpr int kSbThumbPosition = 4;
inline constexpr int kSbThumbTrack = 5;
inline constexpr int kSbTop = 6;  // also leftmost
inline constexpr int kSbBottom = 7;
inline constexpr int kSbEndScroll = 8;

// The question menu's two commands (WM_COMMAND ids).
inline constexpr std::uint32_t kCmdMindaxis = 32773;
inline constexpr std::uint32_t kCmdManySolutions = 32774;

// Timer 10 prunes the pen tail; timer 50 runs while a drag goes on.
inline constexpr int kTailTimer = 10;
inline constexpr int kDragTimer = 50;
inline constexpr int kDragTimerPeriodMs = 50;

}  // namespace crest::ink
