/*
 * Paints each entity class onto a canvas and works out the area it covers. Two visitors share the
 * job: Painter draws and AreaFinder measures, so a change to how a class is drawn usually needs
 * the same change in its area. Lines and freehand strokes go to a stroke rasteriser when the
 * target image and the page shift allow it, and otherwise through GdiPen. The shape test for that
 * is also available to callers through StrokeKind and StrokeShapeOf. The check marks and the
 * selection tracker are drawn here too.
 */
#include "drawing/board/entity_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/fill.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"
#include "platform/gfx/canvas.h"
#include "platform/text/codepage.h"
#include "stroke_raster.h"
#include "stroke_shape.h"

namespace crest::ink {
namespace {

// Fields left empty or zero keep the canvas font's defaults. The height's sign is dropped, so -16
// and 16 both give 16 pixels, and a weight of 600 or more counts as bold.
gfx::Font FontOf(const LogFont& lf) {
    gfx::Font f;
    if (!lf.lfFaceName.empty()) f.family = text::Utf16ToUtf8(lf.lfFaceName);
    if (lf.lfHeight != 0) f.pixelSize = std::abs(lf.lfHeight);
    f.bold = lf.lfWeight >= 600;
    f.italic = lf.lfItalic != 0;
    f.underline = lf.lfUnderline != 0;
    return f;
}

QRect ToQRect(const Rect& r) {
    const Rect n = r.Normalized();
    return QRect(n.left, n.top, n.Width(), n.Height());
}

// The outline of a GDI shape (right and bottom excluded) for a pen of width w.
QRectF Inset(const QRect& r, int w) {
    // Half the pen lies on each side of a path, so a pen of 4 on a 100 wide box needs a path 96
    // wide, starting 2 in, to stay inside it.
    const double h = std::max(1, w) / 2.0;
    return QRectF(r.x() + h, r.y() + h, r.width() - 2 * h, r.height() - 2 * h);
}

// The stroked classes' pen: a solid pen of the entity's width and colour, the
// null brush, and the copy-pen or mask-pen raster operation. The copy pen
// draws through the canvas; the mask pen (pen AND screen, a highlighter) is a
// raster operation the canvas's shapes do not offer, so it paints with that
// operation straight into the canvas's image.
class GdiPen {
  public:
    // Saves the canvas's pen and brush in the initialisers, before the body replaces them. The
    // object must not outlive the canvas, which it holds by reference.
    GdiPen(gfx::Canvas& dc, const CEntity& e)
        : dc_(dc),
          oldPen_(dc.CurrentPen()),
          oldBrush_(dc.CurrentBrush()),
          pen_(gfx::Pen::Solid(std::max(1, e.m_nWidth), e.m_crColor)),
          mask_(e.m_bMaskPen != 0) {
        dc_.SelectPen(pen_);
        dc_.SelectBrush(gfx::Brush::Null());
        dc_.SetAntialias(false);
    }
    ~GdiPen() {
        dc_.SelectPen(oldPen_);
        dc_.SelectBrush(oldBrush_);
        // Antialiasing is switched on whatever it was before; only the pen and brush return to
        // their earlier values.
        dc_.SetAntialias(true);
    }
    // A copy would restore the canvas a second time, possibly after another pen had been selected.
    GdiPen(const GdiPen&) = delete;
    GdiPen& operator=(const GdiPen&) = delete;

    // Lines and strokes: drawn by the stroke rasteriser when the target is
    // a 32-bit image (always, for a board), else through the canvas.
    void Polyline(const std::vector<Point>& pts) {
        if (pts.size() < 2) return;
        if (CanRasterStrokes(dc_.Target())) {
            // The components are taken apart and repacked because ColorRef and QRgb order red and
            // blue differently.
            const ColorRef c = pen_.colour;
            RasterPolyline(dc_.Target(), pts.data(), pts.size(), pen_.width,
                           qRgb(gfx::GetRValue(c), gfx::GetGValue(c), gfx::GetBValue(c)), mask_,
                           dc_.Clip() ? &*dc_.Clip() : nullptr);
            return;
        }
        std::vector<QPointF> f;
        f.reserve(pts.size());
        for (const Point& p : pts) f.emplace_back(p.x, p.y);
        // The canvas has no mask operation, so only the copy pen may use its own shapes.
        if (!mask_) return dc_.Polyline(f);
        Masked([&](QPainter& p) { p.drawPolyline(f.data(), static_cast<int>(f.size())); });
    }
    void Rectangle(const QRect& r) {
        if (!mask_) return dc_.Rectangle(r);
        Masked([&](QPainter& p) { p.drawRect(Inset(r, pen_.width)); });
    }
    void RoundRect(const QRect& r, int rx, int ry) {
        if (!mask_) return dc_.RoundRect(r, rx, ry);
        Masked([&](QPainter& p) { p.drawRoundedRect(Inset(r, pen_.width), rx / 2.0, ry / 2.0); });
    }
    void Ellipse(const QRect& r) {
        if (!mask_) return dc_.Ellipse(r);
        Masked([&](QPainter& p) { p.drawEllipse(Inset(r, pen_.width)); });
    }

