#pragma once
// What an entity reads of the board it belongs to and asks of its window.
// The drawing board window implements it; tests use a stand-in over an image.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/board/geometry.h"

namespace crest::gfx {
class Canvas;
}

namespace crest::ink {

// Notifications the board's parent window receives (sent synchronously).
inline constexpr std::uint32_t UM_ENTITY_PICKED = 2825;
inline constexpr std::uint32_t UM_OPERATION_RECORDED = 2826;
inline constexpr std::uint32_t UM_IMAGE_PASTED = 2827;
inline constexpr std::uint32_t UM_DRAW_DONE = 3040;

// The board's select-and-move tool code, which names a move in an operation record.
inline constexpr std::int32_t kOpMove = 15;

// One pair of an operation record: a code pair first, then points.
struct OpPair {
    std::int32_t a = 0;
    std::int32_t b = 0;
    friend bool operator==(const OpPair&, const OpPair&) = default;
};

class IDrawBoard {
  public:
    virtual ~IDrawBoard() = default;

    // m_nScrollX, m_nScrollY: board point = window point + scroll origin.
    virtual Point ScrollOrigin() const = 0;
    // m_bPageMode: the classes so marked add their vertical shift when set.
    virtual bool PageMode() const = 0;
    // m_bRescale: the current refresh pass rescales the entities.
    virtual bool RescalePending() const = 0;
    // m_nContentWidth, m_nContentHeight and the window's client size.
    virtual Size ContentSize() const = 0;
    virtual Size ClientSize() const = 0;
    // m_bRecordOp: the next completed drag is recorded into OpPoints().
    virtual bool RecordOpPending() const = 0;
    virtual void ClearRecordOp() = 0;
    // m_opPoints.
    virtual std::vector<OpPair>& OpPoints() = 0;

    // Marks a window area (null: the whole window) for repainting.
    virtual void Invalidate(const Rect* area, bool erase) = 0;
    // SendMessage to the board's parent window; the answer is ignored.
    virtual std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    // A device context of the board window, released when dropped.
    virtual std::unique_ptr<gfx::Canvas> WindowDC() = 0;
    // Modal pointer tracking: the window captures the pointer and calls
    // onMove with each pointer position (window coordinates) until the left
    // button is released (true) or Escape, the right button or a lost capture
    // ends it (false).
    virtual bool TrackPointer(const std::function<void(Point)>& onMove) = 0;
    // Shows the cursor resource with that id.
    virtual void SetCursorResource(int id) = 0;
};

}  // namespace crest::ink
