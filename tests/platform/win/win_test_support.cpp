/*
 * Gives the tests a Qt application, a pump with a deadline and a window that logs its traffic.
 * Each message enters through Handle, which records it and then runs the action set by On or falls
 * back to DefWindowProc. Tests pump and then read the log through seen.
 */
#include "win_test_support.h"

#include <gtest/gtest.h>

namespace crest::win::testing {

void EnsureQtApplication() {
    // Static because QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "win_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

RecordingWindow::RecordingWindow(const std::string& title, const std::string& class_name,
                                 Hwnd owner, Hwnd parent) {
    WindowSpec spec;
    spec.title = title;
    spec.class_name = class_name;
    spec.owner = owner;
    spec.parent = parent;
    hwnd_ = CreateWindow(spec, this);
}

RecordingWindow::~RecordingWindow() {
    // A nonzero count means the window has already gone, for instance with its owner.
    if (finals_ == 0 && hwnd_ != 0) DestroyWindow(hwnd_);
}

std::vector<RecordingWindow::Seen> RecordingWindow::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

std::vector<RecordingWindow::Seen> RecordingWindow::seen(MessageId id) const {
    std::vector<Seen> out;
    for (const Seen& s : seen()) {
        if (s.id == id) out.push_back(s);
    }
    return out;
}

void RecordingWindow::On(MessageId id, std::function<Lresult(Message&)> action) {
    std::lock_guard lock(mutex_);
    actions_.emplace_back(id, std::move(action));
}

Lresult RecordingWindow::Handle(Message& message) {
    // The action is copied under the lock and run outside it, since it may call seen() or cause a
    // nested Handle, which would deadlock on this mutex.
    std::function<Lresult(Message&)> action;
    {
        std::lock_guard lock(mutex_);
        seen_.push_back({message.id, message.wparam, message.lparam});
        for (auto& [id, a] : actions_) {
            // There is no break, so the action registered last for an id wins.
            if (id == message.id) action = a;
        }
    }
    if (action) return action(message);
    return DefWindowProc(message);
}

void RecordingWindow::OnFinalMessage(Hwnd) { finals_.fetch_add(1); }

}  // namespace crest::win::testing