  private:
    template <class F>
    void Masked(F&& draw) {
        QImage& target = dc_.Target();
        if (target.isNull()) return;
        // A new painter on the same image knows nothing of the canvas's settings, so the clip, pen
        // and brush have to be set again.
        QPainter p(&target);
        if (dc_.Clip()) p.setClipRect(*dc_.Clip());
        // A bitwise AND of pen and picture: a yellow pen turns white into yellow and leaves black
        // text black.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.setPen(pen_.ToQPen());
        p.setBrush(Qt::NoBrush);
        draw(p);
    }

    gfx::Canvas& dc_;
    gfx::Pen oldPen_;
    gfx::Brush oldBrush_;
    gfx::Pen pen_;
    bool mask_;
};

class Painter final : public EntityVisitor {
  public:
    Painter(gfx::Canvas& dc, const IDrawBoard* board)
        : dc_(dc), board_(board), pageMode_(board != nullptr && board->PageMode()) {}

    void Visit(CLine& e) override {
        // When this returns false nothing has been drawn yet, and the pen below paints the whole
        // line.
        if (Rasterise(e)) return;
        GdiPen pen(dc_, e);
        const int y1 = pageMode_ ? e.ShiftedY(e.m_pt1.y) : e.m_pt1.y;
        const int y2 = pageMode_ ? e.ShiftedY(e.m_pt2.y) : e.m_pt2.y;
        const int x1 = pageMode_ ? e.ShiftedX(e.m_pt1.x) : e.m_pt1.x;
        const int x2 = pageMode_ ? e.ShiftedX(e.m_pt2.x) : e.m_pt2.x;
        pen.Polyline({{x1, y1}, {x2, y2}});
    }

    void Visit(CLineEx& e) override {
        if (e.m_points.size() < 2) return;
        if (Rasterise(e)) return;
        GdiPen pen(dc_, e);
        // In page mode the shifted points go into a separate buffer, so the entity's own points
        // stay unchanged.
        if (pageMode_) {
            strokePoints_.clear();
            strokePoints_.reserve(e.m_points.size());
            for (const Point& p : e.m_points)
                strokePoints_.push_back({e.ShiftedX(p.x), e.ShiftedY(p.y)});
            pen.Polyline(strokePoints_);
        } else {
            pen.Polyline(e.m_points);
        }
    }

    // Builds the mark over a copy of the 20 x 20 pixels beneath it, then stretches the result to
    // m_nSize. With a size of 40, mark and copied background are both doubled.
    void Visit(CCheck& e) override {
        const QImage& mark = MarkBitmap(e.m_nMark);
        const int w = mark.width(), h = mark.height();
        const QRect at(e.m_ptPos.x, e.m_ptPos.y, w, h);
        QImage work = dc_.Target().copy(at).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        gfx::Canvas workDc(&work);
        // Both ways let the mark's white ground vanish: AND with white changes nothing, and the
        // other call treats white as transparent.
        if (e.m_bMaskPen)
            workDc.BitBlt(QRect(0, 0, w, h), mark, QPoint(0, 0), gfx::RasterOp::kSrcAnd);
        else
            workDc.TransparentBlt(QRect(0, 0, w, h), mark, QRect(0, 0, w, h), 0xFFFFFF);
        dc_.StretchBlt(QRect(e.m_ptPos.x, e.m_ptPos.y, e.m_nSize, e.m_nSize), work, QRect(),
                       gfx::RasterOp::kSrcCopy, false);
    }

