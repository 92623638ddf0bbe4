/*
 * Does the arithmetic and the choices of a preview window and its media controls: the kind of view
 * for a path, picture size and position, time texts, slider values, control layouts, mouse hit
 * tests and window placement. Each result depends only on the arguments and constants, with no
 * state shared between calls. The full-screen layout, the bar test and the double-click test all
 * use kControlBarHeight, so they agree on where the bar begins.
 */
#include "deskpanel/materials/preview_logic.h"

#include "deskpanel/materials/file_types.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace deskpanel {
namespace {

bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return ext == e; });
}

// A time of day as "%X" prints it in the C locale.
std::string ClockText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // UTC conversion keeps the local time zone out of the result: 3661 seconds give "01:01:01".
    // Hours start again at 0 after 24, and a negative or unconvertible time reads as zero.
    if (seconds < 0 || gmtime_r(&t, &parts) == nullptr) return "00:00:00";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string Pos(int a, int b, int c, int d) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
           std::to_string(d);
}

}  // namespace

std::string ExtensionOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

// The media list decides first, so it wins over the picture and deck types below. An extension
// that is on no list, or a path without one, ends as kPage; that includes ".mp3" when
// mediaExtensions lacks it.
PreviewKind PreviewKindOf(std::string_view path, const std::vector<std::string>& mediaExtensions) {
    const std::string ext = LowerAscii(ExtensionOf(path));
    // The check for empty keeps a path without an extension from matching an empty entry in the
    // list.
    if (!ext.empty() && std::any_of(mediaExtensions.begin(), mediaExtensions.end(),
                                    [&](const std::string& m) { return LowerAscii(m) == ext; })) {
        return IsOneOf(ext, {".mp3", ".wav", ".wma"}) ? PreviewKind::kAudio : PreviewKind::kVideo;
    }
    if (IsOneOf(ext, {".jpg", ".jpeg", ".bmp", ".png"})) return PreviewKind::kPicture;
    if (ext == ".gif") return PreviewKind::kGif;
    if (IsOneOf(ext, {".ppt", ".pptx"})) return PreviewKind::kDeck;
    return PreviewKind::kPage;
}

// Shrinks to fit and keeps the proportions, but never enlarges. A width or height of zero or less
// gives the default size, which also keeps the divisions below away from zero.
FittedSize FitIntoPreview(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (width <= kPreviewWidth && height <= kPreviewAreaHeight) return {width, height};
    // width / 880 > height / 514, without floating point.
    if (static_cast<std::int64_t>(width) * kPreviewAreaHeight >
        static_cast<std::int64_t>(height) * kPreviewWidth) {
        // The picture is relatively wider than the area, so the width is the limit: 1760 by 514
        // becomes 880 by 257. The products are 64-bit because they could overflow an int.
        return {kPreviewWidth,
                static_cast<int>(static_cast<std::int64_t>(height) * kPreviewWidth / width)};
    }
    // The height is the limit here: 880 by 1028 becomes 440 by 514.
    return {static_cast<int>(static_cast<std::int64_t>(width) * kPreviewAreaHeight / height),
            kPreviewAreaHeight};
}

// Centres the picture in the preview area: 440 by 514 gives "220,0,660,514".
std::string PicturePosText(FittedSize f) {
    return Pos((kPreviewWidth - f.width) / 2, (kPreviewAreaHeight - f.height) / 2,
               (kPreviewWidth + f.width) / 2, (kPreviewAreaHeight + f.height) / 2);
}

std::string MediaTimeText(std::int64_t currentMs, std::int64_t lengthMs) {
    // A negative position is passed on as -1, which ClockText shows as zero. 65000 of 125000 ms
    // gives "00:01:05 / 00:02:05".
    return ClockText(currentMs < 0 ? -1 : currentMs / 1000) + " / " +
           ClockText(std::max<std::int64_t>(lengthMs, 0) / 1000);
}

int SliderValueOf(float position) { return static_cast<int>(position * 1000); }

// Accepts slider values from -1 to 999 and maps them to 0.0 to 1.0, so 499 gives 0.5. Other values
// give no position to seek to.
std::optional<float> SeekPositionOf(int value) {
    if (value + 1 < 0 || value + 1 > 1000) return std::nullopt;
    return static_cast<float>(value + 1) / 1000.0f;
}

std::optional<int> VolumeOf(int value) {
    if (value < 0) return std::nullopt;
    // The fraction is cut off: 50 gives 65, and 1 gives 1.
    return static_cast<int>(value * 1.3);
}

