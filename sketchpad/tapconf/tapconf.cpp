// libtapconf.so: switches off the system's touch feedback (contact circles,
// tap and press animations) for one window. Linux draws no such feedback
// for a window, so there is nothing to switch: Set answers for the handle
// and says so once.
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdint>

#include "platform/win/window.h"

extern "C" __attribute__((visibility("default"))) int Set(std::uintptr_t window) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        spdlog::info(
            "touch feedback: this system shows no per-window touch feedback, so there "
            "is nothing to switch off");
    return crest::win::IsWindow(window) ? 1 : 0;
}
