#pragma once
// Native window ids of the layer's windows, for libraries that draw into a
// window themselves (SDL, libvlc): messages go to the handle, pixels to the
// native id.
//
// A window that a widget backs has the widget's native window: its X11
// window id under xcb. A window without a widget, a window of another
// process, and every window on a platform without X11 windows (offscreen)
// have none, and give 0.
//
//   std::uint64_t xid = crest::win::NativeWindowId(hwnd);  // any thread
//   if (xid != 0) SDL_CreateWindowFrom(reinterpret_cast<void*>(xid));

#include <cstdint>
#include <functional>

#include "platform/win/types.h"

namespace crest::win {

// The native window id of `hwnd`, 0 when it has none. Safe on any thread.
// On the window's own thread the native window is made when the widget has
// none yet; another thread gets 0 until it exists (the window has been
// shown, or its id was asked for once on its own thread).
std::uint64_t NativeWindowId(Hwnd hwnd);

// --- the widget side (platform/ui) ---------------------------------------

// Makes the widget's native window and gives its id (0 when the platform
// has no native ids). Called only on the thread that registered it.
using NativeWindowMaker = std::function<std::uint64_t()>;

// Registers the widget behind `hwnd`, on the window's thread; its id is 0
// until SetNativeWindowId or the maker gives one.
void RegisterNativeWindow(Hwnd hwnd, NativeWindowMaker make);
// The widget's native window was made or replaced (`id`) or went (0).
void SetNativeWindowId(Hwnd hwnd, std::uint64_t id);
// The widget is going; on the thread that registered it.
void UnregisterNativeWindow(Hwnd hwnd);

}  // namespace crest::win