ButtonImages AudioVoiceImages(int value) {
    if (value == 0) return {"video/8-3.png", "video/8-3.png", "video/8-3.png"};
    return {"video/8-1.png", "video/8-2.png", "video/8-2.png"};
}

std::string ControlVoiceImage(int value) {
    if (value > 30) return "video/16-1.png";
    if (value >= 1) return "video/16-2.png";
    return "video/16-3.png";
}

// The voice button counts as inside along with the popup, and so do the border pixels of both.
bool OutsideVolumePopup(int x, int y) {
    const bool inPopup = x >= 746 && x <= 791 && y >= 301 && y <= 453;
    const bool onButton = x >= 758 && x <= 777 && y >= 488 && y <= 504;
    return !inPopup && !onButton;
}

ControlLayout NormalControlLayout() {
    // "lay2" (the bar) is placed by the skin's float position: it goes
    // with the layouts too.
    return {{{"lay1", "0,48,880,488"},
             {"lay2", "0,440,880,514"},
             {"play1", "408,188,0,0"},
             {"pause1", "408,188,0,0"},
             {"bg", "0,14,880,74"},
             {"playslider", "5,0,875,22"},
             {"nofull", "830,32,0,0"},
             {"line", "780,33,0,0"},
             {"voiceslider", "620,34,0,0"},
             {"voice", "590,32,0,0"}},
            "full",
            "nofull"};
}

ControlLayout FullScreenControlLayout(int w, int h) {
    // Centres a block 64 wide and 186 high: a 1920 by 1080 screen gives "928,447,0,0". Both play1
    // and pause1 take this one place, as in the normal layout.
    const std::string centre =
        std::to_string((w - 64) / 2) + "," + std::to_string((h - 186) / 2) + ",0,0";
    const auto at = [](int x, int y) {
        return std::to_string(x) + "," + std::to_string(y) + ",0,0";
    };
    // The controls on the right keep the distances from the right edge that they have in the
    // normal layout of width 880: 50 for nofull, 100 for line, 260 for voiceslider and 290 for
    // voice. The two closing names are swapped against the normal layout.
    return {{{"lay1", Pos(0, 0, w, h - kControlBarHeight)},
             {"lay2", Pos(0, h - kControlBarHeight, w, h)},
             {"play1", centre},
             {"pause1", centre},
             {"bg", "0,14," + std::to_string(w) + ",74"},
             {"playslider", "5,0," + std::to_string(w) + ",22"},
             {"nofull", at(w - 50, 32)},
             {"line", at(w - 100, 33)},
             {"voiceslider", at(w - 260, 34)},
             {"voice", at(w - 290, 32)}},
            "nofull",
            "full"};
}

bool OverControlBar(bool fullScreen, int w, int h, int x, int y) {
    if (fullScreen) return x >= 0 && x <= w && y >= h - kControlBarHeight && y <= h;
    return x >= 0 && x <= kControlWidth && y >= kControlHeight - kControlBarHeight &&
           y <= kControlHeight;
}

// Only the area above the control bar answers a double click: full screen gives the restore
// command, the normal view the full-screen one. Elsewhere there is no command.
std::optional<int> DoubleClickCommand(bool fullScreen, int w, int h, int x, int y) {
    if (fullScreen) {
        if (x >= 0 && x <= w && y >= 0 && y <= h - kControlBarHeight) return kPreviewRestore;
        return std::nullopt;
    }
    if (x >= 0 && x <= kControlWidth && y >= 0 && y <= kControlHeight - kControlBarHeight)
        return kPreviewFullScreen;
    return std::nullopt;
}

PreviewPlaces PlacePreview(bool centredOnScreen, bool hostVisible, const crest::win::Rect& host,
                           int screenWidth, int screenHeight) {
    // Twice the centre of the area, so that subtracting a window's size and halving centres it. A
    // host at x = 100 with width 1000 gives 1200, and a window 880 wide lands at 160, with 60 free
    // on each side. A hidden host is ignored and the screen is used.
    int sumX = screenWidth, sumY = screenHeight;  // left + right, top + bottom
    if (!centredOnScreen && hostVisible) {
        sumX = host.x + host.x + host.width;
        sumY = host.y + host.y + host.height;
    }
    return {
        {(sumX - kPreviewWidth) / 2, (sumY - kPreviewHeight) / 2, kPreviewWidth, kPreviewHeight},
        {(sumX - kControlWidth) / 2, (sumY - 466) / 2, kControlWidth, kControlHeight}};
}

}  // namespace deskpanel
