#pragma once
// The board's tools: what each does with a press, a drag and a release while
// the board draws, after the steps every tool shares (PaintBoard's
// handlers). One object per tool; the table is indexed by tool code.

#include "drawing/board/paint_board.h"

namespace crest::ink {

// Tool codes.
enum BoardToolCode : int {
    kToolPen = 0,
    kToolLine = 1,
    kToolStraightLine = 2,  // a line kept horizontal or vertical (the pen with Shift)
    kToolEraser = 3,
    kToolText = 4,
    kToolSolidPen = 6,
    kToolRightMark = 7,
    kToolWrongMark = 8,
    kToolCircle = 10,
    kToolEllipse = 11,
    kToolRectangle = 12,
    kToolPolygon = 14,
    kToolSelect = 15,
    kToolCube = 17,  // a cube of equal depth
    kToolFreeCube = 18,
};

// Operation codes of the records.
enum OperationCode : int {
    kOpStroke = 0,
    kOpLine = 1,  // lines, and ellipses (which record no points)
    kOpCircle = 10,
    kOpRectangle = 13,
    kOpPolygon = 14,
    kOpCube = 18,
    kOpPicture = 55,
};

class BoardTool {
  public:
    virtual ~BoardTool() = default;
    // The press, after the shared steps (m_ptStart, m_bStrokeAllowed and
    // timer 50 are set; `pt` is clamped).
    virtual void Down(PaintBoard& b, Point pt, const BoardPointer& e) const {}
    // A move while the drag goes on (`pt` clamped; Shift may make a pen a line).
    virtual void Move(PaintBoard& b, Point pt, const BoardPointer& e) const {}
    // The release (`pt` clamped); true when the step ended early and tells
    // the parent nothing.
    virtual bool Up(PaintBoard& b, Point pt, const BoardPointer& e) const { return false; }
};

// The tool of a code; a tool without behaviour for unknown codes.
const BoardTool& ToolFor(int code);
// The cursor of a tool: a resource id, 0 with a shape, or -1 for none.
struct ToolCursor {
    int resource = -1;
    BoardCursor shape = BoardCursor::kSystem;
};
ToolCursor CursorOfTool(int code);

// Draws the polygon under way with a side to `pt` over the window.
void PreviewPolygon(PaintBoard& b, Point pt);

// The box of a circle around `centre` through a point at `radius`, with a pen
// of `width`; a box above the top edge shrinks to touch it.
Rect CircleBox(Point centre, int radius, int width);

}  // namespace crest::ink
