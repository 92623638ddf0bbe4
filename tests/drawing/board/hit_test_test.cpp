// Where each class is hit: the tracker's true rectangle (3 pixels outside the
// bounds), a stroke's rectangle moved by (5, 5), never a fill block.

#include <gtest/gtest.h>

#include <functional>

#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/fill.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"

namespace crest::ink {
namespace {

using Make = std::function<std::unique_ptr<CEntity>()>;

// The case holds a function rather than an entity, so the entity is built inside the running test
// and not while the table is set up.
struct HitCase {
    const char* what;
    Make make;
    Point pt;
    bool hit;
};

// The bounds 100 to 140 and 100 to 130 grow to 97 to 143 and 97 to 133. Left and top belong to the
// area, right and bottom do not: (142, 132) is a hit and (143, 110) is not.
std::unique_ptr<CEntity> Box() {
    return std::make_unique<CRectangle>(Point{100, 100}, Point{140, 130}, Point{}, nullptr);
}
// A vertical line has no width, so its rectangle is widened to 48 to 52; the 3 pixel margin makes
// it 45 to 55.
std::unique_ptr<CEntity> Vertical() {
    return std::make_unique<CLine>(Point{50, 10}, Point{50, 60}, nullptr);
}
// The ends run from right to left. The hit area is the normalised box 0 to 10 by 10 to 20 plus the
// margin, so x = 14 is outside.
std::unique_ptr<CEntity> Rising() {
    return std::make_unique<CLine>(Point{10, 10}, Point{0, 20}, nullptr);
}
// With no width of its own the stroke gets a rectangle 20 wide, 90 to 110 by 0 to 50. Moved by 5
// this becomes 95 to 115 by 5 to 55, without the 3 pixel margin of the other classes, so (94, 5)
// misses.
std::unique_ptr<CEntity> UprightStroke() {
    std::vector<Point> pts;
    for (int y = 0; y <= 50; y += 5) pts.push_back({100, y});
    return std::make_unique<CLineEx>(pts, nullptr);
}
// The square of 20 covers 100 to 120, with the margin 97 to 123; 123 itself is outside.
std::unique_ptr<CEntity> Mark() { return std::make_unique<CCheck>(Point{100, 100}, 0, nullptr); }
std::unique_ptr<CEntity> Block() {
    return std::make_unique<CFill>(Point{0, 0}, Point{100, 100}, Point{}, nullptr);
}
// The side count is a global, so it is set before the vertices are added and stays at 3
// afterwards. The hit at (42, 32) is far from the outline: the surrounding box counts, not the
// shape.
std::unique_ptr<CEntity> Triangle() {
    g_nPolygonSides = 3;
    auto p = std::make_unique<CPolygons>();
    p->AddVertex({0, 0}, 0, 0);
    p->AddVertex({40, 0}, 0, 0);
    p->AddVertex({20, 30}, 0, 0);
    return p;
}
// The corner (10, 10) is outside the curve but still a hit, because the surrounding box is tested.
std::unique_ptr<CEntity> Ellipse() {
    return std::make_unique<CCircle>(Point{10, 10}, Point{30, 40}, nullptr);
}
std::unique_ptr<CEntity> TextBox() {
    return std::make_unique<CText>(Point{10, 10}, Point{60, 30}, "x");
}
// No picture is loaded; the two corners alone give the hit area, whose right side is 60 + 3 = 63.
std::unique_ptr<CEntity> Picture() {
    return std::make_unique<CImageEntity>(Point{10, 10}, Point{60, 30}, nullptr);
}
// The corners are given bottom-right first, so a hit at (12, 12) shows that the rectangle is
// normalised before the test.
std::unique_ptr<CEntity> Cube() { return std::make_unique<CCube>(Point{60, 40}, Point{10, 10}); }

class HitTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTable, Pick) {
    const HitCase& c = GetParam();
    std::unique_ptr<CEntity> e = c.make();
    EXPECT_EQ(e->Pick(c.pt), c.hit) << c.what << " at (" << c.pt.x << ", " << c.pt.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Classes, HitTable,
    ::testing::Values(HitCase{"rectangle inside", Box, {120, 115}, true},
                      HitCase{"rectangle 3 px out, top-left", Box, {97, 97}, true},
                      HitCase{"rectangle 4 px out", Box, {96, 110}, false},
                      HitCase{"rectangle bottom-right of true rect", Box, {142, 132}, true},
                      HitCase{"rectangle past true rect", Box, {143, 110}, false},
                      HitCase{"vertical line, widened by 2 + 3", Vertical, {45, 30}, true},
                      HitCase{"vertical line, too far left", Vertical, {44, 30}, false},
                      HitCase{"rising line inside its box", Rising, {5, 15}, true},
                      HitCase{"rising line beyond", Rising, {14, 15}, false},
                      HitCase{
                          "stroke: rect moved by 5, left edge in", UprightStroke, {95, 5}, true},
                      HitCase{"stroke: just left of the moved rect", UprightStroke, {94, 5}, false},
                      HitCase{"stroke: 4 px beyond bottom-right", UprightStroke, {114, 54}, true},
                      HitCase{"stroke: 5 px beyond right", UprightStroke, {115, 30}, false},
                      HitCase{"stroke: top-left corner itself", UprightStroke, {90, 0}, false},
                      HitCase{"mark inside", Mark, {110, 110}, true},
                      HitCase{"mark 3 px out", Mark, {122, 122}, true},
                      HitCase{"mark 4 px out", Mark, {123, 110}, false},
                      HitCase{"fill block never", Block, {50, 50}, false},
                      HitCase{"triangle box", Triangle, {42, 32}, true},
                      HitCase{"triangle outside", Triangle, {44, 10}, false},
                      HitCase{"ellipse box corner", Ellipse, {10, 10}, true},
                      HitCase{"text box", TextBox, {59, 29}, true},
                      HitCase{"picture outside", Picture, {64, 20}, false},
                      HitCase{"cube normalised", Cube, {12, 12}, true}));

// The remembered point is the starting point of a later drag. A stroke shifts the pointer back by
// (5, 5) instead of moving its rectangle, so it stores (95, 15) for (100, 20).
TEST(HitTest, PickRemembersThePointAndAStrokeTheShiftedOne) {
    auto box = Box();
    box->Pick({120, 115});
    EXPECT_EQ(box->m_ptPick, (Point{120, 115}));
    auto stroke = UprightStroke();
    stroke->Pick({100, 20});
    EXPECT_EQ(stroke->m_ptPick, (Point{95, 15}));
}

}  // namespace
}  // namespace crest::ink
