/*
 * Keeps one screen size per process, read from the environment when first needed, and posts a
 * change to the process's own top-level windows.
 */
#include "platform/win/screen.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::win {
namespace {

constexpr Size kDefault{1920, 1080};

std::mutex g_screen_mutex;  // guards g_screen
std::optional<Size> g_screen;

Size FromEnvironment() {
    const char* text = std::getenv("CRESTHALL_SCREEN_SIZE");
    int width = 0, height = 0;
    char tail = 0;
    // The %c catches trailing text: "1280x720" converts 2 fields and is accepted, "1280x720p"
    // converts 3 and yields the default.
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
    // One non-positive side discards both and selects kDefault, not the environment's size.
    const Size next = (size.width > 0 && size.height > 0) ? size : kDefault;
    {
        std::lock_guard lock(g_screen_mutex);
        // With nothing stored yet, compares against what ScreenSize would have returned, so
        // setting that same size posts nothing.
        const Size before = g_screen ? *g_screen : FromEnvironment();
        g_screen = next;
        if (before == next) return;
    }
    // Every top-level window of this process learns the new size.
    const Lparam sizes =
        static_cast<Lparam>((next.width & 0xFFFF) | ((next.height & 0xFFFF) << 16));
    for (const WindowInfo& info : EnumWindows()) {
        if (info.pid == ::getpid() && info.parent == 0)
            PostMessage(info.hwnd, kWmDisplayChange, 0, sizes);
    }
}

}  // namespace crest::win
