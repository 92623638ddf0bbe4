#pragma once
// The teacher's steps on the screen, for the desktop tests and the demo's
// tour: each waits (bounded) for what the teacher would wait for, then
// clicks or types with the real pointer and keys. False, with the account in
// the driver's failure(), when a step could not be taken.

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "desktop_driver.h"

namespace desktop {

// Windows by their titles.
inline constexpr const char* kLoginTitle = "登录";
inline constexpr const char* kMainTitle = "Aulora";  // the main window in broadcast teaching
inline constexpr const char* kLectureTitle = "课堂讲解";
inline constexpr const char* kPromptTitle = "GenericPromptWnd";
// The blackboard's colour and its windows.
inline constexpr QRgb kBoardGreen = 0xff09351f;
inline constexpr const char* kBoardTitle = "EboardWnd";
inline constexpr const char* kBoardToolBar = "EboardWnd_Bottom_MidWnd";
inline constexpr const char* kBoardFileBar = "EboardWnd_Bottom_RightWnd";
inline constexpr const char* kBoardPageBar = "EboardWnd_Mid_RightWnd";
inline constexpr const char* kBoardLogo = "LogoWnd";
// The desktop pen's windows.
inline constexpr const char* kDesktopPenTitle = "DesktopEpenWnd";
inline constexpr const char* kDesktopPenHandle = "DesktopEpenLeftWnd";
inline constexpr const char* kDesktopPenBar = "DesktopEpenRightWnd";
inline constexpr const char* kDesktopPenCanvas = "DesktopPenWnd";
// The window of a canvas's drawing control.
inline constexpr const char* kDrawingControl = "PaintDlg";

// The account typed into the login window and the password.
bool LogIn(DesktopDriver& d, const std::string& account, const std::string& password);
// The main window shows; its course panel is given `class_name` (chosen
// from the drop-down when another shows).
bool ChooseTheClass(DesktopDriver& d, const std::string& class_name);

// "直接上课": the lecture screen and its tool bars show (as the program
// says; whether the screen shows them is the caller's check).
bool BeginTheLesson(DesktopDriver& d);
// The lecture screen's tool bars, and a button of each with its picture (a
// skin file of the program folder) and where the picture stands in it.
struct BarButton {
    std::string window;
    std::string control;
    std::string picture;  // under the program folder's skin folder
    QPoint offset;        // of the picture in the control
};
const std::vector<BarButton>& LectureBarButtons();
// The bars whose button does not show its picture on `grab` (the share of
// its picture the grab shows, in brackets); empty when each shows.
std::string BarsNotShown(DesktopDriver& d, const QImage& grab, const std::string& skin_folder);
// The lesson ends from the lecture screen (confirmed); the main window is back.
bool EndTheLesson(DesktopDriver& d);

// Three strokes across the middle of a screen of `width` x `height`, clear
// of every bar: each a wave of points a pen reports.
std::vector<std::vector<ScreenPoint>> ThreeStrokes(int width, int height);
void Draw(DesktopDriver& d, const std::vector<std::vector<ScreenPoint>>& strokes);
// The share of the strokes' points (moved by `offset`) that show ink on
// `grab` over what `reference` shows there.
double InkShare(const QImage& grab, const std::vector<std::vector<ScreenPoint>>& strokes,
                const QImage& reference, QPoint offset = QPoint());
// The rectangles around the strokes (with a margin), for leaving them out.
std::vector<QRect> AroundStrokes(const std::vector<std::vector<ScreenPoint>>& strokes);

// The blackboard from the main window's button; its bars show.
bool OpenTheBoard(DesktopDriver& d);
// The board's pen chosen on its tool bar.
bool TakeTheBoardPen(DesktopDriver& d);
// The board closes from its file bar; the main window is back.
bool CloseTheBoard(DesktopDriver& d);

// The rectangles of the shown windows titled `titles` (those shown), for
// leaving them out of a comparison.
std::vector<QRect> WindowRects(DesktopDriver& d, const std::vector<std::string>& titles);
// The share of the pixels of `a` and `b` that differ (by more than
// `tolerance` in a channel), leaving out `except`.
double ChangedShare(const QImage& a, const QImage& b, const std::vector<QRect>& except = {},
                    int tolerance = 24);

// The program closes from the main window (confirmed).
bool CloseTheProgram(DesktopDriver& d);

}  // namespace desktop
