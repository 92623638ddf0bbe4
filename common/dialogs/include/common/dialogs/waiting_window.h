#pragma once
// The waiting box that stands in front of slow work (connecting to the
// server, saving a lesson, downloads, exports).
//
// Widgets live on the GUI thread, so the box does too: the slow work runs on
// a worker thread while the GUI thread waits in the box's modal loop, and the
// box closes when the work ends.
//
//   bool saved = false;
//   RunWithWaitingWindow(owner, "正在保存，请稍候...", [&] { saved = SaveLesson(); });
//
// Where the work is started from elsewhere (a posted message, another
// window), ShowWaitingWindow opens the box and hands back its ticket, which
// closes it.

#include <chrono>
#include <functional>
#include <string>

#include "common/dialogs/dialog_log.h"
#include "common/dialogs/waiting_ticket.h"
#include "common/titles/window_titles.h"
#include "platform/win/types.h"

namespace crest::dialogs {

struct WaitingOptions {
    // The builds of the box differ in class name, title and skin folder.
    std::string class_name = titles::kGenericWaiting;
    std::string title = titles::kGenericWaiting;
    std::string skin_folder;  // empty: the program's "skin" folder
    std::string skin_file = "GenericWaitingWnd.xml";
    std::string text_control = "MessageText";  // the label that shows the message
    bool topmost = false;
    // How long ShowWaitingWindow, called off the GUI thread, waits for the
    // box to appear before it returns anyway.
    std::chrono::milliseconds appear_timeout{500};
    LogFn log;  // empty: the main log
};

// Opens the box owned by `parent` (0 for none), 316 x 116 and centred. On the
// GUI thread it is made at once and shown without a loop of its own (it is
// drawn when the GUI thread next serves its events; the owner is disabled
// while it stands); from another thread it is made on the GUI thread and
// this waits until it exists or the appear time-out passes. The ticket closes
// it, also when it appears only after the time-out. Without a GUI (no
// QApplication) there is no box and the ticket is closed.
[[nodiscard]] WaitingTicket ShowWaitingWindow(win::Hwnd parent, const std::string& message,
                                              const WaitingOptions& options = {});

// Runs `work` behind the box and returns when it has ended. On the GUI
// thread: the box runs its modal loop (serving every message and event)
// while `work` runs on a worker thread, and the box closes when the work
// ends, even when it ends before the box has appeared. From another thread:
// the box is shown on the GUI thread and `work` runs on the calling thread.
// `work` must not touch widgets; it reaches windows through platform/win
// posts. An exception thrown by `work` is thrown again here, after the box
// has closed.
void RunWithWaitingWindow(win::Hwnd parent, const std::string& message,
                          const std::function<void()>& work, const WaitingOptions& options = {});

// Inside the `work` of RunWithWaitingWindow (on whichever thread runs it):
// the box of that job, so a notice the work shows can be owned by it. 0
// before the box appeared, after it went, and outside such work.
win::Hwnd JobWaitingWindow();

}  // namespace crest::dialogs
