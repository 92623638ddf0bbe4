#pragma once
// The installer program around its steps: the hidden dialog's step timer, the
// failure message box of the window layer, and the end of the program.

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "rigwizard/installer_host.h"
#include "rigwizard/rigwizard_dlg.h"

namespace rigwizard {

class CRigwizardApp : public QObject, public InstallerHost {
  public:
    CRigwizardApp(RigwizardSettings settings, std::string exe_folder);

    // Runs the installer until it ends itself; its exit code.
    int Run();

    CRigwizardDlg& dialog() { return dialog_; }

    void StartStepTimer(std::chrono::milliseconds interval) override;
    void Pause(std::chrono::milliseconds pause) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    void EndProcess(int exit_code) override;
    bool IsWow64() override { return false; }
    std::tm Now() override { return LocalNow(); }

  private:
    CRigwizardDlg dialog_;
    QTimer step_timer_;
    QEventLoop loop_;
};

// The program: one run per start, exit code 0 after a full or shortened run,
// 1 after an abandoned one.
int RunRigwizard(int argc, char** argv);

}  // namespace rigwizard
