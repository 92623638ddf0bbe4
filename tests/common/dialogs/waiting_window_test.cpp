#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/dialogs/generic_waiting_wnd.h"
#include "common/dialogs/waiting_window.h"
#include "dialogs_app.h"
#include "platform/ui/control.h"
#include "platform/ui/test_driver.h"
#include "platform/win/message_window.h"
#include "platform/win/modal.h"
#include "platform/win/window.h"

namespace crest::dialogs {
namespace {

using namespace std::chrono_literals;
namespace t = crest::ui::testing;

constexpr const char* kTitle = "GenericWaitingWnd";

// Generous for a loaded machine: the wait ends as soon as `done` holds.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class WaitingWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        options.log = [](const std::string&) {};
    }
    void TearDown() override {
        t::ProcessEvents();
        EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());
    }
    WaitingOptions options;
};

TEST_F(WaitingWindow, TheBoxStandsWhileTheWorkRunsAndClosesWhenItEnds) {
    std::string shown_text;
    auto alive = std::make_shared<bool>(true);
    test::WhenShown<CGenericWaitingWnd>(
        kTitle,
        [&](CGenericWaitingWnd& w) { shown_text = w.FindControl("MessageText")->GetText(); },
        alive);
    std::atomic<bool> saw_modal_box{false};
    std::thread::id work_thread;
    RunWithWaitingWindow(
        0, "正在保存，请稍候...",
        [&] {
            work_thread = std::this_thread::get_id();
            // The work sees the box up, in its modal loop on the GUI thread.
            saw_modal_box = WaitFor([] {
                const win::Hwnd box = win::FindWindowByTitle(kTitle);
                return box != 0 && win::IsModal(box) && win::IsWindowVisible(box);
            });
            WaitFor([&] { return !shown_text.empty(); });
        },
        options);
    EXPECT_TRUE(saw_modal_box);
    EXPECT_NE(work_thread, std::this_thread::get_id());
    *alive = false;
    EXPECT_EQ(shown_text, "正在保存，请稍候...");
    EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());
}

TEST_F(WaitingWindow, WorkThatEndsAtOnceLeavesNoBox) {
    for (int i = 0; i < 20; ++i)
        RunWithWaitingWindow(
            0, "快", [] {}, options);
    EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());
}

TEST_F(WaitingWindow, TheWorksExceptionComesBackAfterTheBoxClosed) {
    EXPECT_THROW(RunWithWaitingWindow(
                     0, "出错", [] { throw std::runtime_error("disk full"); }, options),
                 std::runtime_error);
    EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());
}

TEST_F(WaitingWindow, TheOwnerIsDisabledWhileTheBoxStands) {
    win::MessageWindow owner(win::WindowSpec::Of("OwnerWnd", "Owner"),
                             [](win::Message& m) { return win::DefWindowProc(m); });
    bool owner_enabled_inside = true;
    RunWithWaitingWindow(
        owner.hwnd(), "等",
        [&] {
            WaitFor([] { return win::IsModal(win::FindWindowByTitle(kTitle)); });
            owner_enabled_inside = win::IsWindowEnabled(owner.hwnd());
        },
        options);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(win::IsWindowEnabled(owner.hwnd()));

    {
        WaitingTicket box = ShowWaitingWindow(owner.hwnd(), "等", options);
        EXPECT_EQ(win::GetOwner(box.hwnd()), owner.hwnd());
        EXPECT_FALSE(win::IsWindowEnabled(owner.hwnd()));
    }
    t::ProcessEvents();
    EXPECT_TRUE(win::IsWindowEnabled(owner.hwnd()));
}

TEST_F(WaitingWindow, WithoutItsSkinThereIsNoBoxButTheWorkStillRuns) {
    options.skin_folder = "/nonexistent/skin";
    WaitingTicket box = ShowWaitingWindow(0, "无皮肤", options);
    EXPECT_EQ(box.hwnd(), 0u);
    EXPECT_TRUE(box.IsClosed());
    bool ran = false;
    RunWithWaitingWindow(
        0, "无皮肤", [&] { ran = true; }, options);
    EXPECT_TRUE(ran);
}

