#pragma once
// Who owns a window object, and when it goes.
//
// - Modeless windows belong to the layer: Open makes one, creates its
//   window and returns the handle; the object goes after its window is
//   destroyed (Close, DestroyWindow, its owner's end). FromHandle reaches it
//   while it lives.
// - Modal windows run through one call that returns their result:
//   ShowModal<W>(spec, args...) makes, runs and ends one; ShowModal(w, spec)
//   runs one the caller holds (to read what it chose afterwards).
// - A window object held by a member or on the stack is an Owned<W>: its
//   destructor destroys the window while the object is still whole, so the
//   window's own OnDestroy runs before the base's clean-up.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"
#include "platform/win/types.h"

namespace crest::ui {

// Where and how a window is created.
struct CreateSpec {
    win::Hwnd owner = 0;
    std::string title{};
    WindowOptions options{};
};

// A window object that destroys its window before any of its parts ends.
template <class W>
class Owned final : public W {
  public:
    using W::W;
    ~Owned() override { this->Destroy(); }
};

namespace detail {
// Keeps `window` until its window is destroyed, then frees it on a later
// turn of the GUI loop (a handler on the stack may still be returning).
void Adopt(std::unique_ptr<SkinnedWindow> window);
// Windows the layer holds now (tests look for leaks with it).
int AdoptedCount();
}  // namespace detail

// Makes a W from `args`, creates its window as `spec` says and hands it to
// the layer. Returns its handle; 0 when creation failed (the object is gone).
template <class W, class... Args>
win::Hwnd Open(const CreateSpec& spec, Args&&... args) {
    auto window = std::make_unique<Owned<W>>(std::forward<Args>(args)...);
    const win::Hwnd hwnd = window->Create(spec.owner, spec.title, spec.options);
    if (hwnd == 0) return 0;
    detail::Adopt(std::move(window));
    return hwnd;
}

// The live window of type W with this handle, or nullptr.
template <class W>
W* FromHandle(win::Hwnd hwnd) {
    return dynamic_cast<W*>(WindowFromHandle(hwnd));
}

// Creates `window` as `spec` says, runs its modal loop and returns its
// result; -1 when it cannot be created. The window is destroyed when this
// returns; the object stays the caller's.
int ShowModal(SkinnedWindow& window, const CreateSpec& spec);

// Makes a W from `args` and runs it as above.
template <class W, class... Args>
int ShowModal(const CreateSpec& spec, Args&&... args) {
    Owned<W> window(std::forward<Args>(args)...);
    return ShowModal(window, spec);
}

}  // namespace crest::ui
