#include "callprogram/booth_launcher.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <thread>

#include "callprogram/user_process.h"
#include "shell/processes.h"
#include "shell/registry_config.h"
#include "shell/shell_settings.h"

namespace lectern {
namespace {

bool g_starting = false;  // UI thread only

// Waits `pause` in a local event loop of the calling thread when it runs
// Qt's, so windows keep drawing and posts keep arriving; else sleeps.
void WaitServingEvents(std::chrono::milliseconds pause) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) {
        std::this_thread::sleep_for(pause);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

std::string BoothProgramPath() {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kBoothKey, kBoothValue);
}

std::vector<std::string> BoothArguments(crest::win::Hwnd owner, const std::string& folder) {
    return {std::to_string(owner), folder};
}

bool IsBoothStarting() { return g_starting; }

bool StartBooth(const std::string& program, crest::win::Hwnd owner, const std::string& folder) {
    // Only a program can take the window and the folder; a document or a
    // folder would be opened without them.
    if (!IsProgramFile(program)) {
        LOG(ERROR) << "展台程序不存在或不可执行：" << program;
        return false;
    }
    g_starting = true;
    const std::vector<pid_t> ended = EndOwnProcessesOf(program);
    if (!ended.empty()) {
        const std::chrono::milliseconds pause = LoadShellSettings().booth_restart_pause;
        LOG(INFO) << "展台：已结束 " << ended.size() << " 个旧的展台进程，等待 " << pause.count()
                  << " ms";
        WaitServingEvents(pause);
    }
    const int result = StartUserProcess(program, BoothArguments(owner, folder));
    g_starting = false;
    return result > 32;
}

}  // namespace lectern
