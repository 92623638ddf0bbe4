// libquillpad.so: the sketchpad's thirteen exports. Two open the sketchpad
// on the caller's GUI thread; the others post the protocol messages to the
// drawing window this library made, from any thread, and do nothing when
// no sketchpad is open. Every export returns nothing and lets nothing escape.

#include <glog/logging.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "quillpad/sketch_messages.h"
#include "quillpad/windows/normal_wnd.h"

namespace quillpad {
namespace {

// Set by VurevurivoPen, cleared by CreateSketchpad, before the drawing
// window is made; the window reads it as it is made.
std::atomic<bool> g_penBarMode{false};
// The drawing window this library made last; posts go to it while it lives.
std::atomic<win::Hwnd> g_sketchpad{0};

template <class F>
void Guarded(const char* what, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        LOG(ERROR) << "sketchpad " << what << " failed: " << e.what();
    } catch (...) {
        LOG(ERROR) << "sketchpad " << what << " failed";
    }
}

void OpenSketchpad(win::Hwnd parent, bool penBar) {
    g_penBarMode = penBar;
    const win::Hwnd h = ui::Open<NormalWnd>(NormalWnd::Placement(parent), g_penBarMode.load());
    if (h == 0) {
        LOG(WARNING) << "sketchpad not opened: its window could not be made (it is made on the "
                        "caller's GUI thread)";
        return;
    }
    g_sketchpad = h;
}

// The open sketchpad's drawing window, or 0.
win::Hwnd Sketchpad() {
    const win::Hwnd h = g_sketchpad.load();
    return h != 0 && win::IsWindow(h) ? h : 0;
}

void Post(win::MessageId id, win::Lparam lparam = 0) {
    if (const win::Hwnd h = Sketchpad()) win::PostMessage(h, id, 0, lparam);
}

// A payload is made only for an open sketchpad; a post that fails hands it
// back, and it is freed with the result.
template <class T>
void PostWith(win::MessageId id, T value) {
    if (const win::Hwnd h = Sketchpad())
        win::PostMessage(h, id, 0, 0, win::MakePayload<T>(std::move(value)));
}

}  // namespace
}  // namespace quillpad

#define QUILLPAD_EXPORT extern "C" __attribute__((visibility("default")))

QUILLPAD_EXPORT void CreateSketchpad(std::uintptr_t parent) {
    quillpad::Guarded("CreateSketchpad", [&] { quillpad::OpenSketchpad(parent, false); });
}

QUILLPAD_EXPORT void VurevurivoPen(std::uintptr_t parent) {
    quillpad::Guarded("VurevurivoPen", [&] { quillpad::OpenSketchpad(parent, true); });
}

QUILLPAD_EXPORT void CloseSketchpad() {
    quillpad::Guarded("CloseSketchpad", [] { quillpad::Post(crest::win::kWmClose); });
}

QUILLPAD_EXPORT void Select() {
    quillpad::Guarded("Select", [] { quillpad::Post(quillpad::WM_SKETCH_SELECT_MSG); });
}

QUILLPAD_EXPORT void Draw() {
    quillpad::Guarded("Draw", [] { quillpad::Post(quillpad::WM_SKETCH_DRAW_MSG); });
}

// The width comes first here and last in the message's payload.
QUILLPAD_EXPORT void SetPen(int width, int red, int green, int blue) {
    quillpad::Guarded("SetPen", [&] {
        quillpad::PostWith(quillpad::WM_SKETCH_SET_PEN_MSG,
                           quillpad::PenPayload{red, green, blue, width});
    });
}

QUILLPAD_EXPORT void Eraser() {
    quillpad::Guarded("Eraser", [] { quillpad::Post(quillpad::WM_SKETCH_ERASER_MSG); });
}

QUILLPAD_EXPORT void ClearUp() {
    quillpad::Guarded("ClearUp", [] { quillpad::Post(quillpad::WM_SKETCH_CLEAR_MSG); });
}

QUILLPAD_EXPORT void Recall() {
    quillpad::Guarded("Recall", [] { quillpad::Post(quillpad::WM_SKETCH_RECALL_MSG); });
}

QUILLPAD_EXPORT void Recover() {
    quillpad::Guarded("Recover", [] { quillpad::Post(quillpad::WM_SKETCH_RECOVER_MSG); });
}

QUILLPAD_EXPORT void ScreenShot() {
    quillpad::Guarded("ScreenShot", [] { quillpad::Post(quillpad::WM_SKETCH_SCREENSHOT_MSG); });
}

QUILLPAD_EXPORT void FluorescentPen(bool on) {
    quillpad::Guarded("FluorescentPen",
                      [&] { quillpad::Post(quillpad::WM_SKETCH_FLUORESCENT_MSG, on ? 1 : 0); });
}

// The shape's name in UTF-8, copied before the call returns.
QUILLPAD_EXPORT void SetShape(const char* shape) {
    quillpad::Guarded("SetShape", [&] {
        if (shape == nullptr) return;
        quillpad::PostWith(quillpad::WM_SKETCH_SHAPE_MSG, std::string(shape));
    });
}
