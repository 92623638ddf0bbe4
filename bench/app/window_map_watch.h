#pragma once
// Waits on an X server for a top-level window of a given title to be
// mapped, as a window manager would see it: the server's own MapNotify on
// the root window, the title read from the window then. Kept apart from the
// bench so that X's headers meet no other.

#include <chrono>
#include <memory>
#include <string>

namespace startup_bench {

class WindowMapWatch {
  public:
    // Connects to `display` and listens to the root window's children.
    explicit WindowMapWatch(const std::string& display);
    ~WindowMapWatch();
    WindowMapWatch(const WindowMapWatch&) = delete;
    WindowMapWatch& operator=(const WindowMapWatch&) = delete;

    bool ok() const;
    // Forgets what was mapped before (call before starting the program).
    void Drain();
    // The moment a window titled `title` was mapped, once one is; false when
    // none was by `deadline`.
    bool WaitForMap(const std::string& title, std::chrono::steady_clock::time_point deadline,
                    std::chrono::steady_clock::time_point* when);

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace startup_bench
