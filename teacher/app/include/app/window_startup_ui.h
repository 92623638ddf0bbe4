#pragma once
// Start-up's windows for real: the prompt, the waiting box, the main window
// and the server-setting window, each modal on the GUI thread; slow work runs
// on a worker while the GUI thread keeps serving its windows.

#include <functional>

#include "app/startup_flow.h"
#include "common/dialogs/waiting_ticket.h"
#include "console/main_wnd.h"
#include "platform/win/types.h"

namespace lectern {

class WindowStartupUi : public StartupUi {
  public:
    struct Options {
        // The console's options; a tcp_port of 0 stands for the program's
        // settings of the classroom server's port and listen address.
        MainWndOptions main_window;
        // What EndProgram does; empty: nothing (tests).
        std::function<void()> end_program;
    };

    explicit WindowStartupUi(Options options);

    // The hidden host window that the server-setting window notifies.
    void SetHost(crest::win::Hwnd host) { host_ = host; }
    // The waiting box that stands until the first window opens.
    void KeepWaitingTicket(crest::dialogs::WaitingTicket ticket);

    void RunBlocking(const std::function<void()>& work) override;
    void ShowPrompt(const std::string& text) override;
    void CloseWaitingWindow() override;
    void OpenMainWindow() override;
    void OpenServerSetWindow() override;
    void EndProgram() override;

    // The program is asked to end (SIGTERM): the main window runs its exit
    // sequence; the server-setting window closes, which ends the program;
    // during start-up's work no window opens any more.
    void RequestExit();

  private:
    Options options_;
    crest::win::Hwnd host_ = 0;
    crest::win::Hwnd main_window_ = 0;        // while its loop runs
    crest::win::Hwnd server_set_window_ = 0;  // while its loop runs
    bool exit_requested_ = false;
    crest::dialogs::WaitingTicket waiting_;
};

}  // namespace lectern
