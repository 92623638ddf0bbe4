#pragma once
// Where the capture session puts its board: the rectangle check of the
// capture and placement methods, the board cut to its background, the
// centring of an opened document or picture, and the sizing of the
// session's scroll bars (one scroll unit is 10 pixels of content).

#include "drawing/board/geometry.h"
#include "platform/win/types.h"

namespace crest::ink {

// A rectangle the session is given, as the board's rectangles stand.
using SessionRect = Rect;
// Where a board window goes on the screen.
using Placement = win::Rect;

// False for a negative coordinate, right < left or bottom < top.
bool IsValidCaptureRect(const SessionRect& r);

// The board over `r` with its width and height cut to the background's
// (the rectangle itself is kept as given).
Placement CutToBackground(const SessionRect& r, int backgroundWidth, int backgroundHeight);

// How an opener centres its board of `board` size on a screen of `screen`
// size: the shown size is the board's cut to the screen; the documents and
// pictures centre what is shown, the web document and the picture by path
// centre the board's whole size (negative for a board larger than the screen).
enum class Centring { kShown, kWhole };
Placement CentreBoard(Centring how, int screenWidth, int screenHeight, int boardWidth,
                      int boardHeight);

// The session's scroll bars for a board window of `window` size showing a
// background of the given size. The bars the window had are taken off its
// size first; a bar is needed where the rest is smaller than the
// background, with a range of 0 .. (excess / 10).
struct ScrollBarsIn {
    int windowWidth = 0;
    int windowHeight = 0;
    bool hadHorizontal = false;
    bool hadVertical = false;
    int horizontalBarHeight = 0;
    int verticalBarWidth = 0;
    int backgroundWidth = 0;
    int backgroundHeight = 0;
};
struct ScrollBarsOut {
    bool horizontal = false;
    bool vertical = false;
    int horizontalMax = 0;
    int verticalMax = 0;
    // The window's new size: the client part plus the bars now shown.
    int windowWidth = 0;
    int windowHeight = 0;
    bool operator==(const ScrollBarsOut&) const = default;
};
ScrollBarsOut SizeScrollBars(const ScrollBarsIn& in);

}  // namespace crest::ink
