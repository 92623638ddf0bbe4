/*
 * Holds at most one decoded picture, which each Draw overload checks for first, so an unloaded or
 * released image draws nothing and answers false.
 */
#include "drawing/control/tools/png_image.h"

#include <QPainter>

#include "drawing/board/png_cache.h"

namespace crest::ink {

CPngImage2::~CPngImage2() { Release(); }

bool CPngImage2::LoadFromResource(int id) {
    // Loading another id needs Release() first; a failed load leaves the pointer null, so it can
    // be tried again.
    if (image_) return false;
    image_ = LoadPngResource(id);
    return image_ != nullptr;
}

bool CPngImage2::Draw(QPainter& p, int x, int y) const {
    if (IsNull()) return false;
    p.drawImage(QPoint(x, y), *image_);
    return true;
}

bool CPngImage2::Draw(QPainter& p, int x, int y, int w, int h, int sx, int sy) const {
    if (IsNull()) return false;
    p.drawImage(QPoint(x, y), *image_, QRect(sx, sy, w, h));
    return true;
}

bool CPngImage2::Draw(QPainter& p, int x, int y, int w, int h, int sx, int sy, int sw,
                      int sh) const {
    if (IsNull()) return false;
    p.drawImage(QRect(x, y, w, h), *image_, QRect(sx, sy, sw, sh));
    return true;
}

}  // namespace crest::ink
