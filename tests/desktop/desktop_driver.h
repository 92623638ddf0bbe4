#pragma once
// The program driven from outside, as a teacher at the screen drives it: a
// window or control is found through the program's window probe, clicked
// and typed at with the real pointer and keys, and what the screen shows is
// a grab of the root window. Every wait is bounded and names what it waited
// for; a wait that ends without it leaves an account of the screen (the
// program's shown windows, the X stacking, a grab saved beside the others).

#include <QImage>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "probe_client.h"
#include "x_screen.h"

namespace desktop {

class DesktopDriver {
  public:
    // Grabs are saved in `grab_folder`; a wait for the program ends after
    // `deadline`, one for the screen to show what is shown after
    // `screen_deadline` (a repaint).
    DesktopDriver(XScreen& screen, ProbeClient& probe, std::string grab_folder,
                  std::chrono::milliseconds deadline,
                  std::chrono::milliseconds screen_deadline = std::chrono::seconds(20));

    XScreen& screen() { return screen_; }
    ProbeClient& probe() { return probe_; }

    // Waits until `holds`; false, with the account in failure(), when the
    // deadline passed first.
    bool WaitFor(const std::string& what, const std::function<bool()>& holds);
    // Waits until the screen shows what `problem` looks for, steadily for a
    // second: it answers what is wrong with a grab, "" when nothing is. The
    // last answer goes into failure() when the deadline passes first.
    bool WaitForScreen(const std::string& what,
                       const std::function<std::string(const QImage&)>& problem);
    bool WaitShown(const std::string& title);
    bool WaitGone(const std::string& title);

    // Now: the shown window of that title; the rectangle of a shown control.
    std::optional<ProbedWindow> Shown(const std::string& title);
    std::optional<ScreenRect> ShownControl(const std::string& title, const std::string& name,
                                           const std::optional<std::string>& text = std::nullopt);
    // Waits for the control to show where a press reaches its window, and
    // clicks its centre (or `at`, a point in the control's coordinates);
    // false, with the account, when it never did.
    bool Click(const std::string& title, const std::string& name,
               const std::optional<std::string>& text = std::nullopt,
               std::optional<ScreenPoint> at = std::nullopt);
    // "" when a press at `point` reaches the window titled `title` on the
    // screen (no other window above it takes it), else the window it reaches.
    std::string Reaching(const std::string& title, ScreenPoint point);
    // The pointer out of the way of every bar (the top edge's middle), so
    // that no button shows its hover picture in a grab.
    void ParkPointer();

    // What the screen shows now.
    QImage Grab();
    // Saves a grab as `name`.png in the grab folder; its path.
    std::string Save(const QImage& grab, const std::string& name);
    const std::string& grab_folder() const { return grab_folder_; }

    // The account of the last wait that failed.
    const std::string& failure() const { return failure_; }
    // The same for a check that failed on the screen now: `what` with the
    // program's windows, the stacking and a grab.
    std::string Account(const std::string& what);

  private:
    XScreen& screen_;
    ProbeClient& probe_;
    std::string grab_folder_;
    std::chrono::milliseconds deadline_;
    std::chrono::milliseconds screen_deadline_;
    std::string failure_;
    int accounts_ = 0;
};

}  // namespace desktop
