#include "rigwizard/rigwizard_app.h"

#include <QApplication>
#include <thread>

#include "platform/proc/folders.h"
#include "platform/proc/signals.h"
#include "platform/ui/message_box.h"

namespace rigwizard {

CRigwizardApp::CRigwizardApp(RigwizardSettings settings, std::string exe_folder)
    : dialog_(*this, std::move(settings), std::move(exe_folder)) {
    connect(&step_timer_, &QTimer::timeout, this, [this] { dialog_.OnTimer(kStepTimer); });
}

int CRigwizardApp::Run() {
    dialog_.OnInitDialog();
    return loop_.exec();
}

void CRigwizardApp::StartStepTimer(std::chrono::milliseconds interval) {
    step_timer_.start(static_cast<int>(interval.count()));
}

void CRigwizardApp::Pause(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

void CRigwizardApp::ShowMessage(const std::string& caption, const std::string& text) {
    crest::ui::ShowMessageBox(0, caption, text);
}

void CRigwizardApp::EndProcess(int exit_code) {
    step_timer_.stop();
    loop_.exit(exit_code);
}

int RunRigwizard(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    CRigwizardApp installer(LoadRigwizardSettings(), crest::proc::ProgramFolder());
    return installer.Run();
}

}  // namespace rigwizard
