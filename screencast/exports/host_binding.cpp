#include "host_binding.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win/messaging.h"
#include "platform/win/native_window.h"
#include "platform/win/payload.h"
#include "platform/win/window.h"
#include "screencast/cast_log.h"
#include "x11_window.h"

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

// A window of the window layer (the teacher program's screen-cast window):
// messages go to its handle, pixels to the native window the layer gives.
class LayerHostWindow : public HostWindow {
  public:
    explicit LayerHostWindow(crest::win::Hwnd hwnd) : hwnd_(hwnd) {
        // Mrc_Init runs on the host's thread: asking there makes the native
        // window if the widget has none yet, so the render thread finds it.
        if (crest::win::NativeWindowId(hwnd_) == 0)
            CastLog("host window %#lx has no native window (yet): pictures wait for one",
                    static_cast<unsigned long>(hwnd_));
    }
    std::uint64_t NativeId() const override { return crest::win::NativeWindowId(hwnd_); }
    bool ClientSize(int& width, int& height) const override {
        auto info = crest::win::GetWindowInfo(hwnd_);
        if (!info) return false;
        width = info->rect.width;
        height = info->rect.height;
        return true;
    }
    void Repaint() override {
        const std::uint64_t id = NativeId();
        if (id == 0) return;
        std::lock_guard lock(mutex_);
        // Qt may have remade the native window since the last repaint.
        if (!x11_ || x11_->id() != id) x11_ = std::make_unique<X11Window>(id);
        x11_->Repaint();
    }
    void SenderGone() override { PostSenderGone(hwnd_); }

  private:
    const crest::win::Hwnd hwnd_;
    std::mutex mutex_;
    std::unique_ptr<X11Window> x11_;  // guarded by mutex_; made at the first repaint
};

// A handle that is no window of the layer is taken for a bare X11 window id
// (a widget's winId()): pictures are drawn into it, but the layer cannot
// reach it, so nobody is told when the sender goes. An id that names no X11
// window either is drawn into by nobody.
class X11HostWindow : public HostWindow {
  public:
    explicit X11HostWindow(std::uint64_t id) : x11_(id) {
        int width = 0;
        int height = 0;
        exists_ = x11_.Size(width, height);
        if (exists_) {
            CastLog(
                "host window %#llx is no window of the window layer: drawing into it as an "
                "X11 window, but nobody can be told when the sender goes",
                static_cast<unsigned long long>(id));
        } else {
            CastLog(
                "host window %#llx is neither a window of the window layer nor an X11 "
                "window: nothing is drawn and nobody is told when the sender goes",
                static_cast<unsigned long long>(id));
        }
    }
    std::uint64_t NativeId() const override { return exists_ ? x11_.id() : 0; }
    bool ClientSize(int& width, int& height) const override { return x11_.Size(width, height); }
    void Repaint() override {
        if (exists_) x11_.Repaint();
    }
    void SenderGone() override {}  // said once, when the window was bound

  private:
    X11Window x11_;
    bool exists_ = false;
};

}  // namespace

std::unique_ptr<HostWindow> BindHostWindow(void* host_window) {
    if (!host_window) return nullptr;
    const auto handle = reinterpret_cast<std::uintptr_t>(host_window);
    if (crest::win::IsWindow(handle)) return std::make_unique<LayerHostWindow>(handle);
    return std::make_unique<X11HostWindow>(handle);
}

}  // namespace crest::cast
