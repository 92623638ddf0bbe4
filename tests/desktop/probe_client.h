#pragma once
// The outside end of the program's window probe (platform/ui/ui_probe.h):
// where its shown windows and their controls are on the screen.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "x_screen.h"

namespace desktop {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    ScreenPoint Centre() const { return {x + width / 2, y + height / 2}; }
    bool Contains(ScreenPoint p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

struct ProbedWindow {
    std::string title;
    ScreenRect rect;
    std::uint64_t x_id = 0;
    bool topmost = false;
};

struct ProbedControl {
    ScreenRect rect;
    bool shown = false;
};

class ProbeClient {
  public:
    explicit ProbeClient(std::string socket_path,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The program's shown windows, the top first; nullopt when the probe did
    // not answer (error() says why).
    std::optional<std::vector<ProbedWindow>> Windows();
    // The control `name` of the window titled `title` (with `text` when one
    // is given); nullopt when there is none or the probe did not answer.
    std::optional<ProbedControl> Control(const std::string& title, const std::string& name,
                                         const std::optional<std::string>& text = std::nullopt);
    const std::string& error() const { return error_; }

  private:
    // Sends one request; its answer's lines until `last` (a line starting
    // with it) or the first line when `last` is empty.
    std::optional<std::vector<std::string>> Ask(const std::string& request,
                                                const std::string& last);

    std::string path_;
    std::chrono::milliseconds timeout_;
    std::string error_;
};

// The windows as text, a line each, for failure messages.
std::string WindowsText(const std::vector<ProbedWindow>& windows);

}  // namespace desktop
