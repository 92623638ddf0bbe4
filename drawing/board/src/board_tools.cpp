/*
 * Turns presses, drags and releases into shapes on the board. ToolFor picks one shared tool object
 * per tool code, two for the marks, and these hold no state of a drag: it all sits in PaintBoard,
 * such as m_ptStart, m_ptPrev and m_ptLastValid. In general Down records the operation, Move draws
 * feedback in window coordinates, and Up adds the board's origin and hands a finished entity to
 * AddNew. The polygon differs, as it grows by one corner with each press.
 */
#include "board_tools.h"

#include <cmath>

#include "drawing/board/board_messages.h"
#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/rectangle.h"

namespace crest::ink {
namespace {

// The area a shape of `box` with a pen of `width` may cover.
Rect ShapeArea(const Rect& box, int width) {
    // A width below 1 counts as 1, and 2 more are added as a margin: a pen of width 3 inflates the
    // box by 5.
    return box.Normalized().Inflated(std::max(1, width) + 2);
}

int Distance(Point a, Point b) {
    // The products are formed in double, so long distances do not overflow int. The result is cut,
    // not rounded: (0,0) to (1,1) gives 1.
    return static_cast<int>(std::sqrt(static_cast<double>(a.x - b.x) * (a.x - b.x) +
                                      static_cast<double>(a.y - b.y) * (a.y - b.y)));
}

// A line kept horizontal or vertical: the axis with the larger distance from
// the start wins, equal distances keep x.
Point Snap(Point start, Point pt) {
    // From (10,10) to (15,13) the distances are 5 and 3, so the result is (15,10).
    if (std::abs(pt.x - start.x) >= std::abs(pt.y - start.y)) return {pt.x, start.y};
    return {start.x, pt.y};
}

// The press of a drawing tool: its operation code and the point recorded,
// the pointer captured for the drag.
void Begin(PaintBoard& b, int code, Point pt) {
    b.Record(code, b.m_nLineId);
    b.Record(pt);
    b.Host().SetCapture();
}

class PenTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        // Emptied even when no stroke is allowed: Up then finds fewer than two points and ends
        // without adding a line.
        b.m_strokePoints.clear();
        if (b.m_bStrokeAllowed) {
            b.m_strokePoints.push_back(pt);
            b.m_ptPrev = b.m_ptStepMin = b.m_ptStepMax = pt;
        }
        Begin(b, kOpStroke, pt);
    }
    void Move(PaintBoard& b, Point pt, const BoardPointer&) const override {
        if (!b.m_bStrokeAllowed) return;
        b.m_strokePoints.push_back(pt);
        b.Record(pt);
        // Each move draws only the piece from the last point to this one, through Feedback and not
        // RubberBand. For that m_ptStart is moved along below, so during a pen stroke it is not
        // the point of the press.
        const Point from = b.m_ptStart;
        b.Feedback(ShapeArea(Rect::FromPoints(from, pt), b.m_nLineWidth),
                   [&](gfx::Canvas& dc) { DrawLineShape(dc, b.Pen(), from, pt); });
        b.m_ptStart = pt;
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        b.Host().ReleaseCapture();
        // A click without a move leaves one point, which makes no line. The capture is released
        // before this test because Down takes it in every case.
        if (b.m_strokePoints.size() < 2) return true;
        const Point origin = b.Origin();
        for (Point& p : b.m_strokePoints) {
            // Changed in place, so that m_stepPoints and the new CLineEx get the same drawing
            // coordinates. This waits for the release because the feedback needs window
            // coordinates.
            p = p + origin;
            b.m_stepPoints.push_back(p);
        }
        b.Record(pt);
        b.AddNew(std::make_unique<CLineEx>(b.m_strokePoints, &b));
        b.m_strokePoints.clear();
        return false;
    }
};

class LineTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        Begin(b, kOpLine, pt);
        if (b.m_bStrokeAllowed) b.m_ptPrev = b.m_ptStepMin = b.m_ptStepMax = pt;
    }
    void Move(PaintBoard& b, Point pt, const BoardPointer& e) const override {
        // Shift makes an ordinary line behave like kToolStraightLine. The snapped point is the one
        // recorded, kept and drawn.
        if (b.m_nTool == kToolStraightLine || e.shift) pt = Snap(b.m_ptStart, pt);
        b.Record(pt);
        b.m_ptPrev = pt;
        const Point from = b.m_ptStart;
        b.RubberBand(ShapeArea(Rect::FromPoints(from, pt), b.m_nLineWidth),
                     [&](gfx::Canvas& dc) { DrawLineShape(dc, b.Pen(), from, pt); });
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer& e) const override {
        b.Host().ReleaseCapture();
        // The release brings the raw pointer position, so it has to be snapped again; otherwise
        // the finished line could differ from the one shown during the drag.
        if (b.m_nTool == kToolStraightLine || e.shift) pt = Snap(b.m_ptStart, pt);
        b.Record(pt);
        const Point origin = b.Origin();
        b.AddNew(std::make_unique<CLine>(b.m_ptStart + origin, pt + origin, &b));
        return false;
    }
};

class EllipseTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer& e) const override {
        // Shares the line's press, so an ellipse starts with the code kOpLine. Its Move and Up add
        // no points to the record.
        ToolFor(kToolLine).Down(b, pt, e);
    }
    void Move(PaintBoard& b, Point pt, const BoardPointer&) const override {
        b.m_ptPrev = pt;
        const Rect box = Rect::FromPoints(b.m_ptStart, pt);
        b.RubberBand(ShapeArea(box, b.m_nLineWidth),
                     [&](gfx::Canvas& dc) { DrawEllipseShape(dc, b.Pen(), box); });
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        b.Host().ReleaseCapture();
        const Point origin = b.Origin();
        b.AddNew(std::make_unique<CCircle>(b.m_ptStart + origin, pt + origin, &b));
        return false;
    }
};

class CircleTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        Begin(b, kOpCircle, pt);
    }
    void Move(PaintBoard& b, Point pt, const BoardPointer&) const override {
        if (!b.m_bStrokeAllowed) return;
        const Point s = b.m_ptStart;
        // The test uses the radius of the last accepted point, not that of `pt`. Once the top left
        // corner of that circle lies in a saved block, m_ptPrev is no longer moved on, and the
        // preview stays as it is.
        const int before = Distance(s, b.m_ptPrev);
        if (b.InSavedBlock({s.x - before, s.y - before})) return;
        b.m_ptPrev = pt;
        const Rect box = CircleBox(s, Distance(s, pt), b.m_nLineWidth);
        // The record gets the corner of the box, pen width included, and not the pointer position.
        b.Record(box.BottomRight());
        b.RubberBand(ShapeArea(box, b.m_nLineWidth),
                     [&](gfx::Canvas& dc) { DrawEllipseShape(dc, b.Pen(), box); });
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        if (!b.m_bStrokeAllowed) return true;
        b.Host().ReleaseCapture();
        const Point s = b.m_ptStart;
        const int r = Distance(s, pt);
        const Rect box = CircleBox(s, r, b.m_nLineWidth);
        const Point origin = b.Origin();
        b.m_stepPoints.push_back(Point{s.x - r, s.y - r});
        b.m_stepPoints.push_back(Point{s.x + r, s.y + r});
        b.Record(box.BottomRight());
        b.AddNew(std::make_unique<CCircle>(box.TopLeft() + origin, box.BottomRight() + origin, &b));
        return false;
    }
};

