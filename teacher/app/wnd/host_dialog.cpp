/*
 * Carries a new-login request from the server-setting window to the start-up loop. The message
 * handler only stores the waiting ticket and sets a flag; RunStartupLoop takes the flag after each
 * run, so a repeated login starts from the loop and not from inside the handler.
 */
#include "app/host_dialog.h"

#include <glog/logging.h>

#include <QCoreApplication>

#include "app/startup_flow.h"
#include "common/dialogs/waiting_ticket.h"
#include "platform/win/window_proc.h"
#include "shell/server_setting_wnd.h"

namespace lectern {

CLecternDlg::CLecternDlg(WindowStartupUi& ui) : ui_(ui) {
    window_ = std::make_unique<crest::win::MessageWindow>(
        crest::win::WindowSpec::Of("#32770", "LecternDlg"), [this](crest::win::Message& m) {
            if (m.id == kWmRestartLoginMsg) return OnRelogin(m);
            return crest::win::DefWindowProc(m);
        });
    ui_.SetHost(window_->hwnd());
}

crest::win::Lresult CLecternDlg::OnRelogin(crest::win::Message& m) {
    // A message without a ticket still counts as a request.
    if (auto* ticket = m.Data<crest::dialogs::WaitingTicket>())
        ui_.KeepWaitingTicket(std::move(*ticket));
    relogin_requested_ = true;
    LOG(INFO) << "New server settings saved: start-up runs again";
    return 0;
}

bool CLecternDlg::TakeReloginRequest() {
    const bool requested = relogin_requested_;
    // Cleared on reading; left set, it would make RunStartupLoop repeat for ever.
    relogin_requested_ = false;
    return requested;
}

void RunStartupLoop(StartupFlow& flow, CLecternDlg& host) {
    flow.RunStartupLogin();
    for (;;) {
        // The request is posted as the server-setting window closes.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!host.TakeReloginRequest()) break;
        flow.RunStartupLogin();
    }
}

}  // namespace lectern
