#include "platform/win/screen.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace crest::win {
namespace {

constexpr Size kDefault{1920, 1080};

std::mutex g_screen_mutex;  // guards g_screen
std::optional<Size> g_screen;

Size FromEnvironment() {
    const char* text = std::getenv("CRESTHALL_SCREEN_SIZE");
    int width = 0, height = 0;
    char tail = 0;
    if (text != nullptr && std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 &&
        height > 0) {
        return {width, height};
    }
    return kDefault;
}

}  // namespace

Size ScreenSize() {
    std::lock_guard lock(g_screen_mutex);
    if (!g_screen) g_screen = FromEnvironment();
    return *g_screen;
}

void SetScreenSize(Size size) {
    std::lock_guard lock(g_screen_mutex);
    g_screen = (size.width > 0 && size.height > 0) ? size : kDefault;
}

}  // namespace crest::win