// A shape whose rectangle may not meet a saved block: it stops at the last
// point in front of the block.
bool StopsAtBlock(PaintBoard& b, Point pt) {
    if (!b.MeetsSavedBlock(Rect::FromPoints(b.m_ptStart, pt).Normalized())) return false;
    // (-1,-1) stands for no stored point. Only the first contact stores one, 5 up and 5 to the
    // left of the pointer: contact at (200,150) keeps (195,145). Later contacts leave it alone
    // until TakeLastValid clears it.
    if (b.m_ptLastValid == Point{-1, -1}) b.m_ptLastValid = {pt.x - 5, pt.y - 5};
    return true;
}

// Gives the end point for a release: the stored point if the drag met a block, else `end`. It also
// clears the stored point, so call it once per release; a second call would return `end`, and a
// skipped one would carry the point into the next drag.
Point TakeLastValid(PaintBoard& b, Point end) {
    if (b.m_ptLastValid == Point{-1, -1}) return end;
    const Point valid = b.m_ptLastValid;
    b.m_ptLastValid = {-1, -1};
    return valid;
}

class RectangleTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        Begin(b, kOpRectangle, pt);
    }
    void Move(PaintBoard& b, Point pt, const BoardPointer&) const override {
        // The order matters: StopsAtBlock stores a point as a side effect, which must not happen
        // when no stroke is allowed, since Up then returns without taking it.
        if (!b.m_bStrokeAllowed || StopsAtBlock(b, pt)) return;
        b.m_ptPrev = pt;
        b.Record(pt);
        const Rect box = Rect::FromPoints(b.m_ptStart, pt);
        b.RubberBand(ShapeArea(box, b.m_nLineWidth),
                     [&](gfx::Canvas& dc) { DrawRectangle(dc, b.Pen(), box, {}); });
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        // Released before the test below because Down captures the pointer whether or not a stroke
        // is allowed.
        b.Host().ReleaseCapture();
        if (!b.m_bStrokeAllowed) return false;
        const Point end = TakeLastValid(b, pt);
        b.m_stepPoints.push_back(b.m_ptStart);
        b.m_stepPoints.push_back(end);
        const Point origin = b.Origin();
        b.AddNew(std::make_unique<CRectangle>(b.m_ptStart + origin, end + origin, Point{}, &b));
        return false;
    }
};

class CubeTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        Begin(b, kOpCube, pt);
    }
    void Move(PaintBoard& b, Point pt, const BoardPointer&) const override {
        if (!b.m_bStrokeAllowed || StopsAtBlock(b, pt)) return;
        // The block was tested with the raw pointer position; from here on the squared point
        // counts.
        Point end = Squared(b, pt);
        // m_ptPrev follows only the ends that fit. When one does not, the preview and the record
        // fall back to the last that did, and Up does the same.
        if (b.FitsCube(b.m_ptStart, end))
            b.m_ptPrev = end;
        else
            end = b.m_ptPrev;
        b.Record(end);
        const Point from = b.m_ptStart;
        const Rect front = Rect::FromPoints(from, end).Normalized();
        // The front face has to be normalized first, or a drag to the left would give a negative
        // width and depth. The cube's back reaches `d` above and `d` to the right of the front
        // face, so the area grows on these two sides.
        const int d = static_cast<int>(CCube::kDepth * static_cast<float>(front.Width()));
        const Rect area{front.left, front.top - d, front.right + d, front.bottom};
        b.RubberBand(ShapeArea(area, b.m_nLineWidth),
                     [&](gfx::Canvas& dc) { DrawCube(dc, b.Pen(), from, end); });
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        b.Host().ReleaseCapture();
        if (!b.m_bStrokeAllowed) return false;
        // The stored point is taken before squaring, so a cube stopped by a block still gets a
        // square front face.
        Point end = Squared(b, TakeLastValid(b, pt));
        // A cube without extent is not added. With kToolCube this also covers a purely vertical
        // drag, as only the horizontal distance counts there.
        if (end == b.m_ptStart) return false;
        if (!b.FitsCube(b.m_ptStart, end)) end = b.m_ptPrev;
        const Point origin = b.Origin();
        b.AddNew(std::make_unique<CCube>(b.m_ptStart + origin, end + origin));
        return false;
    }

  private:
    // The equal-depth cube squares its front face below the start.
    static Point Squared(const PaintBoard& b, Point pt) {
        if (b.m_nTool != kToolCube) return pt;
        // The pointer's y is ignored. From (100,100), a pointer at (140,170) gives (140,140), and
        // one at (80,170) gives (80,80).
        return {pt.x, b.m_ptStart.y + (pt.x - b.m_ptStart.x)};
    }
};

class PolygonTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer& e) const override {
        // Does not use Begin, since a polygon is built from separate presses and needs no capture.
        // Each press writes its own code and point, even one that adds no corner.
        b.Record(kOpPolygon, b.m_nLineId);
        b.Record(pt);
        const Point origin = b.Origin();
        // The first press creates the polygon and fixes its serial, colour, width and mask flag;
        // changing the pen between corners does not affect it.
        if (!b.m_pCurPolygon) {
            auto polygon = std::make_unique<CPolygons>();
            polygon->m_nId = b.NewSerial();
            polygon->m_bMaskPen = b.m_bMaskPen ? 1 : 0;
            polygon->m_crColor = b.m_crPen;
            polygon->m_pBoard = &b;
            polygon->m_nWidth = b.m_nLineWidth;
            polygon->AddVertex(pt, origin.x, origin.y);
            b.m_pCurPolygon = std::move(polygon);
            return;
        }
        // Further corners: both buttons together, or a plain left click
        // (pens and touch boards have no second button).
        const unsigned both = BoardPointer::kButtonLeft | BoardPointer::kButtonRight;
        if (e.buttons != both && e.buttons != BoardPointer::kButtonLeft) return;
        // AddVertex returns true once the polygon is complete; until then it stays in
        // m_pCurPolygon and waits for the next press.
        if (!b.m_pCurPolygon->AddVertex(pt, origin.x, origin.y)) return;
        // Complete: the preview goes, the polygon joins the drawing.
        b.RubberBand(Rect{}, [](gfx::Canvas&) {});
        b.AddNew(std::move(b.m_pCurPolygon));
    }
    // While a polygon is under way the pointer drags its next side.
    static void Preview(PaintBoard& b, Point pt) {
        if (!b.m_pCurPolygon || b.m_pCurPolygon->m_vertices.empty()) return;
        const Point origin = b.Origin();
        // The box starts at the pointer and grows over the corners in window coordinates. With the
        // pointer at (50,60), origin (100,0) and a corner at (120,30), the corner becomes (20,30)
        // and the box (20,30,50,60).
        Rect box{pt.x, pt.y, pt.x, pt.y};
        for (const Point& v : b.m_pCurPolygon->m_vertices) {
            const Point w = v - origin;
            box = {std::min(box.left, w.x), std::min(box.top, w.y), std::max(box.right, w.x),
                   std::max(box.bottom, w.y)};
        }
        const std::vector<Point> vertices = b.m_pCurPolygon->m_vertices;
        b.RubberBand(ShapeArea(box, b.m_nLineWidth), [&](gfx::Canvas& dc) {
            DrawPolygonPreview(dc, b.Pen(), vertices, origin, pt);
        });
    }
};

class EraserTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        // Up erases only if the press hit something. Without permission the flag keeps its old
        // value, which does no harm because Up then returns before reading it.
        if (b.m_bStrokeAllowed)
            b.m_bEraserHit = b.Drawing().HitTest(pt + b.Origin(), true, false) != 0;
        b.Host().SetCapture();
    }
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        if (!b.m_bStrokeAllowed) {
            b.Host().ReleaseCapture();
            return true;
        }
        // The place of the release is erased, which need not be the place of the press.
        if (b.m_bEraserHit) b.Drawing().EraseAt(pt + b.Origin());
        b.Host().ReleaseCapture();
        return false;
    }
};

