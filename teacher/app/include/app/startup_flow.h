#pragma once
// The start-up login of the teacher program: from the command line to the
// first window. It reads the command line and the platform address, asks
// the platform for its base sub-system, finds the local address, checks the
// token of a web start, and opens the main window or the server-setting
// window. The windows themselves are the caller's (StartupUi), so the
// decisions run and are tested without a screen.

#include <functional>
#include <string>
#include <vector>

namespace lectern {

enum StartWindowKind : int {
    kStartMainWindow = 1,
    kStartServerSetting = 2,
};

// What start-up needs of the program's windows.
class StartupUi {
  public:
    virtual ~StartupUi() = default;
    // Runs slow work (platform calls, adapters) and returns when it ends; the
    // program's windows stay served meanwhile. The work touches no widget.
    virtual void RunBlocking(const std::function<void()>& work) { work(); }
    // A one-button notice ("知道了") with no owner; returns when it is closed.
    virtual void ShowPrompt(const std::string& text) = 0;
    // Closes the start-up waiting window "GenericWaitingWnd" when it is open.
    virtual void CloseWaitingWindow() = 0;
    // Creates, places and runs the main window (its first login included);
    // returns when its modal loop ends.
    virtual void OpenMainWindow() = 0;
    // Creates, places and runs the server-setting window; returns when its
    // modal loop ends.
    virtual void OpenServerSetWindow() = 0;
    // Ends the program (a refused web-start identity).
    virtual void EndProgram() = 0;
};

struct StartupOptions {
    std::vector<std::string> args;  // the program name first
    // Read $CRESTHALL_PLATFORM_URL on the first run (the run command's peer).
    bool platform_url_from_environment = true;
};

class StartupFlow {
  public:
    StartupFlow(StartupUi& ui, StartupOptions options);

    // Everything from the command line to the first window; returns when that
    // window's modal loop ends. Runs again (nested) when the server-setting
    // window asks for a new login.
    void RunStartupLogin();

    // The platform check: the window kind, and whether the local address was
    // missing (the caller shows its prompt). Sets the local-address globals
    // and the platform client's context.
    struct Probe {
        int kind = kStartServerSetting;
        bool no_local_address = false;
    };
    Probe ProbePlatform(const std::string& ip, const std::string& port);

    // The check of a web start's token before the main window opens: true
    // when the main window may open.
    bool CheckWebToken();

    void OpenStartWindow(int kind);

    // A settings store that could not be read was moved aside and made anew
    // in this process: logged, and the teacher told once, naming both files.
    void TellOfARenewedStore();

    int runs() const { return runs_; }

  private:
    StartupUi& ui_;
    StartupOptions options_;
    int runs_ = 0;
};

}  // namespace lectern
