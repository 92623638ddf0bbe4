#pragma once
// Where the shown picture stands on the screen: a camera size fitted to the
// screen, zoom steps of a fifth of the fitted size about the picture's
// centre, quarter turns, drags, and the pull-back that keeps part of a
// dragged picture on the screen. The booth moves and resizes the video or
// picture window to the rectangle; the window scales its content.
//
// The usable area is S wide and H - 50 high (the tool bar lies over the
// bottom); pictures are centred in it. Integer divisions truncate toward 0.

#include <optional>
#include <string_view>

namespace crest::booth {

struct ScreenArea {
    int width = 0;   // S
    int height = 0;  // H
    int UsableHeight() const { return height - 50; }
};

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The picture's rectangle and what its zoom and turns start from.
struct PictureView {
    int x = 0, y = 0;                   // the window's top-left corner on the screen
    int width = 0, height = 0;          // the window's size
    int baseWidth = 0, baseHeight = 0;  // the fitted size, the zoom's reference
    int zoom = 0;                       // steps of 20 % of the base size
    int panX = 0, panY = 0;             // how far the picture was moved off the centre
    bool operator==(const PictureView&) const = default;
};

// "W*H" as two numbers; nothing for a text that is not two positive numbers.
std::optional<PictureSize> ParseSizeText(std::string_view text);

// The size "W*H" fitted into S x (H - 50), aspect kept, enlarged or reduced;
// with `noFit` the size as it stands. Nothing for a text that is no size.
std::optional<PictureSize> FitToScreen(std::string_view size, ScreenArea screen,
                                       bool noFit = false);

// A fitted picture centred in the usable area: base and current size the
// fitted size, zoom 0, the pan kept.
void PlaceFitted(PictureView& view, PictureSize fitted, ScreenArea screen);

// One zoom step; false (nothing changed) at 400 % for zoom in, and when the
// picture would vanish or is at 10 % for zoom out.
bool ZoomIn(PictureView& view);
bool ZoomOut(PictureView& view);

// A quarter turn: width and height (and the base's) exchanged, the picture
// centred again plus its pan; it is not fitted again and may stand out of
// the screen.
void TurnQuarter(PictureView& view, ScreenArea screen);

// A drag step of (dx, dy): the picture and its pan follow.
void DragBy(PictureView& view, int dx, int dy);

// At the end of a drag: pulls the picture back so that at least 120 pixels
// of it stay on the screen. True when it moved. An empty picture stays.
bool PullBack(PictureView& view, ScreenArea screen);

// The quarter turns of the live picture: left adds one, right takes one.
class QuarterTurns {
  public:
    void Turn(bool left) { count_ += left ? 1 : -1; }
    int count() const { return count_; }
    // The picture lies on its side.
    bool IsOdd() const { return count_ % 2 != 0; }

  private:
    int count_ = 0;
};

}  // namespace crest::booth
