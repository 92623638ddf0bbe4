#include "deskpanel/board/placement.h"

#include "common/titles/window_titles.h"
#include "platform/win/window.h"

namespace deskpanel {

std::optional<crest::win::Rect> HostMainWindowRect() {
    for (const char* title : {crest::titles::kBroadcastConsole, crest::titles::kGroupConsole}) {
        if (const crest::win::Hwnd host = crest::win::FindWindowByTitle(title); host != 0) {
            if (auto info = crest::win::GetWindowInfo(host)) return info->rect;
        }
    }
    return std::nullopt;
}

// For a host at (100, 50) of 1000 x 700, an 880 x 550 window goes to (160, 125).
crest::win::Rect CentredOn(const std::optional<crest::win::Rect>& host, int width, int height) {
    const crest::win::Rect r = host.value_or(crest::win::Rect{});
    const int left = r.x, right = r.x + r.width, top = r.y, bottom = r.y + r.height;
    return {(left + right - width) / 2, (top + bottom - height) / 2, width, height};
}

crest::win::Rect CentredOnScreen(int screenWidth, int screenHeight, int width, int height) {
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

crest::win::Rect FullScreen(int screenWidth, int screenHeight) {
    return {0, 0, screenWidth, screenHeight};
}

// Centred and flush with the bottom: 1920 x 1080 gives (732, 1016).
crest::win::Rect NormalPenBarRect(int screenWidth, int screenHeight) {
    constexpr int kWidth = 455;
    constexpr int kHeight = 64;
    return {(screenWidth - kWidth) / 2, screenHeight - kHeight, kWidth, kHeight};
}

}  // namespace deskpanel
