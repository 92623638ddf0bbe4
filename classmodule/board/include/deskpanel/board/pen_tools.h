#pragma once
// What the pen tool bars and their pop-ups decide, apart from their windows:
// the pen style block, the pop-ups' options, the eraser size codes, the
// slide-to-clear knob, the desktop pen's drag handle and where pop-ups go.

#include <optional>
#include <string_view>

#include "platform/win/types.h"

namespace deskpanel {

// The colour the drawing board does not show: drawing with it erases.
inline constexpr int kEraseGrey = 51;
// Pen modes of the drawing control's DrawPen.
inline constexpr int kPenModeDraw = 1;
inline constexpr int kPenModeErase = 2;
inline constexpr int kDefaultEraserSize = 64;

struct PointXY {
    int x = 0, y = 0;
};

// The payload of UM_SET_PEN_STYLE: colour (each 0 to 255) and width in pixels.
struct PenStyleBlock {
    int red = 242, green = 24, blue = 24;
    int width = 5;
    bool operator==(const PenStyleBlock&) const = default;
};

// Where a pen window belongs: its skins and the windows it reports to.
enum class PenMode { kNormal, kEboard, kDesktop };
std::optional<PenMode> PenModeOf(std::string_view name);  // "Normal", "eBoard", "Desktop"

// The pen a canvas or colour pop-up of that mode starts with: white on the
// blackboard, red elsewhere; width 5.
PenStyleBlock DefaultPen(PenMode mode);

// The pen after a click on a colour pop-up's option ("option_1" to
// "option_15"); any other name changes nothing.
PenStyleBlock ApplyPenOption(std::string_view option, PenStyleBlock pen);

// UM_SET_ERASER_SIZE codes 1, 2, 3: 64, 96, 128 pixels; another code keeps `current`.
int EraserSizeFromCode(int code, int current);
// The eraser cursor's picture for a size.
const char* EraserPicture(int size);

// Titles by mode.
struct PenModeTitles {
    const char* penSet;     // the colour pop-up
    const char* clear;      // the slide-to-clear pop-up
    const char* eraserBar;  // receives eraser sizes and the clear command
    const char* penStyle;   // receives the pen styles
    const char* canvas;     // the canvas of the mode
};
PenModeTitles TitlesOf(PenMode mode);

// The clear command each mode's tool bar takes from the slide-to-clear pop-up.
int ClearCommandOf(PenMode mode);

// The slide-to-clear knob: dragged 140 pixels or more to the right it
// clears; a shorter drag returns it.
class ClearKnob {
  public:
    static constexpr int kHome = 18;
    static constexpr int kFar = 158;
    static constexpr int kAfterClear = 19;
    static constexpr int kTop = 71;

    void OnPress(int x, bool onKnob);
    // The knob's new x while dragging.
    std::optional<int> OnMove(int x);
    struct Release {
        std::optional<int> knobX;  // where the knob is put
        bool clear = false;
    };
    Release OnRelease();
    bool dragging() const { return dragging_; }

  private:
    bool dragging_ = false;
    int pressX_ = 0;
    int x_ = kHome;
};

// The desktop pen's drag handle: the handle follows the pointer within the
// screen and the tool bar stays 60 to the right and 7 below it; a press
// with any movement is a drag, not a click.
class HandleDrag {
  public:
    static constexpr int kToolBarDx = 60;
    static constexpr int kToolBarDy = 7;
    static constexpr int kHandleSize = 78;

    void OnPress(PointXY press, crest::win::Rect handle);
    struct Move {
        crest::win::Rect handle;
        crest::win::Rect toolBar;
    };
    std::optional<Move> OnMove(PointXY pointer, int screenWidth, int screenHeight);
    void OnRelease() { pressed_ = false; }
    // A click on the handle toggles the tool bar only when nothing moved.
    bool ClickToggles() const { return !moved_; }

  private:
    bool pressed_ = false;
    bool moved_ = false;
    PointXY press_{};
    crest::win::Rect rect_{};
};

// Where a tool bar's pop-up goes from its button's top-left corner, its
// band, and whether a hidden one is placed again when it is shown.
struct PopupPlace {
    int dx = 0, dy = 0, width = 0, height = 0;
    bool topmost = true;
    bool placeWhenShown = false;
};
PopupPlace PenSetPlace(PenMode mode);
PopupPlace ClearPlace(PenMode mode);
// The pop-up's rectangle for a button corner in screen coordinates.
crest::win::Rect PopupRect(const PopupPlace& place, PointXY buttonCorner);

}  // namespace deskpanel
