// booth_standin: the video booth program's stand-in, scripted by the test
// through its environment:
//   CRESTHALL_BOOTH_RECORD   a file that gets one record per start, written
//                            in one piece: "start <pid> <n>" and then the n
//                            arguments, one per line;
//   CRESTHALL_BOOTH_IMAGES   with the hand-off form (exactly two arguments:
//                            the teacher's window in decimal and a folder):
//                            written as [ClassSet] "Imgs" of the folder's
//                            "class.ini", then 3081 goes to the window;
//   CRESTHALL_BOOTH_CLOSE_MS closes the booth window that many ms after the
//                            start; the window's close sends 3082 (hand-off
//                            form only) and ends the program;
//   CRESTHALL_BOOTH_CHILD    when set, starts a child (sleep) first and
//                            records "child <pid>", so a test sees that the
//                            booth's children end with it;
//   CRESTHALL_BOOTH_IDLE     when set, makes no window at all and only waits
//                            (a copy run by another user, say);
//   CRESTHALL_BOOTH_SECONDS  a safety limit on its life (60 by default).
// The window "DoridedFrame" closes on a WM_CLOSE, also from another process.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/proc/process.h"
#include "platform/proc/signals.h"
#include "platform/text/profile.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace {

namespace win = crest::win;

constexpr win::MessageId kBoothImages = 3081;
constexpr win::MessageId kBoothClosed = 3082;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int EnvNumber(const char* name, int fallback) {
    const std::string text = Env(name);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

void Record(const std::string& text) {
    const std::string file = Env("CRESTHALL_BOOTH_RECORD");
    if (file.empty()) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

// The teacher's window: a positive decimal handle, nothing else.
win::Hwnd ParseHandle(const std::string& text) {
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? win::Hwnd(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int seconds = std::max(1, EnvNumber("CRESTHALL_BOOTH_SECONDS", 60));

    std::string record =
        "start " + std::to_string(::getpid()) + " " + std::to_string(args.size()) + "\n";
    for (const std::string& arg : args) record += arg + "\n";
    std::unique_ptr<crest::proc::Child> child;
    if (!Env("CRESTHALL_BOOTH_CHILD").empty()) {
        child = crest::proc::StartHidden("/bin/sleep", {std::to_string(seconds)});
        if (child) record += "child " + std::to_string(child->pid()) + "\n";
    }
    Record(record);

    if (!Env("CRESTHALL_BOOTH_IDLE").empty()) {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        return 0;
    }

    QCoreApplication app(argc, argv);
    const bool hand_off = args.size() == 2;
    const win::Hwnd teacher = hand_off ? ParseHandle(args[0]) : 0;
    const std::string folder = hand_off ? args[1] : "";

    win::WindowSpec spec = win::WindowSpec::Of("DoridedFrame", "DoridedFrame");
    spec.visible = true;
    spec.rect = {0, 0, 800, 600};
    win::MessageWindow window(spec, [teacher](win::Message& m) {
        if (m.id == win::kWmDestroy) {
            if (teacher != 0) win::PostMessage(teacher, kBoothClosed);
            QCoreApplication::quit();
        }
        return win::DefWindowProc(m);
    });
    if (window.hwnd() == 0) return 1;

    const std::string images = Env("CRESTHALL_BOOTH_IMAGES");
    if (teacher != 0 && !images.empty()) {
        std::string error;
        if (crest::text::WriteProfileString(folder + "/class.ini", "ClassSet", "Imgs", images,
                                            &error))
            win::PostMessage(teacher, kBoothImages);
        else
            Record("error " + error + "\n");
    }
    const int close_ms = EnvNumber("CRESTHALL_BOOTH_CLOSE_MS", -1);
    if (close_ms >= 0)
        QTimer::singleShot(close_ms, &app, [&] { win::PostMessage(window.hwnd(), win::kWmClose); });
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
