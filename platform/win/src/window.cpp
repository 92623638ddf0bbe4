/*
 * Creates, changes, finds and destroys windows, whose state sits in a process-wide table of
 * records, each tied to the queue of the thread that created it. A handle carries its process id,
 * so calls first decide whether a window is local. Local changes go through one path that updates
 * the record, publishes the state for other processes and then notifies the window. Other
 * processes' windows are read from the tables they publish, and showing or enabling one sends a
 * request to its process. Messages reach a window procedure only on the owning thread; work from
 * other threads is queued there.
 */
#include "platform/win/window.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <utility>

#include "dispatch.h"
#include "modal_frames.h"
#include "peer_directory.h"
#include "peer_link.h"
#include "platform/win/messaging.h"
#include "timer_service.h"
#include "window_table.h"

namespace crest::win {
namespace {

using detail::CurrentQueue;
using detail::PeerLink;
using detail::WindowRecord;
using detail::WindowTable;

// Titles and class names compare as the system compares them in lookups:
// ignoring the case of ASCII letters.
bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths also keep b[i] in range below. Only A to Z are folded ('A' is 65, plus 32
    // gives 97, 'a'); other bytes must match exactly, so accented letters that differ in case do
    // not compare equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Looks at the handle alone: true does not mean that the window still exists, so callers still
// have to handle a failed table lookup. The broadcast handle maps to process 0 and is never local.
bool IsLocal(Hwnd hwnd) { return hwnd != 0 && ProcessOfWindow(hwnd) == getpid(); }

std::optional<WindowInfo> RemoteInfo(Hwnd hwnd) {
    const int pid = ProcessOfWindow(hwnd);
    if (pid <= 0 || pid == getpid()) return std::nullopt;
    for (WindowInfo& w : detail::ReadPeerTable(pid)) {
        if (w.hwnd == hwnd) return std::move(w);
    }
    return std::nullopt;
}

// Tells a window of this process that an attribute changed: on its own
// thread at once, from any other thread by a post (never blocking).
void Notify(Hwnd hwnd, MessageId id, Wparam wparam) {
    // The lookup gives a procedure only if the calling thread may run it. The direct call means
    // the handler has finished before the setter returns; with a post, the setter returns first
    // and a failed post goes unreported.
    if (WindowTable::Instance().ProcFor(hwnd, CurrentQueue()->id()) != nullptr) {
        Message message(hwnd, id, wparam, 0);
        detail::CallProc(message);
    } else {
        PostMessage(hwnd, id, wparam, 0);
    }
}

// Applies a change to a window of this process; publishes and notifies when
// `change` reports that something changed. A move or resize (`place`) may be
// published at the end of the loop turn, with the other moves of the turn.
bool Change(Hwnd hwnd, const std::function<bool(WindowRecord&)>& change, MessageId notice,
            Wparam wparam, bool place = false) {
    if (!IsLocal(hwnd)) return false;
    bool changed = false;
    // The result of `change` travels out through `changed`, because Update itself only tells
    // whether the window was found. Setting a value that is already there therefore returns true
    // but publishes and notifies nothing.
    if (!WindowTable::Instance().Update(hwnd, [&](WindowRecord& r) { changed = change(r); })) {
        return false;
    }
    if (changed) {
        if (place)
            PeerLink::Instance().PublishSoon();
        else
            PeerLink::Instance().Publish();
        // Comes after Update has returned and the change was handed to the peer link, so the
        // handler runs with the new state already in the table.
        Notify(hwnd, notice, wparam);
    }
    return true;
}

// Visits top-level windows (this process first, newest first; then the
// other processes) until `visit` returns true.
template <class Visit>
void ForEachTopLevel(Visit visit) {
    for (const WindowInfo& w : WindowTable::Instance().TopLevel()) {
        if (visit(w)) return;
    }
    for (int pid : detail::LivePeers()) {
        auto windows = detail::ReadPeerTable(pid);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            // A peer's table holds child windows too, hence the parent test. Returning here ends
            // the whole walk, so the tables of the remaining peers are not read.
            if (it->parent == 0 && visit(*it)) return;
        }
    }
}

}  // namespace

Lresult DefWindowProc(Message& message) {
    // A procedure that handles kWmClose without passing it on here keeps its window open. The 0
    // returned for everything else also lets kWmCreate succeed, since only -1 refuses creation.
    if (message.id == kWmClose) DestroyWindow(message.hwnd);
    return 0;
}

int ProcessOfWindow(Hwnd hwnd) {
    if (hwnd == 0 || hwnd == kHwndBroadcast) return 0;
    // The process id sits above the serial bits: a handle built as (1234 << kHandleSerialBits) + 7
    // gives 1234, provided 7 fits in the serial bits. No table is consulted, so a stale handle
    // still yields its process.
    return static_cast<int>(hwnd >> detail::kHandleSerialBits);
}

Hwnd CreateWindow(const WindowSpec& spec, WindowProc* proc) {
    if (proc == nullptr) return 0;
    // The parent must be in this process's table; the owner is stored below without a check.
    if (spec.parent != 0 && !WindowTable::Instance().Info(spec.parent)) {
        spdlog::warn("win: window \"{}\" not created: its parent {} is no window of this process",
                     spec.title, spec.parent);
        return 0;
    }
    auto queue = CurrentQueue();
    WindowRecord record;
    record.info.class_name = spec.class_name;
    record.info.title = spec.title;
    record.info.owner = spec.owner;
    record.info.parent = spec.parent;
    record.info.visible = spec.visible;
    record.info.enabled = spec.enabled;
    record.info.topmost = spec.topmost;
    record.info.rect = spec.rect;
    record.info.pid = getpid();
    record.info.thread = queue->id();
    record.proc = proc;
    record.queue = queue;
    const Hwnd hwnd = WindowTable::Instance().Add(std::move(record));
    if (hwnd == 0) {
        spdlog::error("win: window \"{}\" not created: no handles left", spec.title);
        return 0;
    }
    PeerLink::Instance().Start();
    Message create(hwnd, kWmCreate);
    // The record is already in the table, so the handler can use its own handle. On -1 the window
    // goes through the full DestroyWindow, so the procedure still gets kWmDestroy and
    // OnFinalMessage before the caller sees 0.
    if (proc->Handle(create) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    return hwnd;
}

bool DestroyWindow(Hwnd hwnd) {
    if (!IsLocal(hwnd)) return false;
    WindowTable& table = WindowTable::Instance();
    auto info = table.Info(hwnd);
    if (!info) return false;
    if (info->thread != CurrentQueue()->id()) {
        // From another thread, true means only that the task was queued; the window may still
        // exist when this returns.
        return detail::RunOnWindowThread(hwnd, [hwnd] { DestroyWindow(hwnd); });
    }
    bool already = false;
    // The flag is tested and set in one Update, so a second call, such as one made by the
    // kWmDestroy handler, returns true at once and does not repeat the teardown.
    table.Update(hwnd, [&](WindowRecord& r) {
        already = r.destroying;
        r.destroying = true;
    });
    if (already) return true;
    // Dependents go while this window is still in the table. One that belongs to another thread is
    // only queued for destruction there.
    for (Hwnd dependent : table.Dependents(hwnd)) DestroyWindow(dependent);
    detail::EndModalOnDestroy(hwnd);
    if (TimerService* timers = TimerService::IfStarted()) timers->KillWindow(hwnd);
    Message destroy(hwnd, kWmDestroy);
    // Must precede Remove, because CallProc finds the procedure through the table.
    detail::CallProc(destroy);
    auto record = table.Remove(hwnd);
    PeerLink::Instance().Publish();
    // The last use of the procedure: the window has left the table by now, and nothing below
    // touches the object again.
    if (record && record->proc != nullptr) record->proc->OnFinalMessage(hwnd);
    return true;
}

bool IsWindow(Hwnd hwnd) { return GetWindowInfo(hwnd).has_value(); }

std::optional<WindowInfo> GetWindowInfo(Hwnd hwnd) {
    if (hwnd == 0 || hwnd == kHwndBroadcast) return std::nullopt;
    // A local window is looked up in the table, while a remote one costs a read of its process's
    // table on every call, so the small getters below are dearer for remote handles.
    if (IsLocal(hwnd)) return WindowTable::Instance().Info(hwnd);
    return RemoteInfo(hwnd);
}

std::string GetWindowText(Hwnd hwnd) {
    auto info = GetWindowInfo(hwnd);
    return info ? info->title : std::string();
}

bool IsWindowVisible(Hwnd hwnd) {
    auto info = GetWindowInfo(hwnd);
    return info && info->visible;
}

bool IsWindowEnabled(Hwnd hwnd) {
    auto info = GetWindowInfo(hwnd);
    return info && info->enabled;
}

bool ShowWindow(Hwnd hwnd, bool show) {
    if (hwnd != 0 && hwnd != kHwndBroadcast && !IsLocal(hwnd)) {
        if (!RemoteInfo(hwnd)) return false;
        // The result is that of sending the request, not of the change itself. Zero and broadcast
        // handles skip this branch and fail in Change.
        return PeerLink::Instance().Send(ProcessOfWindow(hwnd),
                                         {detail::WireKind::kShow, hwnd, 0, show ? 1u : 0u, 0});
    }
    return Change(
        hwnd, [show](WindowRecord& r) { return std::exchange(r.info.visible, show) != show; },
        kWmShowWindow, show ? 1 : 0);
}

bool EnableWindow(Hwnd hwnd, bool enable) {
    if (hwnd != 0 && hwnd != kHwndBroadcast && !IsLocal(hwnd)) {
        if (!RemoteInfo(hwnd)) return false;
        return PeerLink::Instance().Send(ProcessOfWindow(hwnd),
                                         {detail::WireKind::kEnable, hwnd, 0, enable ? 1u : 0u, 0});
    }
    return Change(
        hwnd, [enable](WindowRecord& r) { return std::exchange(r.info.enabled, enable) != enable; },
        kWmEnable, enable ? 1 : 0);
}

bool SetWindowText(Hwnd hwnd, std::string_view title) {
    return Change(
        hwnd,
        [title](WindowRecord& r) {
            if (r.info.title == title) return false;
            r.info.title = std::string(title);
            return true;
        },
        kWmSetText, 0);
}

bool SetTopmost(Hwnd hwnd, bool topmost) {
    // Made topmost again, a window comes to the top of the topmost band: its
    // window hears of it as of any change of place.
    return Change(
        hwnd,
        [topmost](WindowRecord& r) {
            // The exchange runs first, so the flag is stored in every case. True to true still
            // counts as a change and notifies; false to false does not.
            return std::exchange(r.info.topmost, topmost) != topmost || topmost;
        },
        kWmWindowPosChanged, 0);
}

bool MoveWindow(Hwnd hwnd, const Rect& rect) {
    return Change(
        hwnd, [&rect](WindowRecord& r) { return std::exchange(r.info.rect, rect) != rect; },
        kWmWindowPosChanged, 0, true);
}

Hwnd GetParent(Hwnd hwnd) {
    auto info = GetWindowInfo(hwnd);
    return info ? info->parent : 0;
}

Hwnd GetOwner(Hwnd hwnd) {
    auto info = GetWindowInfo(hwnd);
    return info ? info->owner : 0;
}

bool SetParent(Hwnd child, Hwnd parent) {
    WindowTable& table = WindowTable::Instance();
    if (!IsLocal(child) || !table.Info(child)) return false;
    if (parent != 0) {
        // Walking up from the new parent must not meet the child.
        for (Hwnd up = parent; up != 0;) {
            // With 3 inside 2 inside 1, putting 1 under 3 walks 3, 2, 1 and is refused, as is
            // making a window its own parent. An ancestor missing from this process's table
            // refuses the change too.
            if (up == child) return false;
            auto info = table.Info(up);
            if (!info) return false;
            up = info->parent;
        }
    }
    if (!table.Update(child, [parent](WindowRecord& r) { r.info.parent = parent; })) return false;
    PeerLink::Instance().Publish();
    return true;
}

WindowProc* SetWindowProc(Hwnd hwnd, WindowProc* proc) {
    if (proc == nullptr || !IsLocal(hwnd)) return nullptr;
    WindowProc* previous = nullptr;
    const ThreadId self = CurrentQueue()->id();
    WindowTable::Instance().Update(hwnd, [&](WindowRecord& r) {
        // Only the owning thread may swap the procedure. From elsewhere nothing changes and the
        // caller gets nullptr, the same answer as for an unknown window.
        if (r.info.thread != self) return;
        previous = r.proc;
        r.proc = proc;
    });
    return previous;
}

Hwnd FindWindowByTitle(std::string_view title) { return FindWindow({}, title); }

std::vector<Hwnd> FindWindowsByTitle(std::string_view title) {
    std::vector<Hwnd> found;
    ForEachTopLevel([&](const WindowInfo& w) {
        if (SameName(w.title, title)) found.push_back(w.hwnd);
        return false;
    });
    return found;
}

Hwnd FindProcessWindowByTitle(std::string_view title) {
    for (const WindowInfo& w : WindowTable::Instance().TopLevel())
        if (SameName(w.title, title)) return w.hwnd;
    return 0;
}

Hwnd FindWindow(std::string_view class_name, std::string_view title) {
    Hwnd found = 0;
    ForEachTopLevel([&](const WindowInfo& w) {
        // An empty class name matches any class, but an empty title matches only windows whose
        // title is empty.
        if (!SameName(w.title, title) ||
            (!class_name.empty() && !SameName(w.class_name, class_name))) {
            return false;
        }
        found = w.hwnd;
        return true;
    });
    return found;
}

Hwnd FindWindowContaining(std::string_view class_name, std::string_view fragment) {
    Hwnd found = 0;
    ForEachTopLevel([&](const WindowInfo& w) {
        // Unlike FindWindow, this compares case exactly and an empty class name is no wildcard. An
        // empty fragment is found in every title.
        if (w.class_name != class_name || w.title.find(fragment) == std::string::npos) {
            return false;
        }
        found = w.hwnd;
        return true;
    });
    return found;
}

std::vector<WindowInfo> EnumWindows() {
    std::vector<WindowInfo> all;
    ForEachTopLevel([&](const WindowInfo& w) {
        all.push_back(w);
        return false;
    });
    return all;
}

std::vector<Hwnd> EnumChildWindows(Hwnd parent) {
    if (!IsLocal(parent)) return {};
    return WindowTable::Instance().Children(parent);
}

namespace detail {

std::optional<Lresult> CallProc(Message& message) {
    WindowProc* proc = WindowTable::Instance().ProcFor(message.hwnd, CurrentQueue()->id());
    // No value means that no procedure ran, which differs from a handler returning 0; ServeOneSent
    // passes that difference back to the sender.
    if (proc == nullptr) return std::nullopt;
    return proc->Handle(message);
}

bool RunOnWindowThread(Hwnd hwnd, Task task) {
    auto queue = WindowTable::Instance().QueueOf(hwnd);
    if (!queue) return false;
    // On the owning thread the task runs before this returns. Otherwise true means queued, and a
    // queue that has closed gives false.
    if (queue == CurrentQueue()) {
        task();
        return true;
    }
    QueueItem item = std::move(task);
    return queue->Post(item);
}

void ForgetThread(ThreadId id) {
    // Runs as the thread's queue holder is destroyed, before the queue closes. The windows are
    // dropped without kWmDestroy or OnFinalMessage being sent from here.
    auto records = WindowTable::Instance().RemoveThread(id);
    if (!records.empty()) {
        for (const auto& r : records) {
            spdlog::warn("win: thread {} ended with window \"{}\" still open; it is dropped", id,
                         r.info.title);
        }
        PeerLink::Instance().Publish();
    }
    if (TimerService* timers = TimerService::IfStarted()) timers->KillThread(id);
}

}  // namespace detail
}  // namespace crest::win
