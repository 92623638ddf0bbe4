#pragma once
// An X11 window reached through a connection of its own: its size and a
// repaint request. Errors come back as values (an id that names no window
// is an answer, not the end of the process). Safe on any thread.

#include <cstdint>
#include <mutex>

struct xcb_connection_t;

namespace crest::cast {

class X11Window {
  public:
    // Connects to the display of $DISPLAY; nothing works without one.
    explicit X11Window(std::uint64_t id);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    std::uint64_t id() const { return id_; }
    // The window's size; false when there is no display or no such window.
    bool Size(int& width, int& height) const;
    // Has the window's owner repaint all of it (an expose of the whole area).
    void Repaint();

  private:
    const std::uint64_t id_;
    mutable std::mutex mutex_;
    xcb_connection_t* connection_ = nullptr;  // guarded by mutex_
};

}  // namespace crest::cast
