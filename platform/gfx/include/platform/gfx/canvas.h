#pragma once
// A device context over a QImage: selected pen, brush, font and text colour;
// lines, shapes, text, and blits with raster operations, colour keys and
// constant alpha. Coordinates follow GDI: rectangles exclude their right and
// bottom edges.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/text_flags.h"

namespace crest::gfx {

// How the source meets the destination in BitBlt / StretchBlt.
enum class RasterOp {
    kSrcCopy,     // dst = src
    kSrcAnd,      // dst = src AND dst (the mask pass)
    kSrcPaint,    // dst = src OR dst (the image pass)
    kSrcInvert,   // dst = src XOR dst
    kNotSrcCopy,  // dst = NOT src
    kDstInvert,   // dst = NOT dst
    kBlackness,
    kWhiteness,
    kSrcOver,  // alpha blending (GDI+ DrawImage)
};

// How shapes and text meet the pixels under them.
enum class Compositing { kSourceOver, kSourceCopy, kClear };

class Canvas {
  public:
    explicit Canvas(QImage* target);
    explicit Canvas(Bitmap* target) : Canvas(&target->Image()) {}

    QImage& Target() { return *target_; }
    int Width() const { return target_->width(); }
    int Height() const { return target_->height(); }

    void SelectPen(const Pen& pen) { pen_ = pen; }
    void SelectBrush(const Brush& brush) { brush_ = brush; }
    void SelectFont(const Font& font) { font_ = font; }
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    const Font& CurrentFont() const { return font_; }
    void SetTextColor(ColorRef c, int alpha = 255) { textColour_ = c, textAlpha_ = alpha; }
    // Opaque background mode fills the text's rectangle with the background colour.
    void SetBkMode(bool transparent) { bkTransparent_ = transparent; }
    void SetBkColor(ColorRef c) { bkColour_ = c; }
    void SetCompositing(Compositing mode) { compositing_ = mode; }
    void SetAntialias(bool on) { antialias_ = on; }
    void SetClip(const QRect& clip) { clip_ = clip; }
    void ClearClip() { clip_.reset(); }
    const std::optional<QRect>& Clip() const { return clip_; }

    void MoveTo(double x, double y) { current_ = QPointF(x, y); }
    // A line from the current point to (x, y) with the selected pen; the
    // point becomes the current point.
    void LineTo(double x, double y);
    void Line(QPointF from, QPointF to);
    void Polyline(const std::vector<QPointF>& points);
    // Outlined with the pen, filled with the brush.
    void Polygon(const std::vector<QPointF>& points);
    void Rectangle(const QRect& rect);
    void RoundRect(const QRect& rect, int rx, int ry);
    void Ellipse(const QRect& rect);
    void FillRect(const QRect& rect, const Brush& brush);
    void FillSolid(const QRect& rect, ColorRef c, int alpha = 255);
    // Every pixel of `rect` (all when empty) becomes fully transparent.
    void Clear(const QRect& rect = QRect());

    // Text in `rect` by `flags` (kDt*); returns the height of the text. With
    // kDtCalcRect nothing is drawn and `rect` is set to the text's bounds.
    int DrawText(const std::string& utf8, QRect* rect, std::uint32_t flags);
    int DrawText(const std::string& utf8, QRect rect, std::uint32_t flags) {
        return DrawText(utf8, &rect, flags);
    }
    // Width and height of one line of text in the selected font.
    QSize MeasureText(const std::string& utf8) const;

    // Copies src's srcPos-based block of dst's size into dst by `op`.
    void BitBlt(const QRect& dst, const QImage& src, QPoint srcPos,
                RasterOp op = RasterOp::kSrcCopy);
    // Scales src's srcRect (all of src when empty) into dst.
    void StretchBlt(const QRect& dst, const QImage& src, const QRect& srcRect = QRect(),
                    RasterOp op = RasterOp::kSrcCopy, bool smooth = true);
    // Like StretchBlt, but source pixels of colour `key` are left out.
    void TransparentBlt(const QRect& dst, const QImage& src, const QRect& srcRect, ColorRef key);
    // Blends src over dst with a constant alpha (0..255) on top of src's own alpha.
    void AlphaBlend(const QRect& dst, const QImage& src, const QRect& srcRect, int constantAlpha);
    // Scaled drawing of a picture (GDI+ DrawImage).
    void DrawImage(const QRect& dst, const QImage& src) {
        StretchBlt(dst, src, QRect(), RasterOp::kSrcOver);
    }

  private:
    void Paint(const std::function<void(class QPainter&)>& draw, bool withPen, bool withBrush);

    QImage* target_;
    Pen pen_;
    Brush brush_;
    Font font_;
    ColorRef textColour_ = Rgb(0, 0, 0);
    int textAlpha_ = 255;
    bool bkTransparent_ = true;
    ColorRef bkColour_ = Rgb(255, 255, 255);
    Compositing compositing_ = Compositing::kSourceOver;
    bool antialias_ = true;
    std::optional<QRect> clip_;
    QPointF current_;
};

// A copy of src whose pixels of colour `key` are fully transparent.
QImage ApplyColourKey(const QImage& src, ColorRef key);
// A monochrome-style mask of src: white where the pixel is `key`, black
// elsewhere (for the AND pass of a two-pass mask blit).
QImage MaskFromColourKey(const QImage& src, ColorRef key);
// `text` shortened with "..." at its end to fit `width` pixels in `font`.
std::string ElideText(const std::string& text, const Font& font, int width);

}  // namespace crest::gfx
