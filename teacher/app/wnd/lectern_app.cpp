#include "app/lectern_app.h"

#include <glog/logging.h>

#include <QApplication>
#include <QScreen>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/browser_runtime.h"
#include "app/host_dialog.h"
#include "app/start_token.h"
#include "app/startup_flow.h"
#include "app/window_startup_ui.h"
#include "base/file_paths.h"
#include "callprogram/kitbag_binding.h"
#include "callprogram/program_windows.h"
#include "common/dialogs/prompt_window.h"
#include "common/dialogs/waiting_window.h"
#include "console/cast_window_factory.h"
#include "console/tool_window_factory.h"
#include "lecture/lecture_factory.h"
#include "platform/proc/folders.h"
#include "platform/proc/named_mutex.h"
#include "platform/ui/ui_probe.h"
#include "platform/win/screen.h"
#include "shell/comm_log.h"
#include "shell/crash_dumps.h"
#include "shell/exit_signals.h"
#include "shell/keyboard_filter.h"
#include "shell/log_folder.h"
#include "shell/main_log.h"
#include "shell/processes.h"
#include "shell/registry_config.h"
#include "shell/skin_font.h"
#include "shell/startup_globals.h"
#include "shell/startup_prompts.h"
#include "webservices/web_client_context.h"

namespace lectern {
namespace {

constexpr const char* kMutexName = "Lectern";

// The application, deleted by both ways out before the process ends: the
// return from RunLectern and the exit the main window's end sequence takes.
// The browser engine stops its threads only when the application goes; still
// running while exit frees what they use, they corrupt the heap.
std::unique_ptr<QApplication>& Application() {
    static auto* app = new std::unique_ptr<QApplication>;
    return *app;
}

void DeleteApplication() {
    if (!Application()) return;
    ShutdownBrowserRuntime();
    // What was closed with deleteLater goes first, as it would in a loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application().reset();
}

[[noreturn]] void EndLectern(int code) {
    DeleteApplication();
    EndProgram(code);
}

void TakeScreenSize() {
    if (QGuiApplication::platformName() != "offscreen" && QGuiApplication::primaryScreen()) {
        const QSize size = QGuiApplication::primaryScreen()->size();
        crest::win::SetScreenSize({size.width(), size.height()});
    }
    g_nScreenWidth = crest::win::ScreenSize().width;
    g_nScreenHeight = crest::win::ScreenSize().height;
}

void SetupPathsAndLogs() {
    g_strExeDir = GetExeDir();
    g_strLogDir = GetLogDir();
    CreateCommLogger(g_strLogDir);
    GLog::GetInstance().Init(g_strLogDir);
    WriteCommLog("软件启动！", std::string(44, '~'));
    InstallCrashDumps(g_strLogDir);
}

void ShowAlreadyRunning(const std::vector<std::string>& args) {
    const std::string working =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kVersionKey, "Working");
    crest::dialogs::ShowPromptWindow(0, AlreadyRunningText(working, args.size() >= 2), 1,
                                     kPromptOkText, kPromptOkText, 3);
}

}  // namespace

int ClassroomTcpPort() {
    const std::string text =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, kClassroomPortValue);
    try {
        std::size_t used = 0;
        const int port = std::stoi(text, &used);
        if (used == text.size() && port > 0 && port < 65536) return port;
    } catch (const std::exception&) {
    }
    return 9520;
}

std::string ClassroomListenAddress() {
    const std::string text =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, kClassroomListenValue);
    return text.empty() ? "0.0.0.0" : text;
}

int RunLectern(int argc, char** argv) {
    int exit_code = 0;
    if (!InitBrowserRuntime(argc, argv, &exit_code)) return exit_code;
    const std::vector<std::string> args(argv, argv + argc);
    HideStartToken(argc, argv);

    Application() = std::make_unique<QApplication>(argc, argv);
    crest::ui::StartUiProbeFromEnvironment();
    struct AppGoes {
        ~AppGoes() { DeleteApplication(); }
    } app_goes;

    crest::proc::NamedMutex::Result held;
    std::string mutex_error;
    std::unique_ptr<crest::proc::NamedMutex> instance =
        crest::proc::NamedMutex::TryAcquire(kMutexName, &held, &mutex_error);
    if (held == crest::proc::NamedMutex::Result::kAlreadyHeld) {
        TakeScreenSize();
        ShowAlreadyRunning(args);
        return 0;
    }
    LecternRun run;
    run.args = args;
    run.end_program = [] { EndLectern(0); };
    if (held == crest::proc::NamedMutex::Result::kError) run.single_instance_error = mutex_error;
    return RunLecternWindows(run);
}

int RunLecternWindows(const LecternRun& run) {
    TakeScreenSize();
    SetupPathsAndLogs();
    // The subject tools are bound at start: the program cannot run without them.
    if (!BindProgramKitbag(g_strExeDir)) return 1;
    if (!run.single_instance_error.empty())
        LOG(ERROR) << "Single-instance lock not taken (" << run.single_instance_error
                   << "); starting anyway";

    AddProgramToFirewall();
    SetWebHttpSettings(crest::http::HttpServiceSettings::Default());

    WindowStartupUi::Options ui_options;
    // Read when the main window opens: reading a key creates it, and the
    // program key's defaults are written only for a key that is missing.
    ui_options.main_window.tcp_port = 0;
    ui_options.main_window.shut_down_logs = true;
    ui_options.main_window.bindings = MakeProgramBindings(&ShutdownBrowserRuntime);
    // The lecture screen a lesson opens.
    RegisterLectureScreenFactory(MakeLectureScreenFactory());
    // The screen-cast and tablet windows of the console.
    RegisterCastWindowFactory(MakeCastWindowFactory());
    // The settings and signal-source windows of the console's tool buttons.
    RegisterToolWindowFactory(MakeToolWindowFactory());
    ui_options.end_program = run.end_program;
    WindowStartupUi ui(ui_options);
    // A session's logout or a service stop ends the program as its close does.
    const ExitSignals exit_signals([&ui](int signal) {
        LOG(WARNING) << "Signal " << signal << " (" << strsignal(signal)
                     << "): the program ends through its exit sequence";
        ui.RequestExit();
    });
    ui.KeepWaitingTicket(crest::dialogs::ShowWaitingWindow(0, kConnectingServerText));

    const int publishers = GetProcessCountByNameA("pub");
    if (publishers > 0) SweepLeftoverPublishers(crest::proc::ProgramFolder());

    CLecternDlg host(ui);
    InstallKeyboardFilter();
    InstallSkinFont(crest::proc::ProgramFolder());
    WarnWithoutChineseFont();
    RenewCrashDumpsAfterLibraries();

    StartupOptions startup;
    startup.args = run.args;
    StartupFlow flow(ui, startup);
    RunStartupLoop(flow, host);
    return 0;
}

}  // namespace lectern
