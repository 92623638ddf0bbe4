#include "host_binding.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/win/messaging.h"
#include "platform/win/payload.h"
#include "platform/win/window.h"
#include "screencast/cast_log.h"

namespace crest::cast {
namespace {

// Posted to the host window when the sender's connection drops or is replaced.
constexpr crest::win::MessageId kWmScreenCastMsg = 2075;

// Tells the host window through the window layer: message 2075, wparam 0, the
// text "T|Screen|Close" as a payload the receiving window owns.
void PostSenderGone(crest::win::Hwnd hwnd) {
    auto result = crest::win::PostMessage(hwnd, kWmScreenCastMsg, 0, 0,
                                          crest::win::MakePayload<std::string>("T|Screen|Close"));
    if (!result)
        CastLog("WM_SCREEN_CAST_MSG could not be posted to host window %#lx",
                static_cast<unsigned long>(hwnd));
}

// The host reached over X11: size and repaint through a display connection of
// its own (never shared between threads), SDL draws into the same X window.
class X11Access {
  public:
    explicit X11Access(Window window) : window_(window), display_(XOpenDisplay(nullptr)) {}
    ~X11Access() {
        if (display_) XCloseDisplay(display_);
    }
    bool ClientSize(int& width, int& height) const {
        std::lock_guard lock(mutex_);
        XWindowAttributes attributes{};
        if (!display_ || !window_ || !XGetWindowAttributes(display_, window_, &attributes))
            return false;
        width = attributes.width;
        height = attributes.height;
        return true;
    }
    void Repaint() {
        std::lock_guard lock(mutex_);
        if (!display_ || !window_) return;
        XClearArea(display_, window_, 0, 0, 0, 0, True);
        XFlush(display_);
    }

  private:
    const Window window_;
    mutable std::mutex mutex_;
    Display* display_;  // guarded by mutex_
};

// A window of the window layer (the teacher program's screen-cast window).
// The layer knows no X11 id of its windows, so SDL has nothing to draw into
// until it does; the sender's going is posted as the host expects.
class LayerHostWindow : public HostWindow {
  public:
    explicit LayerHostWindow(crest::win::Hwnd hwnd) : hwnd_(hwnd) {}
    std::uint64_t NativeId() const override { return 0; }
    bool ClientSize(int& width, int& height) const override {
        auto info = crest::win::GetWindowInfo(hwnd_);
        if (!info) return false;
        width = info->rect.width;
        height = info->rect.height;
        return true;
    }
    void Repaint() override {}
    void SenderGone() override { PostSenderGone(hwnd_); }

  private:
    const crest::win::Hwnd hwnd_;
};

// A handle that is no window of the layer is the host's X11 window id (a Qt
// widget's winId()).
class X11HostWindow : public HostWindow {
  public:
    explicit X11HostWindow(std::uintptr_t id) : id_(id), x11_(static_cast<Window>(id)) {}
    std::uint64_t NativeId() const override { return id_; }
    bool ClientSize(int& width, int& height) const override {
        return x11_.ClientSize(width, height);
    }
    void Repaint() override { x11_.Repaint(); }
    void SenderGone() override { PostSenderGone(id_); }

  private:
    const std::uintptr_t id_;
    X11Access x11_;
};

}  // namespace

std::unique_ptr<HostWindow> BindHostWindow(void* host_window) {
    if (!host_window) return nullptr;
    const auto handle = reinterpret_cast<std::uintptr_t>(host_window);
    if (crest::win::IsWindow(handle)) return std::make_unique<LayerHostWindow>(handle);
    return std::make_unique<X11HostWindow>(handle);
}

}  // namespace crest::cast
