#pragma once
// What the board's logic asks of the window that shows it. The drawing board
// window implements it; tests use a recording stand-in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drawing/board/geometry.h"
#include "drawing/board/log_font.h"
#include "platform/gfx/colour.h"

class QImage;

namespace crest::win {
class Payload;
}

namespace crest::ink {

// The board's in-place text editor (window coordinates).
class BoardEditor {
  public:
    virtual ~BoardEditor() = default;
    virtual bool IsVisible() const = 0;
    virtual Rect GetRect() const = 0;
    // Moves and sizes it to `r` and shows it.
    virtual void ShowAt(const Rect& r) = 0;
    virtual void Hide() = 0;
    virtual std::string Text() const = 0;
    // Sets the text; an empty one also clears the selection.
    virtual void SetText(const std::string& text) = 0;
    // Gives it the keyboard, the caret where it was or at the end of its text.
    virtual void Focus() = 0;
    virtual void FocusAtEnd() = 0;
    // While ended it takes no keys but Escape and typed characters.
    virtual bool Ended() const = 0;
    virtual void SetEnded(bool ended) = 0;
    virtual LogFont Font() const = 0;
    virtual gfx::ColorRef TextColour() const = 0;
    virtual void SetFontSize(int size) = 0;
    virtual void SetTextColor(gfx::ColorRef c) = 0;
    // The most characters it takes (the host's text tool sets 200).
    virtual void SetLimitText(int chars) {}
};

// One of the board's two bitmap scroll bars (page mode), as the board drives
// it. Positions run from 0 to its range.
class BoardScrollBar {
  public:
    virtual ~BoardScrollBar() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetScrollRange(int min, int max, bool redraw) = 0;
    virtual int GetScrollPos() const = 0;
    // Returns the previous position.
    virtual int SetScrollPos(int pos, bool redraw) = 0;
    virtual int GetScrollMax() const = 0;
    // Accepted only when min < step < max.
    virtual bool SetStep(int step) = 0;
    virtual void UpdateThumb(int visible, int total) = 0;
    // One step; the board hears of it as a scroll message (SB_LINEUP, SB_LINEDOWN).
    virtual void LineUp() = 0;
    virtual void LineDown() = 0;
    // Moves it over `r` (window coordinates) and lays its parts out.
    virtual void Place(const Rect& r) = 0;
    // Its client width (vertical) or height (horizontal).
    virtual int Thickness() const = 0;
};

// The blank-answer box: a small field over a blank of a question while the
// board answers questions. At most one is open.
class BoardBlankBox {
  public:
    virtual ~BoardBlankBox() = default;
    // Places it with its top-left corner at `screen`, `width` wide, for the
    // blank value `blank` (0, -1, -2 ... for blanks 0, 1, 2 ...) of the
    // question `question` of the board's list.
    virtual void Init(Point screen, int question, int blank, int width) = 0;
    virtual int Question() const = 0;
    virtual int Blank() const = 0;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Show() = 0;
    // Closes it: it is destroyed, and goes once the handler under way returns.
    virtual void Close() = 0;
};

// The window's plain scroll bar of one direction (outside page mode), in
// units of 10 pixels of content.
struct StandardScroll {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    friend bool operator==(const StandardScroll&, const StandardScroll&) = default;
};

// The board's two save dialogs: pictures (BMP, PNG, JPG) and drawing documents.
enum class SaveDialogKind { kPicture, kDocument };

// Cursors the board shows besides its cursor resources.
enum class BoardCursor { kSystem, kCross, kArrow, kIBeam, kHand };

class BoardHost {
  public:
    virtual ~BoardHost() = default;

    // The client area's size, and the screen's height.
    virtual Size ClientSize() const = 0;
    virtual int ScreenHeight() const = 0;
    // The board's picture changed over `area` (window coordinates), or,
    // with none, the board must bring it up to date (PaintBoard::OnPaint)
    // and show what that changed.
    virtual void RequestPaint(const Rect* area) = 0;

    // The parent window's messages: nothing is sent or posted without one.
    virtual bool HasParent() const = 0;
    virtual std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) = 0;
    virtual void PostToParent(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // The same with data: borrowed for the call, or the parent's once posted
    // (freed with a post that fails).
    virtual std::intptr_t SendToParentWith(std::uint32_t msg, std::uintptr_t wParam,
                                           win::Payload* borrowed) = 0;
    virtual void PostToParentWith(std::uint32_t msg, std::uintptr_t wParam,
                                  std::unique_ptr<win::Payload> payload) = 0;
    // UM_INPUT_DONE with the text and its rectangle (window coordinates).
    virtual void SendInputDone(const std::string& text, const Rect& rect) = 0;
    // UM_IMAGE_PASTED with the path of the pasted picture's file.
    virtual void SendImagePasted(const std::string& path) = 0;

    // The save dialog of `kind`: the chosen path, nullopt when cancelled.
    virtual std::optional<std::string> ChooseSavePath(SaveDialogKind kind) = 0;
    // A message box with the text and an OK button; returns once it is closed.
    virtual void ShowMessage(const std::string& text) = 0;
    // The picture on the clipboard; a null image when it holds none.
    virtual QImage ClipboardImage() const = 0;

    // Timers of the board window; each tick reaches PaintBoard::OnTimer.
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    // Mouse capture and the keyboard.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual void FocusBoard() = 0;
    // Where the pointer is now (window coordinates).
    virtual Point PointerPosition() const = 0;
    // A window point on the screen.
    virtual Point ClientToScreen(Point pt) const = 0;

    // Modal pointer tracking (see IDrawBoard::TrackPointer).
    virtual bool TrackPointer(const std::function<void(Point)>& onMove) = 0;
    virtual void SetCursorResource(int id) = 0;
    virtual void SetCursor(BoardCursor cursor) = 0;

    // The eraser window of this process ("EraserWnd"), centred on a window
    // point as a square of `side`, shown; or hidden. Nothing without one.
    virtual void PlaceEraserWindow(Point centre, int side) = 0;
    virtual void HideEraserWindow() = 0;

    // The bitmap scroll bars; null while there are none.
    virtual BoardScrollBar* ScrollBar(bool vertical) = 0;
    // The plain scroll bars: shown while their range is not empty.
    virtual StandardScroll GetStandardScroll(bool vertical) const = 0;
    virtual void SetStandardScroll(bool vertical, const StandardScroll& scroll) = 0;
    // Captures the web page at `url` into page parts, which come back as
    // UM_PAGE_PART and, at the end, UM_PAGES_DONE.
    virtual void StartPageCapture(const std::string& url) = 0;

    // The blank-answer box: a new one, hidden, that BlankBox then answers;
    // null when none can be made. BlankBox is null while none is open.
    virtual BoardBlankBox* CreateBlankBox() = 0;
    virtual BoardBlankBox* BlankBox() = 0;
    // The question menu (its two commands come back as WM_COMMAND), opened
    // with its top-left corner at `screen`.
    virtual void OpenQuestionMenu(Point screen) = 0;

    // The in-place text editor, made hidden with the window.
    virtual BoardEditor& Editor() = 0;
    const BoardEditor& Editor() const { return const_cast<BoardHost*>(this)->Editor(); }
};

}  // namespace crest::ink
