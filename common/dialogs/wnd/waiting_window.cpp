#include "common/dialogs/waiting_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <exception>
#include <thread>

#include "common/dialogs/generic_waiting_wnd.h"
#include "platform/thread/named_thread.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/window_owner.h"
#include "platform/win/message_loop.h"
#include "platform/win/modal.h"
#include "platform/win/window.h"
#include "waiting_box_state.h"

namespace crest::dialogs {
namespace {

constexpr int kBoxWidth = 316;
constexpr int kBoxHeight = 116;

// The box of the job the calling thread's work runs for (see JobWaitingWindow).
thread_local const WaitingTicket* t_job_ticket = nullptr;

// Names the job's ticket for the work's thread while it lives.
class JobScope {
  public:
    explicit JobScope(const WaitingTicket& ticket) : previous_(t_job_ticket) {
        t_job_ticket = &ticket;
    }
    ~JobScope() { t_job_ticket = previous_; }
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

  private:
    const WaitingTicket* previous_;
};

bool HaveGui() { return QCoreApplication::instance() != nullptr; }

void Settle(detail::WaitingBoxState& state, win::Hwnd hwnd) {
    {
        std::lock_guard lock(state.mutex);
        state.settled = true;
        state.hwnd = hwnd;
        if (hwnd == 0) state.closed = true;
    }
    state.settled_changed.notify_all();
}

// Makes and shows the box on the GUI thread, unless its ticket closed it
// first. With `modeless` it disables its owner itself; a modal loop does
// that for the other kind.
void OpenBox(const std::shared_ptr<detail::WaitingBoxState>& state, win::Hwnd parent,
             const std::string& message, const WaitingOptions& options, bool modeless) {
    {
        std::lock_guard lock(state->mutex);
        if (state->closed) {
            state->settled = true;
            state->settled_changed.notify_all();
            return;
        }
    }
    ui::CreateSpec spec{.owner = parent, .title = options.title};
    spec.options.rect = {0, 0, kBoxWidth, kBoxHeight};
    spec.options.topmost = options.topmost;
    const win::Hwnd hwnd = ui::Open<CGenericWaitingWnd>(spec, message, options, state);
    if (hwnd == 0) {
        WriteLog(options.log, "GenericWaitingWnd：等待窗口创建失败");
        Settle(*state, 0);
        return;
    }
    CGenericWaitingWnd* shown = ui::FromHandle<CGenericWaitingWnd>(hwnd);
    bool closed_meanwhile = false;
    {
        std::lock_guard lock(state->mutex);
        closed_meanwhile = state->closed;
        state->settled = true;
        if (!closed_meanwhile) state->hwnd = hwnd;
    }
    state->settled_changed.notify_all();
    // Its ticket was closed while it was being made: it goes at once.
    if (closed_meanwhile) {
        win::DestroyWindow(hwnd);
        return;
    }
    shown->CenterWindow();
    if (modeless && parent != 0 && win::IsWindowEnabled(parent)) {
        win::EnableWindow(parent, false);
        shown->SetDisabledOwner(parent);
    }
    shown->ShowWindow(true);
}

WaitingTicket Open(win::Hwnd parent, const std::string& message, const WaitingOptions& options,
                   bool modeless) {
    WriteLog(options.log, "GenericWaitingWnd：" + message);
    auto state = std::make_shared<detail::WaitingBoxState>();
    WaitingTicket ticket(state);
    if (!HaveGui()) {
        Settle(*state, 0);
        return ticket;
    }
    if (ui::IsGuiThread()) {
        OpenBox(state, parent, message, options, modeless);
        return ticket;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state, parent, message, options] { OpenBox(state, parent, message, options, true); },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    state->settled_changed.wait_for(lock, options.appear_timeout,
                                    [&] { return state->settled || state->closed; });
    return ticket;
}

}  // namespace

WaitingTicket ShowWaitingWindow(win::Hwnd parent, const std::string& message,
                                const WaitingOptions& options) {
    return Open(parent, message, options, true);
}

void RunWithWaitingWindow(win::Hwnd parent, const std::string& message,
                          const std::function<void()>& work, const WaitingOptions& options) {
    if (!ui::IsGuiThread()) {
        WaitingTicket ticket = ShowWaitingWindow(parent, message, options);
        JobScope job(ticket);
        work();  // the ticket closes the box however this ends
        return;
    }
    WaitingTicket ticket = Open(parent, message, options, false);
    std::atomic<bool> done{false};
    std::exception_ptr error;
    // Ends the wait below when the work is done (a queued call: it waits for
    // the loop to run, and goes with `waiting` if nobody waits any more).
    QEventLoop waiting;
    std::thread worker = crest::thread::StartNamed("wait-work", [&] {
        try {
            JobScope job(ticket);
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        ticket.Close();
        QMetaObject::invokeMethod(
            &waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
    });
    if (const win::Hwnd box = ticket.hwnd(); box != 0) win::RunModal(box);
    // The box went early (closed by its title, or never made): wait on in
    // the GUI thread's loop, serving its events and messages, until the
    // work ends.
    if (!done.load()) waiting.exec();
    worker.join();
    if (error) std::rethrow_exception(error);
}

win::Hwnd JobWaitingWindow() { return t_job_ticket == nullptr ? 0 : t_job_ticket->hwnd(); }

}  // namespace crest::dialogs
