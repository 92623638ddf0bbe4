#pragma once
// What the installer's steps need of the program around them: its step
// timer, the pauses between commands, the failure message box and the end of
// the process. The program supplies the real ones; tests their own.

#include <chrono>
#include <ctime>
#include <string>

namespace rigwizard {

class InstallerHost {
  public:
    virtual ~InstallerHost() = default;
    // Starts the repeating step timer (identifier 1).
    virtual void StartStepTimer(std::chrono::milliseconds interval) = 0;
    // Blocks the installer's thread for the fixed pause.
    virtual void Pause(std::chrono::milliseconds pause) = 0;
    // A modal message box with an OK button; returns once it is closed.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
    // Ends the program with `exit_code` once the current tick returns.
    virtual void EndProcess(int exit_code) = 0;
    // True when a 32-bit build runs on a 64-bit system; never for ours.
    virtual bool IsWow64() = 0;
    virtual std::tm Now() = 0;
};

}  // namespace rigwizard
