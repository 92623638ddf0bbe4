#pragma once
// The one fixture of every window test (library crest_uitest):
//
//   class MyWindow : public crest::harness::UiTest {};
//
//   TEST_F(MyWindow, OkClosesWithOne) {
//       crest::harness::WhenShown<CPromptWnd>("GenericPromptWnd", [](CPromptWnd& w) {
//           EXPECT_TRUE(drive::Click(w, "comfirmBtn"));
//       });
//       EXPECT_EQ(ShowPromptWindow(...), 1);   // runs the modal loop
//   }
//
// - the application: one QApplication per test program (offscreen under
//   ctest), made before the first test;
// - WhenShown: runs a step on the GUI thread, inside whatever loop runs then
//   (the modal loop of the code under test), once a shown window of that
//   type and title exists; with none by the deadline the test fails and every
//   modal loop ends, so the test returns instead of hanging. A step still
//   waiting when its test ends is dropped;
// - WaitShown / WaitUntilUi: pump Qt and window messages until something holds;
// - drive: the control-by-name driver of platform/ui (Click, Type,
//   RightClick, PostMouse, ...), and FileDialogAnswers for the file dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/skinned_window.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"

namespace crest::harness {

namespace drive = crest::ui::testing;

// How long a window step or wait may take before the test fails: generous for
// a loaded machine, since every wait ends as soon as what it waits for holds.
inline constexpr std::chrono::milliseconds kUiDeadline{60000};

// The test program's QApplication, made on first use.
QApplication& UiApplication();
// Deletes it, for a program that must see it go before the process ends: the
// browser engine stops its threads only then, and threads still running
// while exit frees what they use corrupt the heap.
void EndUiApplication();

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // Runs what is queued, so windows closed by the test are gone before the next.
    void TearDown() override;
};

// The top shown window of type T titled `title`, or nullptr.
template <class T = ui::SkinnedWindow>
T* FindShown(const std::string& title) {
    for (ui::SkinnedWindow* w : ui::WindowsInZOrder()) {
        auto* t = dynamic_cast<T*>(w);
        if (t != nullptr && t->IsVisible() && t->GetTitle() == title) return t;
    }
    return nullptr;
}

// Ends the modal loop of every shown window (a failed step), so the test returns.
void EndEveryModalLoop();

namespace detail {
// Polls `find` from the GUI loop until it gives a window, then runs `step`
// with it; fails the test after `deadline`. Dropped when the test ends.
void WhenFound(const std::string& what, std::function<ui::SkinnedWindow*()> find,
               std::function<void(ui::SkinnedWindow&)> step, std::chrono::milliseconds deadline);
}  // namespace detail

template <class T = ui::SkinnedWindow>
void WhenShown(const std::string& title, std::function<void(T&)> step,
               std::chrono::milliseconds deadline = kUiDeadline) {
    detail::WhenFound(
        title, [title]() -> ui::SkinnedWindow* { return FindShown<T>(title); },
        [step](ui::SkinnedWindow& w) { step(static_cast<T&>(w)); }, deadline);
}

// One finger's stroke over `w` through Qt's own touch input, as a touch
// screen's events come: down at the first point (window coordinates), moved
// to each next one, up at the last.
void TouchStroke(ui::SkinnedWindow& w, const std::vector<QPoint>& points);

// Pumps Qt events and window messages until `done` holds; false after the deadline.
bool WaitUntilUi(const std::function<bool()>& done,
                 std::chrono::milliseconds deadline = kUiDeadline);

// Pumps until a shown window T titled `title` exists; nullptr after the deadline.
template <class T = ui::SkinnedWindow>
T* WaitShown(const std::string& title, std::chrono::milliseconds deadline = kUiDeadline) {
    T* found = nullptr;
    WaitUntilUi([&] { return (found = FindShown<T>(title)) != nullptr; }, deadline);
    return found;
}

}  // namespace crest::harness