class MarkTool final : public BoardTool {
  public:
    explicit MarkTool(int kind) : kind_(kind) {}
    // A mark needs no drag: press and move keep the empty defaults, and the mark is set where the
    // pointer is released.
    bool Up(PaintBoard& b, Point pt, const BoardPointer&) const override {
        b.AddNew(std::make_unique<CCheck>(pt + b.Origin(), kind_, &b));
        return false;
    }

  private:
    int kind_;
};

class SelectTool final : public BoardTool {
  public:
    void Down(PaintBoard& b, Point pt, const BoardPointer&) const override {
        b.Host().KillTimer(kDragTimer);
        b.m_bRecordOp = true;
        // The point alone; the moved entity writes the record.
        b.Record(pt);
        // The hit test comes last, when recording is switched on and the point is already written.
        b.Drawing().HitTest(pt + b.Origin(), false, true);
    }
};

// Inherits the empty handlers, so ToolFor can return a reference for every code and callers need
// no null test.
class NoTool final : public BoardTool {};

}  // namespace

// Gives callers outside this file a way to PolygonTool, which the unnamed namespace hides.
void PreviewPolygon(PaintBoard& b, Point pt) { PolygonTool::Preview(b, pt); }

Rect CircleBox(Point s, int r, int w) {
    // Centre (100,100), radius 20 and width 2 give the box (78,78,122,122).
    const int left = s.x - r - w, top = s.y - r - w;
    if (top < 0) {
        // The radius becomes one less than the distance to the top edge, and the pen width is left
        // out: centre (100,10) with radius 20 and width 2 gives (91,0,109,19). Only the top edge
        // is tested.
        const int shrunk = s.y - 1;
        return {s.x - shrunk, 0, s.x + shrunk, s.y + shrunk};
    }
    return {left, top, left + 2 * w + 2 * r, top + 2 * w + 2 * r};
}

// The tools are function statics, created at the first call and shared by all boards, so a tool
// must not keep anything about a drag in itself. kToolText has no case and gets NoTool.
const BoardTool& ToolFor(int code) {
    static const PenTool pen;
    static const LineTool line;
    static const EllipseTool ellipse;
    static const CircleTool circle;
    static const RectangleTool rectangle;
    static const CubeTool cube;
    static const PolygonTool polygon;
    static const EraserTool eraser;
    static const MarkTool right(CCheck::kRight), wrong(CCheck::kWrong);
    static const SelectTool select;
    static const NoTool none;
    switch (code) {
        case kToolPen:
        case kToolSolidPen:
            return pen;
        case kToolLine:
        case kToolStraightLine:
            return line;
        case kToolEllipse:
            return ellipse;
        case kToolCircle:
            return circle;
        case kToolRectangle:
            return rectangle;
        case kToolCube:
        case kToolFreeCube:
            return cube;
        case kToolPolygon:
            return polygon;
        case kToolEraser:
            return eraser;
        case kToolRightMark:
            return right;
        case kToolWrongMark:
            return wrong;
        case kToolSelect:
            return select;
        default:
            return none;
    }
}

ToolCursor CursorOfTool(int code) {
    // A single number in the braces sets the resource and leaves the shape at kSystem. The cross
    // needs resource 0 to select its shape. kToolPen is among the codes that take the default, -1.
    switch (code) {
        case kToolLine:
        case kToolStraightLine:
        case kToolPolygon:
            return {0, BoardCursor::kCross};
        case kToolEraser:
            return {173};
        case kToolText:
            return {170};
        case kToolSolidPen:
            return {1016};
        case kToolRightMark:
            return {165};
        case kToolWrongMark:
            return {171};
        case kToolCircle:
            return {181};
        case kToolEllipse:
            return {176};
        case kToolRectangle:
            return {175};
        case kToolSelect:
        case kToolCube:
        case kToolFreeCube:
            return {163};
        default:
            return {};
    }
}

}  // namespace crest::ink
