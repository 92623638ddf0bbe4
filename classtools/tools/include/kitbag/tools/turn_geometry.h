#pragma once
// Integer screen geometry shared by the ruler and the protractor: turning a
// point about a centre, the point-in-outline test of a turned quadrilateral,
// and the angle a drag turns about a centre.

#include <array>

#include "common/geometry/point.h"
#include "common/geometry/rect.h"

namespace kitbag::tools {

// The tools' point and rectangle are the logic level's shared ones. A box
// keeps left, top, right, bottom (right and bottom outside it): the tools'
// geometry moves single edges (a drag kept on the screen sets one edge and the
// opposite from it, a grip moves one or two edges), so it keeps edges rather
// than the window layer's origin and size; the tool windows convert it where
// they place a control or a widget.
using Point = crest::geo::Point;
using Box = crest::geo::Rect;

// A square of side `side` centred on `p` (side / 2 on each side).
Box SquareAround(Point p, int side);

// Four corners: top-left, top-right, bottom-right, bottom-left.
using Outline = std::array<Point, 4>;

Outline OutlineOf(const Box& box);

// (x, y) turned about `centre` by `degrees` (positive turns clockwise on the
// screen), each coordinate rounded by adding 0.5 and cutting toward zero.
Point TurnPoint(Point p, Point centre, double degrees);
Outline TurnOutline(const Outline& outline, Point centre, double degrees);

// Even-odd crossing test against the four edges (the last edge back to the
// first corner).
bool PointInOutline(const Outline& outline, Point p);

// Distance between two points.
double Distance(Point a, Point b);

// The unsigned angle in degrees between centre->from and centre->to, by the
// law of cosines. 0 when either point lies on the centre.
double AngleAt(Point centre, Point from, Point to);

// The angle a drag from `previous` to `cursor` turns about `centre`: positive
// when the cursor goes clockwise on the screen, negative otherwise. 0 when
// the cursor or the previous point lies on the centre.
double RotationStep(Point centre, Point previous, Point cursor);

}  // namespace kitbag::tools
