#pragma once
// What the board's logic asks of the window that shows it. The drawing board
// window implements it; tests use a recording stand-in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "drawing/board/geometry.h"

namespace crest::ink {

class BoardHost {
  public:
    virtual ~BoardHost() = default;

    // The client area's size, and the screen's height.
    virtual Size ClientSize() const = 0;
    virtual int ScreenHeight() const = 0;
    // The window shows the board's picture again on its next loop turn.
    virtual void RequestPaint() = 0;

    // The parent window's messages: nothing is sent or posted without one.
    virtual bool HasParent() const = 0;
    virtual std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    virtual void PostToParent(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;

    // Timers of the board window; each tick reaches PaintBoard::OnTimer.
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    // Modal pointer tracking (see IDrawBoard::TrackPointer).
    virtual bool TrackPointer(const std::function<void(Point)>& onMove) = 0;
    virtual void SetCursorResource(int id) = 0;

    // The in-place text editor's rectangle (window coordinates) while it is shown.
    virtual std::optional<Rect> ShownEditorRect() const = 0;
};

}  // namespace crest::ink