    void Visit(CRectangle& e) override {
        GdiPen pen(dc_, e);
        const QRect r = ToQRect(Shifted(e.BoardBounds(), pageMode_, e));
        // A zero corner size means square corners.
        if (e.m_ptCorner == Point{})
            pen.Rectangle(r);
        else
            pen.RoundRect(r, e.m_ptCorner.x, e.m_ptCorner.y);
    }

    void Visit(CText& e) override {
        const gfx::Font oldFont = dc_.CurrentFont();
        dc_.SelectFont(FontOf(e.m_lf));
        dc_.SetBkMode(true);
        dc_.SetTextColor(e.m_crColor);
        QRect r = ToQRect(Shifted(e.BoardBounds(), pageMode_, e));
        dc_.DrawText(e.m_strText, &r, CText::kTextFlags);
        // The font and the background mode are put back by hand here, as no guard object does it;
        // the text colour is left changed.
        dc_.SelectFont(oldFont);
        dc_.SetBkMode(false);
    }

    void Visit(CCircle& e) override {
        GdiPen pen(dc_, e);
        pen.Ellipse(ToQRect(Shifted(e.BoardBounds(), pageMode_, e)));
    }

    void Visit(CImageEntity& e) override {
        // The shift applies in every mode, unlike for lines and rectangles. The size is passed as
        // the plain difference of the corners, where -1 stands for the picture's own size.
        e.m_pViewer->Render(&dc_, e.ShiftedX(e.m_pt1.x), e.ShiftedY(e.m_pt1.y),
                            e.m_pt2.x - e.m_pt1.x, e.m_pt2.y - e.m_pt1.y);
    }

    void Visit(CFill& e) override {
        const Rect r = Shifted(e.BoardBounds(), true, e);
        dc_.FillSolid(QRect(r.left, r.top, r.Width(), r.Height()), e.m_crBlock);
    }

    void Visit(CCube& e) override {
        // The shift stays a float here, since the cube's edges are drawn at fractional positions.
        PaintCubeLines(dc_, QPointF(e.m_pt1.x + e.m_fShiftX, e.m_pt1.y + e.m_fShiftY),
                       QPointF(e.m_pt2.x + e.m_fShiftX, e.m_pt2.y + e.m_fShiftY),
                       gfx::Pen::Solid(std::max(1, e.m_nWidth), e.m_crColor));
    }

    void Visit(CPolygons& e) override {
        const std::size_t n = e.m_vertices.size();
        // Fewer than two vertices leave nothing to draw, and two are drawn as a single line rather
        // than a closed shape.
        if (n < 2) return;
        const gfx::Pen oldPen = dc_.CurrentPen();
        const gfx::Brush oldBrush = dc_.CurrentBrush();
        dc_.SetAntialias(true);
        dc_.SelectPen(gfx::Pen::Solid(std::max(1, e.m_nWidth), e.m_crColor));
        dc_.SelectBrush(gfx::Brush::Null());
        points_.clear();
        for (const Point& p : e.m_vertices)
            points_.emplace_back(static_cast<double>(p.x) + e.m_fShiftX,
                                 static_cast<double>(p.y) + e.m_fShiftY);
        if (n == 2)
            dc_.Line(points_[0], points_[1]);
        else
            dc_.Polygon(points_);
        dc_.SelectPen(oldPen);
        dc_.SelectBrush(oldBrush);
    }

  private:
    // A stroke on a 32-bit picture goes straight to the rasteriser.
    bool Rasterise(CEntity& e) {
        // Tries the direct route and returns false, without touching the picture, if the image
        // format or the stroke's shift rules it out. The caller then has to draw the stroke
        // itself.
        if (!CanRasterStrokes(dc_.Target())) return false;
        StrokeShape shape;
        if (!StrokeShapeOf(e, board_, &shape)) return false;
        RasterTarget target = RasterTarget::Of(dc_.Target());
        // The rasteriser works on the image and not through the canvas, so the clip has to be cut
        // into its area here.
        if (dc_.Clip()) target.area &= *dc_.Clip();
        RasterStroke(target, shape);
        return true;
    }

    static Rect Shifted(const Rect& r, bool shift, const CEntity& e) {
        if (!shift) return r;
        return {e.ShiftedX(r.left), e.ShiftedY(r.top), e.ShiftedX(r.right), e.ShiftedY(r.bottom)};
    }

