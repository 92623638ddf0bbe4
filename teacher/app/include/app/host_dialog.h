#pragma once
// The hidden host window of the teacher program ("LecternDlg"), which is
// never shown. The server-setting window posts WM_RESTART_LOGIN_MSG (2025) to
// it after new server settings were saved, with the waiting box's ticket;
// the host keeps the ticket for the next start-up run and notes the request,
// and the program runs the start-up login again once the server-setting
// window's loop has ended.

#include <memory>

#include "app/window_startup_ui.h"
#include "platform/win/message_window.h"

namespace lectern {

class CLecternDlg {
  public:
    explicit CLecternDlg(WindowStartupUi& ui);
    crest::win::Hwnd hwnd() const { return window_->hwnd(); }

    // True once when a new login was asked for since the last call.
    bool TakeReloginRequest();

  private:
    crest::win::Lresult OnRelogin(crest::win::Message& m);

    WindowStartupUi& ui_;
    bool relogin_requested_ = false;
    std::unique_ptr<crest::win::MessageWindow> window_;
};

class StartupFlow;

// Runs the start-up login, and again each time the server-setting window
// asked for it, until a run ends without such a request.
void RunStartupLoop(StartupFlow& flow, CLecternDlg& host);

}  // namespace lectern