// Two boxes share the title; each ticket closes its own box only.
TEST_F(WaitingWindow, TwoBoxesNeverCloseEachOther) {
    WaitingTicket first = ShowWaitingWindow(0, "第一个", options);
    WaitingTicket second = ShowWaitingWindow(0, "第二个", options);
    ASSERT_NE(first.hwnd(), 0u);
    ASSERT_NE(second.hwnd(), 0u);
    EXPECT_EQ(win::FindWindowsByTitle(kTitle).size(), 2u);

    first.Close();
    t::ProcessEvents();
    EXPECT_TRUE(first.IsClosed());
    EXPECT_EQ(win::FindWindowsByTitle(kTitle), std::vector<win::Hwnd>{second.hwnd()});
    first.Close();  // again: nothing more happens
    t::ProcessEvents();
    EXPECT_EQ(win::FindWindowsByTitle(kTitle).size(), 1u);

    // Letting a ticket go closes its box, from whichever thread holds it.
    std::thread([ticket = std::move(second)]() mutable { ticket.Close(); }).join();
    t::ProcessEvents();
    EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());
}

// A worker that opens the box while the GUI thread is busy gets its ticket
// after the appear time-out. The box then appears later, and the worker's
// close still reaches it; a close before it appeared keeps it from appearing.
TEST_F(WaitingWindow, ABoxThatAppearsAfterThePollIsStillClosedByItsWorker) {
    options.appear_timeout = 20ms;
    WaitingTicket late;
    std::thread([&] { late = ShowWaitingWindow(0, "稍后出现", options); }).join();
    EXPECT_EQ(late.hwnd(), 0u);  // the GUI thread was joining, not serving events
    EXPECT_FALSE(late.IsClosed());

    t::ProcessEvents();  // now the box is made
    ASSERT_NE(late.hwnd(), 0u);
    EXPECT_TRUE(win::IsWindowVisible(late.hwnd()));
    std::thread([&] { late.Close(); }).join();
    t::ProcessEvents();
    EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());

    std::thread([&] {
        WaitingTicket never = ShowWaitingWindow(0, "不会出现", options);
        // goes out of scope here: closed before the GUI thread could make it
    }).join();
    t::ProcessEvents();
    EXPECT_TRUE(win::FindWindowsByTitle(kTitle).empty());
}

TEST_F(WaitingWindow, FromAWorkerItWaitsForTheBoxToAppear) {
    // The GUI thread serves events all along here; the appear time-out only
    // has to outlast a loaded machine's delay in serving them.
    options.appear_timeout = 60s;
    std::atomic<win::Hwnd> seen{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        WaitingTicket box = ShowWaitingWindow(0, "连接中", options);
        seen = box.hwnd();  // exists when ShowWaitingWindow returned
        finished = true;
    });
    ASSERT_TRUE(WaitFor([&] {
        t::ProcessEvents();
        return finished.load();
    }));
    worker.join();
    EXPECT_NE(seen.load(), 0u);

    // Work run behind the box from a worker runs on that worker.
    std::thread::id ran_on;
    std::thread other([&] {
        RunWithWaitingWindow(
            0, "后台", [&] { ran_on = std::this_thread::get_id(); }, options);
    });
    const auto other_id = other.get_id();
    ASSERT_TRUE(WaitFor([&] {
        t::ProcessEvents();
        return ran_on != std::thread::id();
    }));
    other.join();
    EXPECT_EQ(ran_on, other_id);
}

// The real appear time-out: when the GUI thread never serves its events the
// call still returns, with no box.
TEST_F(WaitingWindow, ReturnsAfterTheDefaultPollWhenTheBoxNeverComes) {
    WaitingOptions real;  // 500 ms
    real.log = options.log;
    std::chrono::steady_clock::duration took{};
    std::thread([&] {
        const auto start = std::chrono::steady_clock::now();
        WaitingTicket box = ShowWaitingWindow(0, "没有界面线程", real);
        took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(box.hwnd(), 0u);
    }).join();
    EXPECT_GE(took, 500ms);
    EXPECT_LT(took, 60s);  // it returns; a loaded machine may add to the 500 ms
}

}  // namespace
}  // namespace crest::dialogs
