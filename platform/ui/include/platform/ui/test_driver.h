#pragma once
// Test helpers that drive skinned windows like a user, with no display:
// click, type into and hover a control by name, click at a screen point
// (delivered to whichever of our windows takes it there), and grab a window.

#include <QImage>
#include <QPoint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/cursor.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/input.h"
#include "platform/ui/input_child_window.h"
#include "platform/ui/skinned_window.h"

namespace crest::ui::testing {

// Presses and releases the left button in the middle of the named control.
// False when no shown control has that name. What these return says whether
// the input reached anything, so a test checks it.
[[nodiscard]] bool Click(SkinnedWindow& window, const std::string& name);
// Presses and releases at a window point.
void ClickAt(SkinnedWindow& window, QPoint pt);
// Any button, with modifiers, at a window point or in the middle of the
// named control: move, down, up (and with `dbl` a second down as a double
// click and up), as the screen delivers them.
void ClickAt(SkinnedWindow& window, QPoint pt, MouseButton button, unsigned modifiers = kModNone,
             bool dbl = false);
[[nodiscard]] bool RightClick(SkinnedWindow& window, const std::string& name,
                              unsigned modifiers = kModNone);
[[nodiscard]] bool DoubleClick(SkinnedWindow& window, const std::string& name);
// Turns the wheel over a window point by `notches` (positive away from the user).
void Wheel(SkinnedWindow& window, QPoint pt, int notches);
// Posts a mouse message to a window as a worker would: kWmLButtonDown etc.
// with the held buttons and modifiers, at a window point.
[[nodiscard]] bool PostMouse(win::Hwnd hwnd, MouseAction action, MouseButton button, QPoint pt,
                             unsigned modifiers = kModNone);
// A touch event as a touch screen delivers it to the window: the contacts
// at window points with what each did (pressed, moved, released), in an
// event that begins, updates or ends the touch.
void Touch(SkinnedWindow& window, TouchEventInfo::Phase phase,
           const std::vector<TouchPoint>& contacts);
// The same over a child window that takes input, at its points.
void Touch(InputChildWindow& window, TouchEventInfo::Phase phase,
           const std::vector<TouchPoint>& contacts);
// Key down and up as the keyboard delivers them.
void KeyDown(SkinnedWindow& window, int qtKey, unsigned modifiers = kModNone,
             std::uint32_t nativeCode = 0);
void KeyUp(SkinnedWindow& window, int qtKey, unsigned modifiers = kModNone,
           std::uint32_t nativeCode = 0);
// Moves the mouse over the named control.
[[nodiscard]] bool Hover(SkinnedWindow& window, const std::string& name);
// Clicks the named control (to focus it) and types the text.
[[nodiscard]] bool Type(SkinnedWindow& window, const std::string& name, const std::string& text);
void PressKey(SkinnedWindow& window, int qtKey);
// Delivers a click at a screen point to the window holding the mouse
// capture, else to the top window that takes it there (hidden, alpha-0,
// colour-keyed and transparent pixels let it through). Returns the window
// that got it, or nullptr.
[[nodiscard]] SkinnedWindow* ClickScreen(QPoint screenPt, MouseButton button = MouseButton::kLeft);
// The window as drawn; SaveGrab writes it as a PNG.
QImage Grab(SkinnedWindow& window);
[[nodiscard]] bool SaveGrab(SkinnedWindow& window, const std::string& pngPath);
// Runs queued Qt events and posted window messages.
void ProcessEvents();

// Answers the file dialogs while it lives (see file_dialog.h): each dialog
// takes the oldest answer queued; with none left it is cancelled. Every
// request is kept for the test to look at.
class FileDialogAnswers {
  public:
    FileDialogAnswers();
    ~FileDialogAnswers();
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    void Open(std::vector<std::string> files);
    void Save(std::string path);
    void Folder(std::string path);
    void Cancel();

    struct Request {
        bool save = false;
        OpenFileRequest open;    // when neither save nor folder
        SaveFileRequest saveAs;  // when save
        bool folder = false;
        FolderRequest chooseFolder;  // when folder
    };
    const std::vector<Request>& Requests() const { return requests_; }

  private:
    struct Answer {
        std::vector<std::string> files;  // empty: cancel
    };
    // The oldest answer's one path; nullopt for a cancel or none left.
    std::optional<std::string> NextPath();
    std::deque<Answer> answers_;
    std::vector<Request> requests_;
    FileDialogHandler previous_;
};

// Takes the pointer moves while it lives (see SetCursorPos in cursor.h),
// so a test reads where the pointer was sent; the pointer stays.
class CursorMoves {
  public:
    CursorMoves();
    ~CursorMoves();
    CursorMoves(const CursorMoves&) = delete;
    CursorMoves& operator=(const CursorMoves&) = delete;

    const std::vector<QPoint>& Moves() const { return moves_; }

  private:
    std::vector<QPoint> moves_;
    CursorMoveHandler previous_;
};

}  // namespace crest::ui::testing