    gfx::Canvas& dc_;
    const IDrawBoard* board_;
    bool pageMode_;
    std::vector<QPointF> points_;
    std::vector<Point> strokePoints_;
};

// Where each class paints, for the board's cached canvas.
class AreaFinder final : public EntityVisitor {
  public:
    void Visit(CLine& e) override {
        // Areas are in the entity's own coordinates, without the page shift that Painter adds.
        Stroked(Rect::FromPoints(e.m_pt1, e.m_pt2), e);
        stroke = true, points = 2;
    }
    // The box the stroke keeps of its points (every change of them moves it).
    void Visit(CLineEx& e) override {
        Stroked(Rect::FromPoints(e.m_pt1, e.m_pt2), e);
        // Same limit as in Painter: a stroke with fewer than two points paints nothing.
        stroke = e.m_points.size() >= 2, points = e.m_points.size();
    }
    void Visit(CCheck& e) override {
        fixed = true;
        // It reads the 20 x 20 mark area and writes its own size.
        const int side = std::max(e.m_nSize, 20);
        area = {e.m_ptPos.x, e.m_ptPos.y, e.m_ptPos.x + side, e.m_ptPos.y + side};
    }
    void Visit(CRectangle& e) override { Stroked(e.BoardBounds(), e); }
    void Visit(CText& e) override {
        const Rect r = e.BoardBounds().Normalized();
        // The canvas serves only to measure the text, so a shared one pixel image is enough.
        gfx::Canvas dc(&Scratch());
        dc.SelectFont(FontOf(e.m_lf));
        // At least 1 wide and high, so a box that has not been opened yet can still be measured.
        QRect calc(r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1));
        dc.DrawText(e.m_strText, &calc, CText::kTextFlags | gfx::kDtCalcRect);
        // The right side is left practically open, since text may run past its box. Half of the
        // largest value leaves room to shift or inflate the edge without overflow.
        area = {r.left - 2, r.top - 2, std::numeric_limits<std::int32_t>::max() / 2,
                std::max(r.bottom, r.top + calc.height()) + 2};
    }
    void Visit(CCircle& e) override { Stroked(e.BoardBounds(), e); }
    void Visit(CImageEntity& e) override {
        Rect r = e.BoardBounds();
        if (e.m_pViewer) {
            const Size px = e.m_pViewer->GetImageSize();
            // A difference of -1 means natural size, so the viewer's picture size stands in for
            // it.
            if (r.Width() == -1) r.right = r.left + px.cx;
            if (r.Height() == -1) r.bottom = r.top + px.cy;
        }
        area = r.Normalized().Inflated(1);
    }
    void Visit(CFill& e) override { area = e.BoardBounds().Normalized().Inflated(1); }
    void Visit(CCube& e) override {
        // Same depth as in PaintCubeLines but cut to a whole number; the margin that Stroked adds
        // covers the lost fraction.
        const int d = static_cast<int>(CCube::kDepth * static_cast<float>(e.m_pt2.x - e.m_pt1.x));
        Rect box = Rect::FromPoints(e.m_pt1, e.m_pt2).Normalized();
        // The back face is the front one moved by (d, -d). With corners (0, 0) and (100, 50) and d
        // = 30, the box becomes x 0 to 130 and y -30 to 50. A negative d works too, as Grow moves
        // whichever edge is needed.
        Grow(box, e.m_pt1 + Point{d, -d});
        Grow(box, e.m_pt2 + Point{d, -d});
        Stroked(box, e);
    }
    void Visit(CPolygons& e) override {
        if (e.m_vertices.empty()) return;
        const Point first = e.m_vertices.front();
        // Starts at the first vertex; starting from an empty box would pull the point (0, 0) into
        // the area.
        Rect box{first.x, first.y, first.x, first.y};
        for (const Point& p : e.m_vertices) Grow(box, p);
        Stroked(box, e);
    }

    // Results of the last visit. They are not reset between visits, so each query uses a new
    // finder.
    Rect area;
    bool stroke = false;
    std::size_t points = 0;
    bool fixed = false;

