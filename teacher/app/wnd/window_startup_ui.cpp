/*
 * Runs start-up's windows one after another on the GUI thread, and its slow work on a worker
 * thread. Each Open call blocks in the window's modal loop and publishes the window's handle for
 * just that time, which is how RequestExit finds the window to end. A request that comes while
 * neither loop runs leaves only a flag, and the Open calls check it first.
 */
#include "app/window_startup_ui.h"

#include "app/lectern_app.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <exception>
#include <thread>

#include "comm/message_ids.h"
#include "common/dialogs/prompt_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/server_setting_wnd.h"
#include "shell/startup_globals.h"
#include "shell/startup_placement.h"
#include "shell/startup_prompts.h"

namespace lectern {
namespace {

constexpr const char* kWaitingTitle = "GenericWaitingWnd";

void Place(crest::ui::SkinnedWindow& window, const crest::win::Rect& rect) {
    window.ResizeClient(rect.width, rect.height);
    window.MoveWindow(rect.x, rect.y);
    // Topmost and back again: brought to the front without staying on top.
    window.SetTopmost(true);
    window.SetTopmost(false);
    window.ShowWindow(true);
}

}  // namespace

WindowStartupUi::WindowStartupUi(Options options) : options_(std::move(options)) {}

void WindowStartupUi::KeepWaitingTicket(crest::dialogs::WaitingTicket ticket) {
    waiting_ = std::move(ticket);
}

void WindowStartupUi::RunBlocking(const std::function<void()>& work) {
    // Without an application there are no events to serve, so the work runs on the calling thread.
    if (QCoreApplication::instance() == nullptr) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // An exception leaving a thread's function would terminate the process, so it is kept
            // and thrown again on the caller's thread.
            failure = std::current_exception();
        }
        // Set last and on both paths: a failure is stored before the waiting loop can end, and a
        // throwing work cannot leave that loop running.
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

void WindowStartupUi::ShowPrompt(const std::string& text) {
    crest::dialogs::ShowPromptWindow(0, text, 1, kPromptOkText, kPromptOkText, 3);
}

void WindowStartupUi::CloseWaitingWindow() {
    // Start-up's own boxes are closed through their tickets; a box that some
    // other code opened under the same title goes by its title.
    const bool ours = !waiting_.IsClosed();
    waiting_.Close();
    if (!ours && crest::win::FindWindowByTitle(kWaitingTitle) != 0)
        CloseWindowByName(kWaitingTitle);
}

void WindowStartupUi::OpenMainWindow() {
    if (exit_requested_) return;
    bool end_requested = false;
    // A copy, so that a port of 0 stays 0 in options_ and the settings are read again at the next
    // opening.
    MainWndOptions options = options_.main_window;
    if (options.tcp_port == 0) {
        options.tcp_port = ClassroomTcpPort();
        options.listen_address = ClassroomListenAddress();
    }
    // Only notes the wish, as the window is still in its loop when this runs. The flag is declared
    // before the window and so outlives it.
    options.end_process = [&end_requested] { end_requested = true; };
    crest::ui::Owned<CMainWnd> window(options);
    if (window.Create(0, ProductTitle()) == 0) {
        LOG(ERROR) << "The main window could not be created";
        return;
    }
    const crest::win::Rect rect =
        MainWindowRect(g_nGroupTeach == 1, g_nScreenWidth, g_nScreenHeight);
    Place(window, rect);
    window.ToggleLogin();
    Place(window, rect);
    main_window_ = window.GetHWND();
    window.ShowModal();
    // Zeroed at once, so that a later RequestExit does not post to a window whose loop has ended.
    main_window_ = 0;
    // The exit sequence ran: the program ends itself here, once the window's
    // loop has returned.
    if (end_requested) EndProgram();
}

void WindowStartupUi::OpenServerSetWindow() {
    if (exit_requested_) return;
    CServerSetWnd window(host_);
    if (window.Create(0, kServerSetTitle) == 0) {
        LOG(ERROR) << "The server-setting window could not be created";
        return;
    }
    const crest::win::Rect rect = ServerSetRect(g_nScreenWidth, g_nScreenHeight);
    window.ResizeClient(rect.width, rect.height);
    window.MoveWindow(rect.x, rect.y);
    window.CenterWindow();
    window.ShowWindow(true);
    server_set_window_ = window.GetHWND();
    window.ShowModal();
    server_set_window_ = 0;
}

void WindowStartupUi::EndProgram() {
    // RunLectern's callback ends the process and does not return; an empty one lets the caller go
    // on.
    if (options_.end_program) options_.end_program();
}

void WindowStartupUi::RequestExit() {
    // Never reset, so after one request no further window opens, even if start-up runs again.
    exit_requested_ = true;
    if (main_window_ != 0) {
        // Posted, not sent: the call returns at once and the exit sequence runs from the window's
        // own loop.
        crest::win::PostMessage(main_window_, crest::comm::WM_EXIT_PROGRAM_MSG);
    } else if (server_set_window_ != 0) {
        crest::win::PostMessage(server_set_window_, crest::win::kWmClose);
    }
}

}  // namespace lectern
