#pragma once
// One picture of the module's PNG resources, decoded into an image of its
// own and drawn into a painter.

#include <QImage>
#include <memory>

class QPainter;

namespace crest::ink {

class CPngImage2 {
  public:
    CPngImage2() = default;
    virtual ~CPngImage2();
    CPngImage2(const CPngImage2&) = delete;
    CPngImage2& operator=(const CPngImage2&) = delete;

    // Only while empty: decodes resource `id`. False, staying empty, when it
    // is missing or not a picture; false, keeping the first, when loaded.
    bool LoadFromResource(int id);
    bool IsNull() const { return !image_ || image_->isNull(); }
    int GetWidth() const { return IsNull() ? 0 : image_->width(); }
    int GetHeight() const { return IsNull() ? 0 : image_->height(); }
    // At natural size at (x, y).
    bool Draw(QPainter& p, int x, int y) const;
    // The w x h part at (sx, sy) of the picture to (x, y).
    bool Draw(QPainter& p, int x, int y, int w, int h, int sx, int sy) const;
    // The sw x sh part at (sx, sy) stretched over w x h at (x, y).
    bool Draw(QPainter& p, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;
    const QImage* Image() const { return IsNull() ? nullptr : image_.get(); }
    void Release() { image_.reset(); }

  private:
    std::unique_ptr<QImage> image_;
};

}  // namespace crest::ink
