#pragma once
// How a window shows on a screen that cannot blend its pixels with what lies
// below (an X screen without a compositor): the window is opaque, and what
// must not show is cut away by its bounding shape, or drawn as the screen was
// under the window (its backdrop), with the window's pixels over it at its
// alpha.

namespace crest::ui {

struct UnblendedState {
    int alpha = 255;  // the constant alpha of the whole window
    // It takes input all over: its alpha was set as a whole.
    bool inputAllOver = false;
    bool seeThroughPixels = false;  // per-pixel alpha, colour key or round corners
    // Much of it is drawn in pixels neither clear nor opaque (a dimmer, or a
    // layer at alpha 1 that takes the clicks around what it shows).
    bool largelyFaint = false;
    bool veiled = false;        // off the screen while a backdrop is taken below
    bool haveBackdrop = false;  // its picture of the screen under it is taken
};

enum class Bounding {
    kWhole,        // the whole window shows and takes input
    kDrawnPixels,  // only its pixels that are not fully transparent
    kNothing,      // nothing of it shows or takes input
};

struct UnblendedLook {
    Bounding bounding = Bounding::kWhole;
    // It is drawn over the screen as it was under it.
    bool backdrop = false;
};

UnblendedLook LookOf(const UnblendedState& s);

}  // namespace crest::ui
