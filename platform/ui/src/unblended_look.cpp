#include "unblended_look.h"

namespace crest::ui {

UnblendedLook LookOf(const UnblendedState& s) {
    UnblendedLook look;
    // A faint window shows what is below it through all of it; so does one
    // that takes input everywhere though its pixels are see-through (the pen
    // canvas, a mask): no shape can leave holes in what takes input. So does
    // one drawn largely in faint pixels: a shape would show them as black.
    look.backdrop =
        s.alpha < 255 || (s.seeThroughPixels && (s.wholeAlpha || s.largelyFaint));
    if (s.veiled || s.alpha == 0 || (look.backdrop && !s.haveBackdrop))
        look.bounding = Bounding::kNothing;
    else if (s.seeThroughPixels && !s.wholeAlpha)
        look.bounding = Bounding::kDrawnPixels;
    else
        look.bounding = Bounding::kWhole;
    return look;
}

}  // namespace crest::ui
