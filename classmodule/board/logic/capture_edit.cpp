/*
 * Wraps the drawing control behind typed methods: each one packs its arguments into variants and
 * sends them, with a dispatch identifier, through the single Invoke helper. Create has to succeed
 * first, because it makes the object those calls go to; until then they do nothing and both window
 * getters give 0. A call that fails is logged and not reported to the caller.
 */
#include "deskpanel/board/capture_edit.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <utility>

#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "platform/com/runtime.h"

namespace deskpanel {

namespace com = crest::com;
namespace win = crest::win;
using com::Variant;

namespace {

// Dispatch identifiers of the control's methods used here.
enum : com::DispId {
    kDrawPen = 1,
    kCaptureImageFromPoint = 4,
    kMoveImage = 5,
    kSetColor = 6,
    kSetLineSize = 7,
    kClear = 15,
    kUndo = 16,
    kRedo = 17,
    kSetColorAlpha = 22,
    kGetMyWnd = 42,
    kSetEnable = 52,
    kOpenWidthPictures = 56,
    kOpenHandwriting = 61,
    kSetParentHwnd = 66,
};

// Clamps where a bare cast would wrap: 300 gives 255 and -5 gives 0, while the cast would turn 256
// into 0.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

CCaptureEdit::CCaptureEdit() = default;

CCaptureEdit::~CCaptureEdit() {
    // The control's window goes with the control; a board it opened stays
    // with its owner until that closes.
    if (auto* sited = dynamic_cast<com::SitedControl*>(object_.get()))
        (void)sited->SetSite(nullptr, {});
}

// False means that no object was made. A control that was made but could not be placed only leaves
// a warning, and the result is still true.
bool CCaptureEdit::Create(win::Hwnd parent) {
    auto made = com::CreateObject(kInkboardClsid);
    if (!made) {
        spdlog::error("drawing control {} not made: {}", kInkboardClsid, made.error().text);
        return false;
    }
    object_ = std::move(made.value());
    // An object without the siting interface is kept too; it gets no site, and ControlWindow then
    // answers 0.
    if (auto* sited = dynamic_cast<com::SitedControl*>(object_.get())) {
        site_ = std::make_shared<com::WindowSite>(parent);
        const auto placed = sited->SetSite(site_, {0, 0, 0, 0});
        if (!placed) spdlog::warn("drawing control's window not placed: {}", placed.error().text);
    }
    return true;
}

// Asks the siting interface, whereas GetMyWnd asks the control itself by a dispatch call.
win::Hwnd CCaptureEdit::ControlWindow() const {
    const auto* sited = dynamic_cast<const com::SitedControl*>(object_.get());
    return sited != nullptr ? static_cast<win::Hwnd>(sited->ControlWindow()) : 0;
}

namespace {

// A null object gives an empty variant without a log line. After a failed call the result is
// returned as well, so a caller that reads it must cope with a variant that was never filled.
Variant Invoke(com::DispatchObject* object, com::DispId id, com::Args args = {}) {
    Variant result;
    if (object == nullptr) return result;
    com::Error error;
    const com::HResult hr = object->Invoke(id, com::InvokeKind::kMethod, args, &result, &error);
    if (!com::Succeeded(hr)) spdlog::warn("drawing control call {} failed: {}", id, error.text);
    return result;
}

}  // namespace

void CCaptureEdit::DrawPen(int penMode) { Invoke(object_.get(), kDrawPen, {Variant::I4(penMode)}); }

void CCaptureEdit::CaptureImageFromPoint(int left, int top, int right, int bottom) {
    Invoke(object_.get(), kCaptureImageFromPoint,
           {Variant::I4(left), Variant::I4(top), Variant::I4(right), Variant::I4(bottom)});
}

void CCaptureEdit::MoveImage(int left, int top, int right, int bottom) {
    Invoke(object_.get(), kMoveImage,
           {Variant::I4(left), Variant::I4(top), Variant::I4(right), Variant::I4(bottom)});
}

void CCaptureEdit::SetColor(int red, int green, int blue) {
    Invoke(object_.get(), kSetColor,
           {Variant::UI1(Byte(red)), Variant::UI1(Byte(green)), Variant::UI1(Byte(blue))});
}

void CCaptureEdit::SetLineSize(int width) {
    Invoke(object_.get(), kSetLineSize, {Variant::UI1(Byte(width))});
}

void CCaptureEdit::Clear() { Invoke(object_.get(), kClear); }
void CCaptureEdit::Undo() { Invoke(object_.get(), kUndo); }
void CCaptureEdit::Redo() { Invoke(object_.get(), kRedo); }

// The flag travels as a clamped byte, so -1 arrives as 0 and does not count as set.
void CCaptureEdit::SetColorAlpha(int turnOn) {
    Invoke(object_.get(), kSetColorAlpha, {Variant::UI1(Byte(turnOn))});
}

win::Hwnd CCaptureEdit::GetMyWnd() {
    if (!object_) return 0;
    return static_cast<win::Hwnd>(Invoke(object_.get(), kGetMyWnd).ToInt64());
}

void CCaptureEdit::SetEnable(int enable) {
    Invoke(object_.get(), kSetEnable, {Variant::I4(enable)});
}

void CCaptureEdit::OpenWidthPictures(const std::string& paths, int isPpt) {
    Invoke(object_.get(), kOpenWidthPictures, {Variant::String(paths), Variant::I4(isPpt)});
}

void CCaptureEdit::OpenHandwriting(const std::string& path) {
    Invoke(object_.get(), kOpenHandwriting, {Variant::String(path)});
}

// The handle is passed by reference, so it needs a 64-bit variable that lives through the call;
// its address is valid only until this method returns.
void CCaptureEdit::SetParentHwnd(win::Hwnd parent) {
    std::int64_t handle = static_cast<std::int64_t>(parent);
    Invoke(object_.get(), kSetParentHwnd, {Variant::RefI8(&handle)});
}

}  // namespace deskpanel
