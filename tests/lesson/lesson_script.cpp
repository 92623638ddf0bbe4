/*
 * Runs a lesson's steps one after another from single-shot timers on the Qt application object, so
 * polling goes on inside a modal loop that an act opened. Poll tests the current step's condition,
 * and once it holds moves on, schedules the next poll and only then acts. A step still unmet at
 * its deadline goes to Fail, which ends the modal loops and schedules no further poll.
 */
#include "lesson_script.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "harness/ui_test.h"
#include "platform/ui/window_stack.h"

namespace lesson {

LessonScript& LessonScript::Then(std::string what, Check ready, Act act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    return *this;
}

std::string LessonScript::current() const {
    return next_ < steps_.size() ? steps_[next_].what : std::string("(none)");
}

void LessonScript::Start() {
    waiting_since_ = std::chrono::steady_clock::now();
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { Poll(); });
}

void LessonScript::Fail(const std::string& why) {
    failed_ = true;
    std::string shown;
    for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
        if (w->IsVisible()) shown += (shown.empty() ? "" : ", ") + w->GetTitle();
    ADD_FAILURE() << "lesson step \"" << steps_[next_].what << "\": " << why
                  << "; the windows shown: " << shown;
    crest::harness::EndEveryModalLoop();
}

void LessonScript::Poll() {
    if (failed_ || next_ >= steps_.size()) return;
    Step& step = steps_[next_];
    const auto now = std::chrono::steady_clock::now();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - waiting_since_);
    // The clock's default value means no poll has run yet, so the first one records no busy time.
    if (last_poll_ != std::chrono::steady_clock::time_point{}) {
        const auto busy = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_poll_);
        if (busy > longest_busy_.took) longest_busy_ = {step.what, busy};
    }
    last_poll_ = now;
    if (!step.ready()) {
        // The deadline matters only while the condition fails: a step found ready at a late poll
        // still passes.
        if (waited >= deadline_) {
            Fail("what it waits for did not happen within " + std::to_string(deadline_.count()) +
                 " ms");
            return;
        }
        QTimer::singleShot(10, QCoreApplication::instance(), [this] { Poll(); });
        return;
    }
    if (waited > longest_.took) longest_ = {step.what, waited};
    std::printf("[lesson] %-58s after %6lld ms\n", step.what.c_str(),
                static_cast<long long>(waited.count()));
    std::fflush(stdout);
    // The next step is polled even while this one's act runs a window's loop.
    Act act = step.act;
    // Moving on must come before the act, which may block in a modal loop where Poll already runs
    // for the following step.
    ++next_;
    waiting_since_ = std::chrono::steady_clock::now();
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { Poll(); });
    if (act) act();
    last_poll_ = std::chrono::steady_clock::now();
}

}  // namespace lesson
