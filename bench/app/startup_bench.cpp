// The teacher program's start as a user meets it: `lectern` started as its
// own process against the demo platform (lesson_peers: the platform peer
// with the demo class, the FTP share, the broker and six students) on a
// private Xvfb, timed from its start until its main window is mapped, beside
// a plain Qt window program started the same way, in turns. Then its
// resident memory once it is logged in with the class (all students in the
// classroom), and its peak through a lesson's first minutes (lectern_tour:
// the main window, the lecture screen, the blackboard with ink, the end).
//
// Figures: lectern_s and plain_s (medians of the runs), ratio (median of the
// runs' lectern/plain), peak_MB and rss_MB (medians, logged in with the
// class), tour_peak_MB.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/lectern_app.h"
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_folder.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "harness/xvfb_display.h"
#include "median.h"
#include "shell/registry_config.h"
#include "window_map_watch.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStudents = 6;
constexpr const char* kMainTitle = "Aulora";
constexpr const char* kPlainTitle = "PlainWindow";

using crest::bench::Median;

// A /proc/<pid>/status figure in KiB; 0 when it cannot be read.
double StatusKib(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
    return 0;
}

// Connections in the classroom (established, to `port`) that process `pid` sees.
int ClassroomConnections(pid_t pid, int port) {
    int count = 0;
    for (const char* table : {"tcp", "tcp6"}) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/net/" + table);
        std::string line;
        std::getline(file, line);
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const std::size_t colon = local.rfind(':');
            if (colon == std::string::npos || state != "01") continue;
            if (std::stoi(local.substr(colon + 1), nullptr, 16) == port) ++count;
        }
    }
    return count;
}

// The lesson's peers of one run of the program (its students come into the
// classroom once, so each run has peers of its own): the platform peer, the
// FTP share, the broker and the class, the program's address and classroom
// port in the registry store.
class LessonPeers {
  public:
    LessonPeers(const std::string& programs, const std::string& home) {
        const std::string adapters = home + "/adapters";
        const std::string out = home + "/peers.out";
        std::filesystem::remove(out);
        if (!peers_.Start({programs + "/lesson_peers", "--adapters", adapters, "--share",
                           home + "/share", "--students", std::to_string(kStudents)},
                          out, home + "/peers.err")) {
            error_ = "lesson_peers did not start";
            return;
        }
        if (!crest::harness::WaitUntil(
                [&] { return crest::harness::ReadFile(out).find("ready\n") != std::string::npos; },
                60s, 20ms)) {
            error_ = "lesson_peers: " + crest::harness::ReadFileTail(home + "/peers.err");
            return;
        }
        const std::string text = crest::harness::ReadFile(out);
        const std::size_t at = text.find("platform ");
        const std::string url = text.substr(at + 9, text.find('\n', at) - at - 9);
        ::setenv("CRESTHALL_PLATFORM_URL", url.c_str(), 1);
        ::setenv("CRESTHALL_ADAPTERS", adapters.c_str(), 1);
        classroom_port_ =
            std::atoi(lectern::ReadRegString(crest::registry::Root::kLocalMachine, 0,
                                             lectern::kLecternKey, lectern::kClassroomPortValue)
                          .c_str());
    }

    const std::string& error() const { return error_; }
    int classroom_port() const { return classroom_port_; }

  private:
    crest::harness::ChildProcess peers_;
    std::string error_;
    int classroom_port_ = 0;
};

