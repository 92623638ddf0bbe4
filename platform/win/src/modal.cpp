/*
 * Runs nested modal loops and lets any thread of the process end them. RunModal keeps a frame on
 * its stack, lists it in the thread's t_frames and its window in the shared g_modal, disables the
 * owner, then spins a Qt event loop or the queue loop until the frame is done. EndModal and
 * EndModalOnDestroy find frames through t_frames, so they must act on the window's thread; g_modal
 * lets IsModal answer on any thread.
 */
#include "platform/win/modal.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "dispatch.h"
#include "modal_frames.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"
#include "window_table.h"

namespace crest::win {
namespace {

struct ModalFrame {
    Hwnd hwnd = 0;
    bool done = false;
    int result = 0;
    QEventLoop* loop = nullptr;
};

thread_local std::vector<ModalFrame*> t_frames;  // the calling thread's loops, innermost last

std::mutex g_modal_mutex;                                // guards g_modal
// A multiset, since one window can be in several nested loops, each with its own entry.
std::multiset<Hwnd>* g_modal = new std::multiset<Hwnd>;  // windows in a modal loop, any thread

void Finish(ModalFrame& frame) {
    frame.done = true;
    // The loop is still null when a proc ends the modal state from within ShowWindow in RunModal;
    // `done` then keeps exec from starting.
    if (frame.loop != nullptr) frame.loop->exit(frame.result);
}

bool RunsQtLoop() {
    return QCoreApplication::instance() != nullptr &&
           QAbstractEventDispatcher::instance() != nullptr;
}

void RunQueueLoop(ModalFrame& frame) {
    auto queue = detail::CurrentQueue();
    Message message;
    while (!frame.done) {
        switch (detail::NextPosted(*queue, message, true)) {
            case detail::Step::kMessage:
                DispatchMessage(message);
                message = Message();
                break;
            case detail::Step::kQuit:
                // Leave the quit for the loops outside, as the system does.
                queue->SetQuit(static_cast<int>(message.wparam));
                // The result stays 0, so RunModal returns 0 after a quit.
                frame.done = true;
                break;
            case detail::Step::kIdle:
                queue->Wait(true, std::nullopt);
                break;
        }
    }
}

}  // namespace

int RunModal(Hwnd hwnd) {
    auto info = detail::WindowTable::Instance().Info(hwnd);
    if (!info || info->thread != CurrentThreadId()) return -1;
    ModalFrame frame;
    frame.hwnd = hwnd;
    t_frames.push_back(&frame);
    {
        std::lock_guard lock(g_modal_mutex);
        g_modal->insert(hwnd);
    }
    // The owner may be a window of another process (a handle from the command
    // line); EnableWindow reaches it there too.
    const Hwnd owner = info->owner;
    // An owner that was already disabled is not enabled afterwards. With two nested loops over one
    // owner, only the outer one enables it again.
    const bool reenable = owner != 0 && IsWindowEnabled(owner) && EnableWindow(owner, false);
    ShowWindow(hwnd, true);

    if (RunsQtLoop()) {
        QEventLoop loop;
        frame.loop = &loop;
        detail::CurrentQueue()->EnsureQtWake();
        // Returns early only when the application quits all its loops.
        if (!frame.done) loop.exec();
        frame.loop = nullptr;
    } else {
        RunQueueLoop(frame);
    }

    t_frames.erase(std::find(t_frames.begin(), t_frames.end(), &frame));
    {
        std::lock_guard lock(g_modal_mutex);
        // Erasing by iterator removes one entry; erasing by value would also remove those of outer
        // loops of the same window.
        g_modal->erase(g_modal->find(hwnd));
    }
    if (reenable) EnableWindow(owner, true);
    return frame.result;
}

bool EndModal(Hwnd hwnd, int result) {
    auto info = detail::WindowTable::Instance().Info(hwnd);
    if (!info) return false;
    if (info->thread != CurrentThreadId()) {
        // From another thread, true says only that the request was posted; the loop may end by
        // itself before it runs.
        if (!IsModal(hwnd)) return false;
        return detail::RunOnWindowThread(hwnd, [hwnd, result] { EndModal(hwnd, result); });
    }
    // Searches innermost first and skips finished frames, so a second EndModal made before the
    // inner loop unwinds ends the next outer loop of the same window.
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
        ModalFrame& frame = **it;
        if (frame.hwnd == hwnd && !frame.done) {
            frame.result = result;
            Finish(frame);
            return true;
        }
    }
    return false;
}

bool IsModal(Hwnd hwnd) {
    std::lock_guard lock(g_modal_mutex);
    return g_modal->count(hwnd) != 0;
}

namespace detail {

void EndModalOnDestroy(Hwnd hwnd) {
    for (ModalFrame* frame : t_frames) {
        if (frame->hwnd == hwnd && !frame->done) Finish(*frame);
    }
}

}  // namespace detail
}  // namespace crest::win