  private:
    static void Grow(Rect& box, Point p) {
        box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
    // A pen of the entity's width reaches that far past its path, diagonal
    // runs and round tips included, and antialiased edges one more pixel.
    void Stroked(const Rect& r, const CEntity& e) {
        // A width of 5 inflates the box by 7 on every side.
        area = r.Normalized().Inflated(std::max(1, e.m_nWidth) + 2);
    }
    static QImage& Scratch() {
        static QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        return image;
    }
};

// Draws a mark in red on white. The ground must be pure white and antialiasing off, because the
// check visitor drops only exact white and blended edge pixels would remain as a fringe.
QImage MakeMark(int mark) {
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (mark == CCheck::kWrong) {
        p.drawLine(QPointF(4, 4), QPointF(15, 15));
        p.drawLine(QPointF(15, 4), QPointF(4, 15));
    } else {
        p.drawLine(QPointF(3, 10), QPointF(8, 15));
        p.drawLine(QPointF(8, 15), QPointF(17, 4));
        if (mark == CCheck::kHalfRight) p.drawLine(QPointF(10, 6), QPointF(16, 12));
    }
    return img;
}

// A page's shift along one axis, when it is a whole number of pixels.
bool WholeShift(float f, int* d) {
    // Written as a negated range test so that NaN fails as well. The range is checked before the
    // cast, which is undefined for values an int cannot hold. 3.0 passes as 3, while 3.5 is
    // refused.
    if (!(f > -16777216.0f && f < 16777216.0f) || f != static_cast<float>(static_cast<int>(f)))
        return false;
    *d = static_cast<int>(f);
    return true;
}

// Where float and integer additions of a whole shift agree for every point.
bool ShiftExact(const Point* pts, std::size_t n, Point d) {
    // A float holds every whole number up to 2 to the 24th exactly. Coordinates are tested before
    // and after the shift, since either could pass that limit.
    constexpr int kExact = 1 << 24;
    for (std::size_t i = 0; i < n; ++i)
        if (std::abs(pts[i].x) >= kExact || std::abs(pts[i].x + d.x) >= kExact ||
            std::abs(pts[i].y) >= kExact || std::abs(pts[i].y + d.y) >= kExact)
            return false;
    return true;
}

}  // namespace

// A quick test of whether an entity is a stroke with a whole page shift, without walking its
// points. StrokeShapeOf can still refuse one that passes here, because it also checks the size of
// the coordinates.
bool StrokeKind(const CEntity& e, const IDrawBoard* board) {
    if (const auto* ex = dynamic_cast<const CLineEx*>(&e)) {
        if (ex->m_points.size() < 2) return false;
    } else if (dynamic_cast<const CLine*>(&e) == nullptr) {
        return false;
    }
    // Only receives the converted shift; the value itself is not used.
    int d;
    return board == nullptr || !board->PageMode() ||
           (WholeShift(e.m_fShiftX, &d) && WholeShift(e.m_fShiftY, &d));
}

// Describes a line or stroke for the rasteriser and returns false, leaving out unwritten, if it
// cannot be drawn that way. For a freehand stroke the shape points into the entity's own vector,
// so it must be used before those points change; a line's two ends are copied. Pass boxCurrent
// only when the stroke's box is up to date with its points.
bool StrokeShapeOf(CEntity& e, const IDrawBoard* board, StrokeShape* out, bool boxCurrent) {
    StrokeShape s;
    const CLineEx* ex = dynamic_cast<CLineEx*>(&e);
    if (ex != nullptr) {
        if (ex->m_points.size() < 2) return false;
        s.points = ex->m_points.data();
        s.count = ex->m_points.size();
    } else if (auto* line = dynamic_cast<CLine*>(&e)) {
        s.ends[0] = line->m_pt1;
        s.ends[1] = line->m_pt2;
    } else {
        return false;
    }
    if (board != nullptr && board->PageMode()) {
        if (!WholeShift(e.m_fShiftX, &s.shift.x) || !WholeShift(e.m_fShiftY, &s.shift.y))
            return false;
        // If both corners of the box are within the limit, so is every point inside it, which
        // saves checking a long stroke point by point.
        const Point box[2] = {ex != nullptr ? ex->m_pt1 : Point{},
                              ex != nullptr ? ex->m_pt2 : Point{}};
        const bool fromBox = ex != nullptr && boxCurrent;
        // The box and a plain line both have two points to test; a stroke without a current box
        // has s.count.
        if (!ShiftExact(fromBox ? box : s.Points(), fromBox || s.points == nullptr ? 2 : s.count,
                        s.shift))
            return false;
    }
    // The pen of the stroked classes: their width (at least 1) and colour.
    s.width = std::max(1, e.m_nWidth);
    const ColorRef c = e.m_crColor;
    s.rgb = qRgb(gfx::GetRValue(c), gfx::GetGValue(c), gfx::GetBValue(c));
    s.mask = e.m_bMaskPen != 0;
    *out = s;
    return true;
}

// Draws the 12 edges of the cube: four of the front face as one closed line, five visible ones and
// three hidden ones. Only the pen is restored; antialiasing stays on.
void PaintCubeLines(gfx::Canvas& dc, QPointF front1, QPointF front2, const gfx::Pen& pen) {
    const double x1 = front1.x(), y1 = front1.y(), x2 = front2.x(), y2 = front2.y();
    // The depth follows the signed width of the front face, so swapped corners send the back face
    // to the other side. It is computed in float first, like in AreaFinder, so both agree.
    const double d = static_cast<double>(CCube::kDepth * static_cast<float>(x2 - x1));
    const gfx::Pen oldPen = dc.CurrentPen();
    dc.SetAntialias(true);
    dc.SelectPen(pen);
    dc.Polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    dc.Line({x1, y1}, {x1 + d, y1 - d});
    dc.Line({x1 + d, y1 - d}, {x2 + d, y1 - d});
    dc.Line({x2 + d, y1 - d}, {x2, y1});
    dc.Line({x2 + d, y1 - d}, {x2 + d, y2 - d});
    dc.Line({x2, y2}, {x2 + d, y2 - d});
    gfx::Pen dotted = pen;
    dotted.style = gfx::PenStyle::kDot;
    dc.SelectPen(dotted);
    // The three dotted edges meet at the back face's lower left corner, the one the solid faces
    // cover.
    dc.Line({x1, y2}, {x1 + d, y2 - d});
    dc.Line({x1 + d, y1 - d}, {x1 + d, y2 - d});
    dc.Line({x1 + d, y2 - d}, {x2 + d, y2 - d});
    dc.SelectPen(oldPen);
}

// Accept calls the Visit overload for the entity's class, so a new class needs one in both
// visitors.
void PaintEntity(CEntity& e, gfx::Canvas& dc, const IDrawBoard* board) {
    Painter painter(dc, board);
    e.Accept(painter);
}

Rect PaintedArea(CEntity& e) { return ExtentOf(e).area; }

PaintedExtent ExtentOf(CEntity& e) {
    AreaFinder finder;
    e.Accept(finder);
    return {finder.area, finder.stroke, finder.points, finder.fixed};
}

// The pictures are built once, on the first call, and the returned reference stays valid
// afterwards. An unknown mark number gets the right mark.
const QImage& MarkBitmap(int mark) {
    static const QImage right = MakeMark(CCheck::kRight);
    static const QImage wrong = MakeMark(CCheck::kWrong);
    static const QImage half = MakeMark(CCheck::kHalfRight);
    if (mark == CCheck::kWrong) return wrong;
    if (mark == CCheck::kHalfRight) return half;
    return right;
}

void DrawTracker(const RectTracker& tracker, gfx::Canvas& dc) {
    QImage& target = dc.Target();
    if (target.isNull()) return;
    const Rect r = tracker.m_rect.Normalized();
    // At least 1, so the border does not disappear when the tracker reports no handle size.
    const int hs = std::max(1, tracker.HandleSize());
    QPainter p(&target);
    // Hatched border just outside the rectangle.
    QPainterPath band;
    band.addRect(QRectF(r.left - hs, r.top - hs, r.Width() + 2 * hs, r.Height() + 2 * hs));
    band.addRect(QRectF(r.left, r.top, r.Width(), r.Height()));
    // The odd-even rule leaves out the area inside both rectangles, so only the ring is hatched.
    // With a handle size of 4, a 100 x 50 box gets an outer edge of 108 x 58.
    band.setFillRule(Qt::OddEvenFill);
    p.fillPath(band, QBrush(Qt::black, Qt::BDiagPattern));
    if (tracker.HasResizeHandles()) {
        // Relies on the handle constants being consecutive from top left to left.
        for (int h = RectTracker::kHitTopLeft; h <= RectTracker::kHitLeft; ++h) {
            const Rect hr = tracker.HandleRect(h);
            p.fillRect(QRect(hr.left, hr.top, hr.Width(), hr.Height()), Qt::black);
        }
    }
}

}  // namespace crest::ink
