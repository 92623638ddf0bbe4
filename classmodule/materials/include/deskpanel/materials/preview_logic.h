#pragma once
// What the material preview decides, without windows: how a file is shown,
// where a picture goes, the media bar's texts and values, the control
// window's layouts and where the preview and its control window stand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace deskpanel {

inline constexpr int kPreviewWidth = 880;
inline constexpr int kPreviewHeight = 562;
inline constexpr int kPreviewHeadHeight = 48;
// The area below the head: pictures, video, documents.
inline constexpr int kPreviewAreaHeight = kPreviewHeight - kPreviewHeadHeight;  // 514
// The control window over the video, and its bar at the bottom.
inline constexpr int kControlWidth = 880;
inline constexpr int kControlHeight = 514;
inline constexpr int kControlBarHeight = 74;

enum class PreviewKind { kVideo, kAudio, kPicture, kGif, kDeck, kPage };

// The extension of a path: from its last '.', dot included ("" without one).
std::string ExtensionOf(std::string_view path);

// How a file is shown, by its extension (any case): a media extension
// plays (audio for .mp3, .wav, .wma), .jpg .jpeg .bmp .png are pictures,
// .gif animates, .ppt .pptx are decks, anything else goes to the browser.
PreviewKind PreviewKindOf(std::string_view path, const std::vector<std::string>& mediaExtensions);

struct FittedSize {
    int width = 0;
    int height = 0;
    bool operator==(const FittedSize&) const = default;
};
// A picture's size in the 880 x 514 area: kept when it fits, else scaled
// down to the area's width or height, whichever binds (integer division).
FittedSize FitIntoPreview(int width, int height);
// The "pos" text of a fitted picture, centred in the area.
std::string PicturePosText(FittedSize fitted);

// "HH:MM:SS / HH:MM:SS" of the current time and the length in
// milliseconds, each the time of day of a UTC time; a negative current time
// reads "00:00:00".
std::string MediaTimeText(std::int64_t currentMs, std::int64_t lengthMs);
// The seek slider (0 to 1000) of a player position 0.0 to 1.0, truncated.
int SliderValueOf(float position);
// The player position a seek slider value asks for: (v + 1) / 1000 for
// 0 <= v + 1 <= 1000; nullopt otherwise (1000 does not seek).
std::optional<float> SeekPositionOf(int value);
// The volume 0 to 130 of a volume slider value 0 to 100 (truncated);
// nullopt for a negative value.
std::optional<int> VolumeOf(int value);

struct ButtonImages {
    std::string normal, hot, pushed;
    bool operator==(const ButtonImages&) const = default;
};
// The audio bar's "voice" button for a volume slider value.
ButtonImages AudioVoiceImages(int value);
// The control window's "voice" image for a volume slider value.
std::string ControlVoiceImage(int value);

// The audio bar's volume pop-up and its button, in the preview's client
// coordinates: a press outside both hides the pop-up.
bool OutsideVolumePopup(int x, int y);

// One control and its "pos" text in a layout of the control window.
struct ControlPos {
    std::string name;
    std::string pos;
    bool operator==(const ControlPos&) const = default;
};
struct ControlLayout {
    std::vector<ControlPos> places;
    std::string shown;   // "full" or "nofull"
    std::string hidden;  // the other one
};
// The control window's normal layout, and its full-screen one on a screen
// of that size.
ControlLayout NormalControlLayout();
ControlLayout FullScreenControlLayout(int screenWidth, int screenHeight);

// The pointer is over the bar (window point); the full-screen layout is told
// by "lay1" being as wide as the screen.
bool OverControlBar(bool fullScreen, int screenWidth, int screenHeight, int x, int y);
// The command a double click at a window point posts (3 full screen, 4
// back), or nothing.
std::optional<int> DoubleClickCommand(bool fullScreen, int screenWidth, int screenHeight, int x,
                                      int y);

// Where the preview (880 x 562) and its control window (880 x 514) stand:
// centred on the host main window when the preview was not centred on the
// screen and the host is visible, else on the screen; the control window
// 48 pixels lower, below the head.
struct PreviewPlaces {
    crest::win::Rect preview;
    crest::win::Rect control;
};
PreviewPlaces PlacePreview(bool centredOnScreen, bool hostVisible, const crest::win::Rect& host,
                           int screenWidth, int screenHeight);

// UM_WND_COMMAND codes the preview takes.
inline constexpr int kPreviewPlay = 1;
inline constexpr int kPreviewPause = 2;
inline constexpr int kPreviewFullScreen = 3;
inline constexpr int kPreviewRestore = 4;
inline constexpr int kPreviewNextSlide = 5;
inline constexpr int kPreviewPreviousSlide = 6;

}  // namespace deskpanel
