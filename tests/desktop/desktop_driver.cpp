#include "desktop_driver.h"

#include <QString>
#include <filesystem>

#include "harness/wait_until.h"
#include "screen_pictures.h"

namespace desktop {

using namespace std::chrono_literals;

DesktopDriver::DesktopDriver(XScreen& screen, ProbeClient& probe, std::string grab_folder,
                             std::chrono::milliseconds deadline,
                             std::chrono::milliseconds screen_deadline)
    : screen_(screen),
      probe_(probe),
      grab_folder_(std::move(grab_folder)),
      deadline_(deadline),
      screen_deadline_(screen_deadline) {
    std::filesystem::create_directories(grab_folder_);
}

bool DesktopDriver::WaitFor(const std::string& what, const std::function<bool()>& holds) {
    if (crest::harness::WaitUntil(holds, deadline_, 100ms)) return true;
    failure_ = Account(
        "waited " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(deadline_).count()) +
        " s for " + what + " in vain");
    return false;
}

bool DesktopDriver::WaitForScreen(const std::string& what,
                                  const std::function<std::string(const QImage&)>& problem) {
    // What the screen shows must hold for a while: a window raised over
    // another a moment later would otherwise pass unseen.
    constexpr auto kSteady = 1s;
    std::string last;
    std::optional<std::chrono::steady_clock::time_point> since;
    const bool shown = crest::harness::WaitUntil(
        [&] {
            last = problem(Grab());
            if (!last.empty()) {
                since.reset();
                return false;
            }
            const auto now = std::chrono::steady_clock::now();
            if (!since) since = now;
            return now - *since >= kSteady;
        },
        screen_deadline_, 100ms);
    if (shown) return true;
    failure_ =
        Account("the screen did not show " + what + " for " + std::to_string(kSteady.count()) +
                " s within " + std::to_string(screen_deadline_.count() / 1000) +
                " s: " + (last.empty() ? "it showed it for less" : last));
    return false;
}

bool DesktopDriver::WaitShown(const std::string& title) {
    return WaitFor("the window " + title + " to show", [&] { return Shown(title).has_value(); });
}

bool DesktopDriver::WaitGone(const std::string& title) {
    return WaitFor("the window " + title + " to go", [&] {
        const auto windows = probe_.Windows();
        if (!windows) return false;
        for (const ProbedWindow& w : *windows)
            if (w.title == title) return false;
        return true;
    });
}

std::optional<ProbedWindow> DesktopDriver::Shown(const std::string& title) {
    const auto windows = probe_.Windows();
    if (windows) {
        for (const ProbedWindow& w : *windows)
            if (w.title == title) return w;
    }
    return std::nullopt;
}

std::optional<ScreenRect> DesktopDriver::ShownControl(const std::string& title,
                                                      const std::string& name,
                                                      const std::optional<std::string>& text) {
    const auto control = probe_.Control(title, name, text);
    if (!control || !control->shown || control->rect.width <= 0 || control->rect.height <= 0)
        return std::nullopt;
    return control->rect;
}

bool DesktopDriver::Click(const std::string& title, const std::string& name,
                          const std::optional<std::string>& text, std::optional<ScreenPoint> at) {
    ScreenPoint point;
    std::string reached;
    const std::string what = "the control " + name + (text ? " \"" + *text + "\"" : "") + " of " +
                             title + " to show and take the pointer";
    const bool ready = WaitFor(what, [&] {
        const std::optional<ScreenRect> rect = ShownControl(title, name, text);
        if (!rect) return false;
        point = at ? ScreenPoint{rect->x + at->x, rect->y + at->y} : rect->Centre();
        return (reached = Reaching(title, point)).empty();
    });
    if (!ready) {
        if (!reached.empty()) failure_ += "a press there reaches " + reached + "\n";
        return false;
    }
    screen_.Click(point);
    return true;
}

std::string DesktopDriver::Reaching(const std::string& title, ScreenPoint point) {
    const std::optional<ProbedWindow> window = Shown(title);
    const std::uint64_t top = window ? screen_.TopLevelOf(window->x_id) : 0;
    const std::uint64_t at = screen_.WindowAt(point);
    return top != 0 && at == top ? "" : screen_.TitleOf(at);
}

void DesktopDriver::ParkPointer() { screen_.MoveTo({screen_.width() / 2, 1}); }

QImage DesktopDriver::Grab() { return ToImage(screen_.GrabRoot()); }

std::string DesktopDriver::Save(const QImage& grab, const std::string& name) {
    const std::string path = grab_folder_ + "/" + name + ".png";
    grab.save(QString::fromStdString(path));
    return path;
}

std::string DesktopDriver::Account(const std::string& what) {
    std::string text = what + "\n";
    if (const auto windows = probe_.Windows())
        text += "the program's shown windows, the top first:\n" + WindowsText(*windows);
    else
        text += "the probe: " + probe_.error() + "\n";
    text += "the X stacking, the top first:\n" + StackingText(screen_.Stacking());
    text += "the screen: " + Save(Grab(), "account-" + std::to_string(++accounts_)) + "\n";
    return text;
}

}  // namespace desktop
