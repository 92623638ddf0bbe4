#include "callprogram/user_process.h"

#include <glog/logging.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#include "callprogram/question_text.h"
#include "platform/proc/process.h"
#include "platform/proc/shell_open.h"
#include "platform/win/window.h"
#include "shell/processes.h"

namespace lectern {
namespace {

// Waits for the program to end inside a local event loop of the calling
// thread, woken by the process's descriptor (a short poll where the kernel
// has none); without an event loop it simply waits.
void WaitServingEvents(crest::proc::Child& child) {
    if (QCoreApplication::instance() == nullptr) {
        child.Wait(std::chrono::milliseconds::max());
        return;
    }
    QEventLoop loop;
    const int process_fd = static_cast<int>(::syscall(SYS_pidfd_open, child.pid(), 0));
    if (process_fd >= 0) {
        QSocketNotifier ended(process_fd, QSocketNotifier::Read);
        QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        loop.exec();
        ::close(process_fd);
    } else {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!child.Running()) loop.quit();
        });
        poll.start(50);
        if (child.Running()) loop.exec();
    }
    child.Wait(std::chrono::milliseconds::max());
}

int Start(const std::string& path, const std::vector<std::string>& arguments,
          crest::win::Hwnd hide_window) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return kStartUserProcessNotFound;
    if (!IsProgramFile(path)) {
        return crest::proc::ShellOpen(path) ? kStartUserProcessOk : kStartUserProcessNoOpener;
    }
    std::string error;
    std::unique_ptr<crest::proc::Child> child =
        crest::proc::StartHidden(path, arguments, {}, &error);
    if (!child) {
        LOG(ERROR) << "StartUserProcess " << path << ": " << error;
        return kStartUserProcessDenied;
    }
    if (hide_window != 0) {
        crest::win::ShowWindow(hide_window, false);
        WaitServingEvents(*child);
        crest::win::ShowWindow(hide_window, true);
    }
    return kStartUserProcessOk;
}

}  // namespace

int StartUserProcess(const std::string& path, const std::vector<std::string>& arguments,
                     crest::win::Hwnd hide_window, const std::vector<std::string>& secrets) {
    std::string shown;
    for (const std::string& argument : arguments) shown += (shown.empty() ? "" : " ") + argument;
    for (const std::string& secret : secrets) shown = MaskTokenIn(shown, secret);
    LOG(INFO) << "StartUserProcess path : " << path << "  StartUserProcess parame : " << shown;
    const int result = Start(path, arguments, hide_window);
    LOG(INFO) << "StartUserProcess return : " << result;
    return result;
}

bool IsProgramFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

int GetProcessCountByName(const std::string& name) {
    return GetProcessCountByNameA(name.substr(0, 259));
}

}  // namespace lectern
