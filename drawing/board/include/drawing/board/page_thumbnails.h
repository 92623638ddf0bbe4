#pragma once
// The strip's picture pages at the size they are shown, each made once: a
// page shown at another size than its picture's is scaled when that size
// (or its picture) is new, and drawn from then on by copying, instead of
// being scaled again at every paint of the strip; a page at its own size is
// copied from its picture. Opaque pictures are copied, not blended.

#include <QImage>
#include <QRect>
#include <unordered_map>

namespace crest::ink {

struct PICTUREPAGE;

class PageThumbnails {
  public:
    // Draws the page's picture over `at` (its shown size) onto `target`
    // within `clip`, with the pixels scaling it there directly gives.
    void Draw(const PICTUREPAGE& page, QImage& target, const QRect& at, const QRect& clip);
    // The pages went: every picture kept goes.
    void Clear();

  private:
    struct Kept {
        QImage picture;       // the page at its shown size, when scaled and kept
        qint64 source = 0;    // the picture it was made of
        QSize size;           // the size it was asked at
        bool opaque = false;  // copied, not blended
    };
    const Kept& Of(const PICTUREPAGE& page, QSize size);

    std::unordered_map<const PICTUREPAGE*, Kept> kept_;
    qint64 bytes_ = 0;
};

}  // namespace crest::ink
