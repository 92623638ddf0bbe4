#include "platform/ui/test_driver.h"

#include <QCoreApplication>

#include "platform/gfx/image_codec.h"
#include "platform/ui/window_stack.h"
#include "platform/win/message_loop.h"

namespace crest::ui::testing {
namespace {

Control* Shown(SkinnedWindow& w, const std::string& name) {
    Control* c = w.FindControl(name);
    return c && c->IsShown() && !c->GetPos().isEmpty() ? c : nullptr;
}

}  // namespace

void ClickAt(SkinnedWindow& window, QPoint pt) {
    window.InputMouse(ControlEvent::kMouseMove, pt);
    window.InputMouse(ControlEvent::kMouseDown, pt);
    window.InputMouse(ControlEvent::kMouseUp, pt);
}

bool Click(SkinnedWindow& window, const std::string& name) {
    window.Render();  // lays the window out
    Control* c = Shown(window, name);
    if (!c) return false;
    ClickAt(window, c->GetPos().center());
    return true;
}

bool Hover(SkinnedWindow& window, const std::string& name) {
    window.Render();
    Control* c = Shown(window, name);
    if (!c) return false;
    window.InputMouse(ControlEvent::kMouseMove, c->GetPos().center());
    return true;
}

bool Type(SkinnedWindow& window, const std::string& name, const std::string& text) {
    if (!Click(window, name)) return false;
    // One character at a time, as a keyboard delivers them.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        window.InputKey(0, text.substr(i, n));
        i += n;
    }
    return true;
}

void PressKey(SkinnedWindow& window, int qtKey) { window.InputKey(qtKey, ""); }

SkinnedWindow* ClickScreen(QPoint screenPt) {
    SkinnedWindow* w = WindowAtScreenPoint(screenPt);
    if (w == nullptr) return nullptr;
    const win::Rect r = w->GetRect();
    ClickAt(*w, screenPt - QPoint(r.x, r.y));
    return w;
}

QImage Grab(SkinnedWindow& window) { return window.Render(); }

bool SaveGrab(SkinnedWindow& window, const std::string& pngPath) {
    return gfx::SaveImageFile(window.Render(), pngPath, gfx::ImageFormat::kPng);
}

void ProcessEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        win::ProcessPendingMessages();
    }
}

}  // namespace crest::ui::testing
