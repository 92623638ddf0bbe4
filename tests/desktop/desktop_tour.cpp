// desktop_tour: the first minutes of a lesson on a real X screen, for the
// demo run without a display. It starts an Xvfb (with openbox and picom by
// default, or with openbox alone, or bare), the teacher program as its own
// process on it (against the peers the demo
// started; the program starts logged in), and drives it with the real
// pointer and keys: the main window with the class, the blackboard with a
// stroke drawn by the pointer, the lecture screen with its bars; then the
// lesson ends and the program closes. Each picture is a grab of the root
// window.
//
//   desktop_tour PREFIX [WIDTHxHEIGHT [bare|openbox|openbox-picom]]
//
// Writes PREFIX.png (the main window), PREFIX-board.png, PREFIX-lecture.png
// and the program's log as PREFIX-lectern.log. Exit code 0 when every step ran
// and every picture shows what it should; otherwise what did not, on stderr.
#include <stdlib.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop_driver.h"
#include "desktop_steps.h"
#include "harness/desktop_session.h"
#include "harness/files.h"
#include "lectern_process.h"
#include "screen_pictures.h"

namespace {

using namespace desktop;
using namespace std::chrono_literals;

constexpr auto kStepDeadline = 120s;

// The folder of this program, where the build puts lectern too.
std::string ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

class Tour {
  public:
    Tour(DesktopDriver& d, std::string prefix) : d_(d), prefix_(std::move(prefix)) {}

    // Saves what the screen shows as PREFIX`suffix`.png.
    void Picture(const std::string& suffix, const std::string& what) {
        const std::string file = prefix_ + suffix + ".png";
        if (d_.Grab().save(QString::fromStdString(file)))
            std::printf("desktop_tour: %s saved to %s\n", what.c_str(), file.c_str());
        else
            Miss("cannot write " + file);
    }
    // A step that did not run ends the tour; what a picture lacks is noted.
    bool Step(bool ran, const std::string& what) {
        if (!ran) Miss(what + " did not happen: " + d_.failure());
        return ran;
    }
    void Miss(const std::string& what) {
        std::fprintf(stderr, "desktop_tour: %s\n", what.c_str());
        missed_ = true;
    }
    bool missed() const { return missed_; }

  private:
    DesktopDriver& d_;
    std::string prefix_;
    bool missed_ = false;
};

bool RunTour(DesktopDriver& d, XScreen& screen, Tour& tour, const std::string& skins) {
    if (!tour.Step(ChooseTheClass(d, "七年级1班语文"), "the main window with the class"))
        return false;
    d.ParkPointer();
    tour.Picture("", "the main window");

    if (!tour.Step(OpenTheBoard(d), "the blackboard from the main window")) return false;
    const std::vector<ScreenPoint> stroke = ThreeStrokes(screen.width(), screen.height())[1];
    Draw(d, {stroke});
    QImage green(screen.width(), screen.height(), QImage::Format_RGB32);
    green.fill(kBoardGreen);
    if (!d.WaitForScreen("the stroke on the green board", [&](const QImage& grab) {
            return InkShare(grab, {stroke}, green) >= 0.9 ? "" : std::string("no ink");
        }))
        tour.Miss(d.failure());
    tour.Picture("-board", "the blackboard");
    if (!tour.Step(CloseTheBoard(d), "the blackboard's close")) return false;

    if (!tour.Step(BeginTheLesson(d), "the lecture screen from the main window")) return false;
    d.ParkPointer();
    if (!d.WaitForScreen("the lecture screen's tool bars",
                         [&](const QImage& grab) { return BarsNotShown(d, grab, skins); }))
        tour.Miss(d.failure());
    tour.Picture("-lecture", "the lecture screen");
    return tour.Step(EndTheLesson(d), "the lesson's end") &&
           tour.Step(CloseTheProgram(d), "the program's close");
}

}  // namespace

int main(int argc, char** argv) {
    crest::harness::DesktopSetup setup = crest::harness::DesktopSetup::kCompositor;
    if (argc < 2 || argc > 4 ||
        (argc == 4 && !crest::harness::ParseDesktopSetup(argv[3], &setup))) {
        std::fprintf(stderr,
                     "usage: desktop_tour PICTURE_PREFIX [WIDTHxHEIGHT "
                     "[bare|openbox|openbox-picom]]\n");
        return 2;
    }
    const std::string prefix = argv[1];
    const std::string screen_size = std::string(argc >= 3 ? argv[2] : "1280x800") + "x24";
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/desktop-tour.XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "desktop_tour: cannot make a folder in %s\n", folder.c_str());
        return 1;
    }
    crest::harness::DesktopSession session(setup, screen_size);
    if (!session.ok()) {
        std::fprintf(stderr, "desktop_tour: the screen did not start: %s\n",
                     session.error().c_str());
        return 1;
    }
    XScreen screen(session.name());
    LecternProcess program(folder + "/lectern");
    if (!screen.ok() || !screen.SetWallpaper() || !program.Start(ProgramFolder(), session.name())) {
        std::fprintf(stderr, "desktop_tour: the screen or the program did not start: %s%s\n",
                     screen.error().c_str(), program.error().c_str());
        return 1;
    }
    std::printf("desktop_tour: lectern runs on %s (%s)\n", session.name().c_str(),
                crest::harness::DesktopSetupName(setup));
    ProbeClient probe(program.probe_socket());
    DesktopDriver driver(screen, probe, folder + "/grabs", kStepDeadline);
    Tour tour(driver, prefix);
    const bool ran = RunTour(driver, screen, tour, program.program_folder() + "/skin");
    if (ran && !program.WaitForExit(kStepDeadline)) tour.Miss("the program did not end");
    program.Stop();
    crest::harness::WriteFile(prefix + "-lectern.log",
                              crest::harness::ReadFile(folder + "/lectern/lectern.log"));
    if (!tour.missed()) {
        std::filesystem::remove_all(folder);
        return 0;
    }
    std::fprintf(stderr, "desktop_tour: its grabs and logs stay in %s\n", folder.c_str());
    return 1;
}
