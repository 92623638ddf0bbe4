/*
 * Lets a test wait on one thread while Qt events and window-layer messages are still handled.
 * PumpFor is built on PumpUntil, with the clock as its condition.
 */
#include "cast_host_window.h"

#include <QApplication>
#include <thread>

#include "platform/win/message_loop.h"

namespace crest::cast::testing {

void EnsureApplication() {
    // QApplication keeps references to argc and argv, so they are static to outlive this call.
    static int argc = 1;
    static char name[] = "screencast_host_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // zero time-out.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents();
        crest::win::ProcessPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void PumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration * 2);
}

}  // namespace crest::cast::testing
