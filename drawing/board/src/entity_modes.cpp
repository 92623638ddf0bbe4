/*
 * Implements the three draw modes behind CEntity::Draw: normal repaints an entity's area, selected
 * shows its tracker and runs a drag, and refresh paints it onto a canvas. The handlers hold no
 * state, so one static instance of each serves every entity. All of them set the tracker rectangle
 * before using it, as each mode needs different bounds. A finished drag is recorded first, if
 * recording is pending, and then applied to the entity.
 */
#include "drawing/board/entity_modes.h"

#include "drawing/board/entity_painter.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

// The origin is zero without a board and for entities that do not follow scrolling.
Point OriginOf(const CEntity& e, const IDrawBoard* board) {
    return (board != nullptr && e.UsesScrollOrigin()) ? board->ScrollOrigin() : Point{};
}

// Sets the bounds in window coordinates and has the board repaint them.
class NormalMode final : public DrawModeHandler {
  public:
    void Run(CEntity& e, IDrawBoard* board, gfx::Canvas*) const override {
        e.m_tracker.m_rect = e.NormalBounds(OriginOf(e, board));
        if (board == nullptr) return;
        // The tracker's border lies outside m_rect, so the true rectangle is needed to wipe it as
        // well.
        const Rect area = e.m_tracker.TrueRect();
        board->Invalidate(&area, true);
    }
};

// Shows the tracker and lets the user drag the entity.
class SelectedMode final : public DrawModeHandler {
  public:
    void Run(CEntity& e, IDrawBoard* board, gfx::Canvas* dc) const override {
        if (board == nullptr) return;
        const Point origin = OriginOf(e, board);
        e.m_tracker.m_rect = e.TrackBounds().Offset(Point{} - origin);
        if (dc != nullptr) DrawTracker(e.m_tracker, *dc);

        // The offset rectangle served only for drawing the tracker; the drag runs on the bounds
        // without the offset, and r.origin carries the offset along.
        e.m_tracker.m_rect = e.TrackBounds();
        DragResult r;
        r.before = e.m_tracker.m_rect;
        r.beforeTrue = e.m_tracker.TrueRect();
        r.origin = origin;
        // The entity was picked at m_ptPick, so a drag from there moves it even
        // where its tracker is too thin to be hit (a straight stroke).
        if (e.m_tracker.HitTest(e.m_ptPick) == RectTracker::kHitNothing) {
            // Both drag paths leave here when nothing moved or the drag was cancelled, so no move
            // is recorded or applied.
            if (!TrackAsMove(e, *board)) return;
        } else if (!e.m_tracker.Track(*board, e.m_ptPick, false)) {
            return;
        }
        r.after = e.m_tracker.m_rect;
        // For example, a left edge going from 10 to 35 with origin 0 gives 25.
        r.delta = r.after.TopLeft() + origin - r.before.TopLeft();
        // The pending request is cleared once used, so one request records one move.
        if (e.RecordsMove() && board->RecordOpPending()) {
            RecordMove(*board, r.delta, e.MoveNotice());
            board->ClearRecordOp();
        }
        e.ApplyDrag(*board, r);
    }

  private:
    // Moves the rectangle with the pointer and reports whether it ended somewhere else. Every step
    // is computed from the starting rectangle and not from the last step, so errors cannot add up;
    // a cancelled drag restores it.
    static bool TrackAsMove(CEntity& e, IDrawBoard& board) {
        const Rect before = e.m_tracker.m_rect;
        const Point start = e.m_ptPick;
        const bool released = board.TrackPointer([&](Point p) {
            e.m_tracker.m_rect =
                RectTracker::DragStep(before, RectTracker::kHitMiddle, start, p, false);
        });
        if (!released) e.m_tracker.m_rect = before;
        return released && !(e.m_tracker.m_rect == before);
    }
};

class RefreshMode final : public DrawModeHandler {
  public:
    void Run(CEntity& e, IDrawBoard* board, gfx::Canvas* dc) const override {
        RunRefresh(e, board, dc);
    }
};

}  // namespace

// Rescaling comes before painting so that the new coordinates are the ones drawn. AfterRefresh
// runs even when there is no canvas.
void RunRefresh(CEntity& e, IDrawBoard* board, gfx::Canvas* dc) {
    e.m_tracker.m_rect = e.BoardBounds();
    if (board != nullptr && board->RescalePending()) e.Rescale();
    if (dc != nullptr) PaintEntity(e, *dc, board);
    e.AfterRefresh();
}

// Replaces the board's operation points, then notifies the parent, which can read them at that
// moment. A move by (5, -3) leaves four entries: the kOpMove marker and (5, -3) three times.
void RecordMove(IDrawBoard& board, Point delta, std::uint32_t notice) {
    auto& ops = board.OpPoints();
    ops.clear();
    ops.push_back({kOpMove, 0});
    for (int i = 0; i < 3; ++i) ops.push_back({delta.x, delta.y});
    board.SendToParent(notice, 0, 0);
}

const DrawModeHandler* HandlerForMode(int drawMode) {
    static const NormalMode normal;
    static const SelectedMode selected;
    static const RefreshMode refresh;
    switch (drawMode) {
        case dmNormal:
            return &normal;
        case dmSelected:
            return &selected;
        case dmRefresh:
            return &refresh;
        default:
            return nullptr;
    }
}

}  // namespace crest::ink
