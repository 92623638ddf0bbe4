#pragma once
// The host's window as the receiver sees it: where to draw, how large it is,
// how to have it repaint itself, and how to tell it the sender has gone.

#include <cstdint>

#include "screencast/host_notifier.h"

namespace crest::cast {

class HostWindow : public HostNotifier {
  public:
    // The native (X11) window id that SDL draws into; 0 when there is none.
    virtual std::uint64_t NativeId() const = 0;

    // The client area's size; false when the window is gone.
    virtual bool ClientSize(int& width, int& height) const = 0;

    // Asks the window to repaint itself (its own background).
    virtual void Repaint() = 0;
};

}  // namespace crest::cast
