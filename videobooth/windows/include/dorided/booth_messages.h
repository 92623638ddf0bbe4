#pragma once
// The private messages of the booth's windows and the titles they find each
// other by. The numbers stay inside the booth, except the two notices to
// the teacher program's window (3081, 3082). The booth's lookups by title
// stay in its own process: another program of the suite may have windows
// of the same titles.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/titles/window_titles.h"
#include "platform/win/messaging.h"
#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace crest::booth {

// To the client window (posted unless noted).
inline constexpr win::MessageId WM_BOOTH_TAKE_PHOTO = 3024;
inline constexpr win::MessageId WM_BOOTH_ZOOM_IN = 3026;
inline constexpr win::MessageId WM_BOOTH_ZOOM_OUT = 3027;
inline constexpr win::MessageId WM_BOOTH_RATIO_LIST = 3030;   // open the size drop-down
inline constexpr win::MessageId WM_BOOTH_DEVICE_LIST = 3031;  // open the camera drop-down
// The drop-down's choice, as a ChosenEntry payload the receiver owns.
inline constexpr win::MessageId WM_BOOTH_RATIO_CHOSEN = 3032;
inline constexpr win::MessageId WM_BOOTH_DEVICE_CHOSEN = 3033;
inline constexpr win::MessageId WM_BOOTH_ROTATE_LEFT = 3034;
inline constexpr win::MessageId WM_BOOTH_ROTATE_RIGHT = 3035;
inline constexpr win::MessageId WM_BOOTH_PHOTO_ADDED = 3038;  // to the photo list
inline constexpr win::MessageId WM_BOOTH_DRAG_END = 3039;
inline constexpr win::MessageId WM_BOOTH_DRAG_CANCEL = 3040;
inline constexpr win::MessageId WM_BOOTH_PEN_SELECT = 3041;
inline constexpr win::MessageId WM_BOOTH_PEN_DRAW = 3042;
inline constexpr win::MessageId WM_BOOTH_PEN_ERASER = 3043;
inline constexpr win::MessageId WM_BOOTH_PEN_RECALL = 3044;
inline constexpr win::MessageId WM_BOOTH_PEN_CLEAR = 3045;
inline constexpr win::MessageId WM_BOOTH_SHOW_PHOTO = 3046;
inline constexpr win::MessageId WM_BOOTH_SHOW_LIVE = 3047;
inline constexpr win::MessageId WM_BOOTH_SHOW_PHOTO_LIST = 3063;
inline constexpr win::MessageId WM_BOOTH_SETTINGS = 3068;
// Sent: lparam is the brightness 0..100 itself.
inline constexpr win::MessageId WM_BOOTH_SET_BRIGHTNESS = 3100;

// To the settings window.
inline constexpr win::MessageId WM_BOOTH_DEVICE_LIST_OPENED = 3119;
inline constexpr win::MessageId WM_BOOTH_RATIO_LIST_OPENED = 3120;
// Sent by a drop-down that lost the focus, with the cursor's ScreenPoint
// borrowed.
inline constexpr win::MessageId WM_BOOTH_DEVICE_LIST_CLOSED = 3121;
inline constexpr win::MessageId WM_BOOTH_RATIO_LIST_CLOSED = 3122;
// Sent before a drop-down opens; the settings window only accepts it.
inline constexpr win::MessageId WM_BOOTH_LIST_OPENING = 3073;

// To the teacher program's window, in the hand-off form only.
inline constexpr win::MessageId WM_BOOTH_IMAGES_MSG = 3081;
inline constexpr win::MessageId WM_BOOTH_CLOSED_MSG = 3082;

// The frame is what the teacher program looks for.
inline constexpr const char* kFrameTitle = titles::kBoothFrame;
inline constexpr const char* kClientTitle = "ClientWnd";
inline constexpr const char* kToolbarTitle = "DoridedWnd";
inline constexpr const char* kExpandTitle = "expandWnd";
inline constexpr const char* kClearTitle = "ClearWnd";
inline constexpr const char* kComboTitle = "ComboWnd";
inline constexpr const char* kSettingsTitle = "ParamSetWnd";
inline constexpr const char* kPhotoListTitle = "PhotoWnd";

// The entry a drop-down handed on: its text and its place in the list.
struct ChosenEntry : win::Payload {
    ChosenEntry(std::string t, int p) : text(std::move(t)), position(p) {}
    std::string text;
    int position = -1;
};

// A new photo's path, the photo list's own copy.
struct PhotoPath : win::Payload {
    explicit PhotoPath(std::string p) : path(std::move(p)) {}
    std::string path;
};

// The photo the list asks the client window to show (sent, borrowed): its
// 1-based place in the list, its photo number and the picture it shows.
struct ShownPhoto : win::Payload {
    ShownPhoto(int pos, int num, std::string p) : position(pos), number(num), path(std::move(p)) {}
    int position = 0;
    int number = 0;
    std::string path;
};

// A point in screen coordinates.
struct ScreenPoint : win::Payload {
    ScreenPoint(int px, int py) : x(px), y(py) {}
    int x = 0;
    int y = 0;
};

// The booth's own window of that title (this process only); 0 for none.
win::Hwnd FindBoothWindow(std::string_view title);
// Posts to it; false (the payload freed) when there is none.
bool PostToBooth(std::string_view title, win::MessageId id, win::Wparam wparam = 0,
                 win::Lparam lparam = 0, std::unique_ptr<win::Payload> payload = nullptr);
// Sends to it; empty when there is none.
std::optional<win::Lresult> SendToBooth(std::string_view title, win::MessageId id,
                                        win::Wparam wparam = 0, win::Lparam lparam = 0,
                                        win::Payload* borrowed = nullptr);

}  // namespace crest::booth