// The demo's world, made once: the program folder, the registry store and
// data folders of a home of its own, the components registered, and the X
// server.
class DemoWorld {
  public:
    DemoWorld() {
        const std::string home = home_.path();
        for (const char* dir : {"data", "config", "cache", "state", "tmp", "run"})
            std::filesystem::create_directories(home + "/" + dir);
        ::chmod((home + "/run").c_str(), 0700);
        ::setenv("CRESTHALL_REGISTRY", (home + "/registry.db").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
        // What the programs keep beside themselves goes to this home.
        ::setenv("CRESTHALL_TEST_HOME", home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        ::setenv("TMPDIR", (home + "/tmp").c_str(), 1);
        if (geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);

        programs_ = home + "/program";
        if (!crest::harness::MakeProgramFolder(CRESTHALL_BUILD_PROGRAM_DIR, programs_,
                                               {"lectern", "lectern_tour"}, &error_))
            return;
        ::setenv("CRESTHALL_PROGRAM_DIR", programs_.c_str(), 1);
        for (const char* library : {"libcrmgrcenter_decoder.so", "libgatepass.so", "libinkboard.so",
                                    "libcrest_lookwellpane.so"}) {
            const auto done = crest::harness::RunCommand(
                {programs_ + "/comhost", "register", programs_ + "/" + library});
            if (done.exit_code != 0) {
                error_ = std::string("comhost register ") + library + ": " + done.output;
                return;
            }
        }
        xvfb_ = std::make_unique<crest::harness::XvfbDisplay>("1280x800x24");
        if (!xvfb_->ok()) {
            error_ = xvfb_->error();
            return;
        }
        ::setenv("DISPLAY", xvfb_->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        watch_ = std::make_unique<startup_bench::WindowMapWatch>(xvfb_->name());
        if (!watch_->ok()) error_ = "no connection to " + xvfb_->name();
    }

    const std::string& error() const { return error_; }
    std::string Program(const std::string& name) const { return programs_ + "/" + name; }
    std::string Log(const std::string& name) const { return home_.File(name); }
    std::unique_ptr<LessonPeers> StartPeers() const {
        return std::make_unique<LessonPeers>(programs_, home_.path());
    }
    startup_bench::WindowMapWatch& watch() { return *watch_; }

  private:
    crest::harness::TempDir home_{"lecternstartbench"};
    std::string error_;
    std::string programs_;
    std::unique_ptr<crest::harness::XvfbDisplay> xvfb_;
    std::unique_ptr<startup_bench::WindowMapWatch> watch_;
};

// Goes at the program's end, and the X server with it.
DemoWorld& World() {
    static DemoWorld world;
    return world;
}

// Starts `program` and waits for its window `title`: the seconds it took,
// or a negative number when it did not come. The program stays running.
double TimeToWindow(DemoWorld& world, crest::harness::ChildProcess& child,
                    const std::string& program, const std::string& title) {
    world.watch().Drain();
    const auto start = Clock::now();
    if (!child.Start({world.Program(program)}, "", world.Log(program + ".log"))) return -1;
    Clock::time_point mapped;
    if (!world.watch().WaitForMap(title, start + 60s, &mapped)) return -1;
    return std::chrono::duration<double>(mapped - start).count();
}

void BM_LecternMainWindow(benchmark::State& state) {
    DemoWorld& world = World();
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    std::vector<double> lectern_s, plain_s, ratio, peak_mb, rss_mb;
    for (auto _ : state) {
        crest::harness::ChildProcess plain;
        const double plain_time = TimeToWindow(world, plain, "plain_qt_window", kPlainTitle);
        plain.Stop(0ms);

        const auto peers = world.StartPeers();
        if (!peers->error().empty()) {
            state.SkipWithError(peers->error().c_str());
            return;
        }
        crest::harness::ChildProcess program;
        const double time = TimeToWindow(world, program, "lectern", kMainTitle);
        if (time < 0 || plain_time < 0) {
            program.Stop(0ms);
            state.SkipWithError("a window did not come within a minute");
            return;
        }
        state.SetIterationTime(time);
        // Logged in with the class: every student in the classroom.
        const bool class_in = crest::harness::WaitUntil(
            [&] {
                return ClassroomConnections(program.pid(), peers->classroom_port()) >= kStudents;
            },
            60s, 50ms);
        std::this_thread::sleep_for(1s);
        const double peak = StatusKib(program.pid(), "VmHWM") / 1024;
        const double rss = StatusKib(program.pid(), "VmRSS") / 1024;
        program.Stop(0ms);
        if (!class_in) {
            state.SkipWithError("the class did not come into the classroom within a minute");
            return;
        }
        lectern_s.push_back(time);
        plain_s.push_back(plain_time);
        ratio.push_back(time / plain_time);
        peak_mb.push_back(peak);
        rss_mb.push_back(rss);
    }
    state.counters["lectern_s"] = Median(lectern_s);
    state.counters["plain_s"] = Median(plain_s);
    state.counters["ratio"] = Median(ratio);
    state.counters["peak_MB"] = Median(peak_mb);
    state.counters["rss_MB"] = Median(rss_mb);
}
BENCHMARK(BM_LecternMainWindow)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// One run of the lesson tour; its highest resident memory, read from /proc
// while it runs.
void BM_LessonTourPeak(benchmark::State& state) {
    DemoWorld& world = World();
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    double peak_kib = 0;
    for (auto _ : state) {
        const std::string pictures = world.Log("tour");
        const auto peers = world.StartPeers();
        if (!peers->error().empty()) {
            state.SkipWithError(peers->error().c_str());
            return;
        }
        crest::harness::ChildProcess tour;
        const auto start = Clock::now();
        if (!tour.Start({world.Program("lectern_tour"), pictures}, world.Log("tour.out"),
                        world.Log("tour.log"))) {
            state.SkipWithError("lectern_tour did not start");
            return;
        }
        while (tour.Running() && Clock::now() - start < 300s) {
            peak_kib = std::max(peak_kib, StatusKib(tour.pid(), "VmHWM"));
            std::this_thread::sleep_for(100ms);
        }
        const bool ended = !tour.Running();
        if (!ended) tour.Stop(0ms);
        const int code = ended ? tour.exit_code() : -1;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (code != 0) {
            state.SkipWithError(("the tour did not finish: " +
                                 crest::harness::ReadFileTail(world.Log("tour.log"), 400))
                                    .c_str());
            return;
        }
    }
    state.counters["tour_peak_MB"] = peak_kib / 1024;
}
BENCHMARK(BM_LessonTourPeak)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
