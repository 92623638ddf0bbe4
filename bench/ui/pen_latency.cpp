// ui_pen_latency: pen to pixel on a real X screen, measured from outside.
// For each desktop set-up asked for (Xvfb with openbox and picom, openbox
// alone, bare) and each pen window (the class module's Normal pen over the
// screen, the blackboard, the desktop pen), ui_pen_host shows the window full
// screen at 1920x1080 with a page of 10,000 strokes (--page-strokes=0: an
// empty page, the reference); the pointer, its button held, is moved
// through XTest at 240 Hz in straight strokes across the page, and for each
// motion the root window is read under the new point until it shows the
// pen's white ink there. It prints the median, p90, p99 and worst of those
// times; the goal is a median under 4 ms and a p99 under 16.7 ms (one frame
// at 60 Hz). Not a test: run it by hand.
//
//   ui_pen_latency [--setup=openbox-picom|openbox|bare|all]
//                  [--modes=normal,blackboard,desktop] [--strokes=N] [--motions=N]
//                  [--page-strokes=N] [--grabs=FOLDER]   (PNGs of the screen)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/desktop_session.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "median.h"
#include "x_screen.h"

namespace {

namespace harness = crest::harness;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kMotionPeriod = std::chrono::nanoseconds(1'000'000'000 / 240);
// A motion whose ink has not shown by then counts as missed.
constexpr auto kGiveUp = 500ms;
// Between two motions of a stroke; more than the pen's 5 pixels, so that the
// new point is bare until the motion's own segment reaches it.
constexpr int kStep = 6;

struct Options {
    std::vector<harness::DesktopSetup> setups{harness::DesktopSetup::kCompositor};
    std::vector<std::string> modes{"normal", "blackboard", "desktop"};
    int strokes = 10;
    int motions = 200;
    int page_strokes = 10000;  // 0: an empty page, the reference
    std::string grabs;         // a folder for grabs of the screen before and after, or none
};

struct Figures {
    std::vector<double> ms;  // each shown motion's time to its ink
    int missed = 0;
};

// The pen's ink: white, where neither the board, the page's red strokes nor
// the wallpaper (whose blue stays at 150) is.
bool Ink(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) >= 230 && ((rgb >> 8) & 0xFF) >= 230 && (rgb & 0xFF) >= 230;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value below which `share` of the sorted `values` lie (nearest rank).
double Quantile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(share * sorted.size()));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The share (0..1) of the screen that shows the page's red strokes.
double RedShare(const harness::Grab& grab) {
    long red = 0;
    for (const std::uint32_t rgb : grab.pixels)
        red += ((rgb >> 16) & 0xFF) >= 200 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80;
    return grab.pixels.empty() ? 0 : static_cast<double>(red) / grab.pixels.size();
}

// One stroke along row `y` from `x0`, each motion timed to its ink.
void TimeStroke(desktop::XScreen& screen, int x0, int y, int motions, Figures& out) {
    const int width = motions * kStep + 1;
    const std::vector<std::uint32_t> before = screen.RootRow(x0, y, width);
    if (before.size() != static_cast<std::size_t>(width)) {
        out.missed += motions;
        return;
    }
    screen.MoveTo({x0, y});
    std::this_thread::sleep_for(20ms);
    screen.Press();
    std::this_thread::sleep_for(20ms);

    std::vector<Clock::time_point> sent(motions + 1);
    std::vector<int> waiting;  // motions whose ink has not shown yet
    auto poll = [&](Clock::time_point now) {
        if (waiting.empty()) return;
        const int first = waiting.front() * kStep, last = waiting.back() * kStep;
        const std::vector<std::uint32_t> row = screen.RootRow(x0 + first, y, last - first + 1);
        const Clock::time_point seen = Clock::now();
        std::vector<int> still;
        for (const int k : waiting) {
            const std::size_t at = static_cast<std::size_t>(k * kStep - first);
            if (at < row.size() && Ink(row[at]))
                out.ms.push_back(Ms(seen - sent[k]));
            else if (now - sent[k] > kGiveUp)
                ++out.missed;
            else
                still.push_back(k);
        }
        waiting.swap(still);
    };

    const Clock::time_point start = Clock::now();
    for (int k = 1; k <= motions; ++k) {
        const Clock::time_point due = start + k * kMotionPeriod;
        while (Clock::now() < due) {
            poll(Clock::now());
            std::this_thread::sleep_for(50us);
        }
        sent[k] = Clock::now();
        screen.MoveTo({x0 + k * kStep, y});
        // A point already white before the stroke tells nothing.
        if (!Ink(before[static_cast<std::size_t>(k * kStep)])) waiting.push_back(k);
    }
    while (!waiting.empty()) {
        poll(Clock::now());
        std::this_thread::sleep_for(50us);
    }
    screen.Release();
    std::this_thread::sleep_for(50ms);
}

// The host showing `mode` on the session's screen, ready; "" or why not.
std::string StartHost(harness::ChildProcess& host, const std::string& display,
                      const std::string& mode, int strokes, const harness::TempDir& dir) {
    const std::string ready = dir.File("ready");
    const std::string home = dir.File("home");
    std::filesystem::create_directories(home + "/runtime");
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    const std::vector<std::string> env = {"DISPLAY=" + display,
                                          "QT_QPA_PLATFORM=xcb",
                                          "HOME=" + home,
                                          "XDG_DATA_HOME=" + home + "/data",
                                          "XDG_CONFIG_HOME=" + home + "/config",
                                          "XDG_RUNTIME_DIR=" + home + "/runtime"};
    if (!host.Start({UI_PEN_HOST, mode, ready, home, std::to_string(strokes)}, dir.File("host.out"),
                    dir.File("host.err"), env))
        return "ui_pen_host did not start";
    if (!harness::WaitUntil([&] { return std::filesystem::exists(ready) || !host.Running(); },
                            std::chrono::seconds(180), 50ms) ||
        !std::filesystem::exists(ready)) {
        std::ifstream err(dir.File("host.err"));
        std::stringstream text;
        text << err.rdbuf();
        return "ui_pen_host did not show " + mode + ": " + text.str();
    }
    return "";
}

bool Run(harness::DesktopSetup setup, const std::string& mode, const Options& options) {
    const char* setup_name = harness::DesktopSetupName(setup);
    harness::DesktopSession session(setup, "1920x1080x24");
    if (!session.ok()) {
        std::printf("%-14s %-11s no screen: %s\n", setup_name, mode.c_str(),
                    session.error().c_str());
        return false;
    }
    // The desktop that the see-through pens show under their ink.
    desktop::XScreen screen(session.name());
    if (!screen.ok() || !screen.SetWallpaper()) {
        std::printf("%-14s %-11s no wallpaper\n", setup_name, mode.c_str());
        return false;
    }
    harness::TempDir dir("pen-latency");
    harness::ChildProcess host;
    if (const std::string why = StartHost(host, session.name(), mode, options.page_strokes, dir);
        !why.empty()) {
        std::printf("%-14s %-11s %s\n", setup_name, mode.c_str(), why.c_str());
        return false;
    }
    const std::string name = std::string(setup_name) + "-" + mode;
    const harness::Grab before = screen.GrabRoot();
    if (!options.grabs.empty()) harness::SavePng(before, options.grabs + "/" + name + ".png");
    // The page's strokes must show, or the figures would be of an empty page.
    if (const double red = RedShare(before); options.page_strokes > 0 && red < 0.2) {
        std::printf("%-14s %-11s the page shows %.0f%% red, not its 10,000 strokes\n", setup_name,
                    mode.c_str(), red * 100);
        return false;
    }
    // Rows across the middle of the page, clear of every bar.
    Figures figures;
    const int x0 = 360;
    for (int s = 0; s < options.strokes; ++s)
        TimeStroke(screen, x0, 240 + (s * 40) % 600, options.motions, figures);
    if (!options.grabs.empty())
        harness::SavePng(screen.GrabRoot(), options.grabs + "/" + name + "-inked.png");
    host.Stop();

    std::vector<double> sorted = figures.ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-14s %-11s %6zu %6d %8.2f %8.2f %8.2f %8.2f\n", setup_name, mode.c_str(),
                sorted.size(), figures.missed, crest::bench::Median(sorted), Quantile(sorted, 0.90),
                Quantile(sorted, 0.99), sorted.empty() ? 0.0 : sorted.back());
    std::fflush(stdout);
    return figures.missed == 0 && !sorted.empty();
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* key) -> const char* {
            const std::string prefix = std::string(key) + "=";
            return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
        };
        if (const char* setup_name = value("--setup")) {
            options.setups.clear();
            if (std::string(setup_name) == "all") {
                options.setups = {harness::DesktopSetup::kCompositor,
                                  harness::DesktopSetup::kWindowManager,
                                  harness::DesktopSetup::kBare};
            } else {
                harness::DesktopSetup setup;
                if (!harness::ParseDesktopSetup(setup_name, &setup)) return false;
                options.setups.push_back(setup);
            }
        } else if (const char* grabs = value("--grabs")) {
            options.grabs = grabs;
        } else if (const char* modes = value("--modes")) {
            options.modes = Split(modes);
        } else if (const char* strokes = value("--strokes")) {
            options.strokes = std::atoi(strokes);
        } else if (const char* page = value("--page-strokes")) {
            options.page_strokes = std::atoi(page);
        } else if (const char* motions = value("--motions")) {
            options.motions = std::atoi(motions);
        } else {
            return false;
        }
    }
    return options.strokes > 0 && options.motions > 0 && options.page_strokes >= 0 &&
           !options.modes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ui_pen_latency [--setup=openbox-picom|openbox|bare|all] "
                     "[--modes=normal,blackboard,desktop] [--strokes=N] [--motions=N] "
                     "[--page-strokes=N] [--grabs=FOLDER]\n");
        return 2;
    }
    std::printf(
        "pen to pixel at 240 Hz on a page of %d strokes, ms (goal: median < 4, p99 < 16.7)\n",
        options.page_strokes);
    std::printf("%-14s %-11s %6s %6s %8s %8s %8s %8s\n", "set-up", "pen", "shown", "missed",
                "median", "p90", "p99", "worst");
    bool all = true;
    for (const harness::DesktopSetup setup : options.setups)
        for (const std::string& mode : options.modes) all = Run(setup, mode, options) && all;
    return all ? 0 : 1;
}
