// Timers on the test clock, and one on the real clock.

#include <gtest/gtest.h>

#include <thread>

#include "win_test_support.h"

namespace crest::win {
namespace {

using std::chrono::milliseconds;
using testing::RecordingWindow;

// Runs each test on a manual clock, so ticks fall due at exact times without sleeping. TearDown
// goes back to the real clock, since the clock setting outlasts the fixture.
class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureQtApplication();
        clock_ = UseManualClock();
    }
    void TearDown() override { SetClock(nullptr); }

    std::vector<Wparam> Ticks(const RecordingWindow& w) {
        std::vector<Wparam> ids;
        for (const auto& s : w.seen(kWmTimer)) ids.push_back(s.wparam);
        return ids;
    }

    std::shared_ptr<ManualClock> clock_;
};

TEST_F(TimerTest, WindowTimersFireInOrderOfTheirDueTimes) {
    RecordingWindow window("TimerWnd");
    EXPECT_EQ(SetTimer(window.hwnd(), 1, milliseconds(100)), 1u);
    EXPECT_EQ(SetTimer(window.hwnd(), 2, milliseconds(30)), 2u);

    // One millisecond short of timer 2's period of 30, to pin the boundary: nothing may fire at
    // 29, and the next step to 30 must fire it.
    clock_->Advance(milliseconds(29));
    ProcessPendingMessages();
    EXPECT_TRUE(Ticks(window).empty());

    clock_->Advance(milliseconds(1));
    ProcessPendingMessages();
    EXPECT_EQ(Ticks(window), (std::vector<Wparam>{2}));

    // 60: timer 2; 90: timer 2 again, but its tick still waits, so none; 100: timer 1.
    clock_->Advance(milliseconds(70));
    ProcessPendingMessages();
    // The record is cumulative: the first 2 is the tick from 30, and this pump added only 2 and 1.
    EXPECT_EQ(Ticks(window), (std::vector<Wparam>{2, 2, 1}));
}

TEST_F(TimerTest, AKilledTimerStopsAndItsQueuedTickIsDropped) {
    RecordingWindow window("KillWnd");
    SetTimer(window.hwnd(), 7, milliseconds(50));
    clock_->Advance(milliseconds(50));  // a tick is queued
    EXPECT_TRUE(KillTimer(window.hwnd(), 7));
    EXPECT_FALSE(KillTimer(window.hwnd(), 7));
    // Ten more periods of 50, so a timer still running after the kill would show up.
    clock_->Advance(milliseconds(500));
    ProcessPendingMessages();
    EXPECT_TRUE(Ticks(window).empty());

    // Destroying the window stops its timers too.
    const Hwnd gone = RecordingWindow("GoneTimerWnd").hwnd();
    EXPECT_EQ(SetTimer(gone, 1, milliseconds(10)), 0u);
    // Id 0 is refused for a window, whereas with window 0 it is accepted and the layer returns an
    // id, as in the next test.
    EXPECT_EQ(SetTimer(window.hwnd(), 0, milliseconds(10)), 0u);
}

TEST_F(TimerTest, CallbackTimersRunOnTheirThreadWithTheTickTime) {
    RecordingWindow window("CallbackWnd");
    std::vector<std::pair<TimerId, long long>> calls;
    SetTimer(window.hwnd(), 3, milliseconds(40), [&](Hwnd h, TimerId id, milliseconds now) {
        EXPECT_EQ(h, window.hwnd());
        calls.emplace_back(id, now.count());
    });
    const TimerId thread_timer =
        SetTimer(0, 0, milliseconds(100), [&](Hwnd h, TimerId id, milliseconds now) {
            EXPECT_EQ(h, 0u);
            // The added 1000 marks calls of the thread timer, so they differ from those of window
            // timer 3 even if the layer picks the same id.
            calls.emplace_back(id + 1000, now.count());
        });
    EXPECT_NE(thread_timer, 0u);
    const long long start = clock_->Now().count();
    // Pumping after every 20 ms delivers each tick before the next falls due. The run stops at
    // 100, so timer 3 fires at 40 and 80 but not at 120.
    for (int i = 0; i < 5; ++i) {
        clock_->Advance(milliseconds(20));
        ProcessPendingMessages();
    }
    EXPECT_EQ(calls, (std::vector<std::pair<TimerId, long long>>{
                         {3, start + 40}, {3, start + 80}, {thread_timer + 1000, start + 100}}));
    EXPECT_TRUE(Ticks(window).empty());  // the callback takes the place of kWmTimer
    EXPECT_TRUE(KillTimer(0, thread_timer));
}

TEST_F(TimerTest, ATimerOfAQueueThreadFiresOnTheRealClock) {
    // Nothing advances the manual clock here, so on it the worker's GetMessage would wait forever.
    SetClock(nullptr);
    std::atomic<int> ticks{0};
    std::thread worker([&] {
        // Set inside the worker because a timer with window 0 belongs to the calling thread, whose
        // loop must run it. The third tick posts the quit that ends that loop.
        SetTimer(0, 0, milliseconds(10), [&](Hwnd, TimerId, milliseconds) {
            if (++ticks == 3) PostQuitMessage(0);
        });
        Message m;
        while (GetMessage(m)) DispatchMessage(m);
    });
    worker.join();
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace crest::win
