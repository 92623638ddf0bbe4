// Modal loops: results, nesting, ending from elsewhere, on Qt and queue threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "win_test_support.h"

namespace crest::win {
namespace {

using testing::RecordingWindow;

constexpr MessageId kOpenInner = kWmUser + 20;
constexpr MessageId kEndBoth = kWmUser + 21;

// Outer window A runs modally; a message to A opens B modally inside; a
// message to B ends A first and then B. B's loop must return first, then A's,
// each with its own result.
std::vector<std::string> RunNestedScript() {
    std::vector<std::string> order;
    RecordingWindow a("OuterWnd");
    RecordingWindow b("InnerWnd");
    a.On(kOpenInner, [&](Message&) -> Lresult {
        EXPECT_TRUE(PostMessage(b.hwnd(), kEndBoth));
        const int inner = RunModal(b.hwnd());
        order.push_back("inner=" + std::to_string(inner));
        return 0;
    });
    b.On(kEndBoth, [&](Message&) -> Lresult {
        EXPECT_TRUE(IsModal(a.hwnd()));
        EXPECT_TRUE(IsModal(b.hwnd()));
        EndModal(a.hwnd(), 11);  // the outer loop ends while the inner still runs
        EndModal(b.hwnd(), 22);
        return 0;
    });
    EXPECT_TRUE(PostMessage(a.hwnd(), kOpenInner));
    const int outer = RunModal(a.hwnd());
    order.push_back("outer=" + std::to_string(outer));
    EXPECT_FALSE(IsModal(a.hwnd()));
    return order;
}

class ModalTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::EnsureQtApplication(); }
};

TEST_F(ModalTest, NestedLoopsReturnTheirResultsInOrderOnTheQtThread) {
    EXPECT_EQ(RunNestedScript(), (std::vector<std::string>{"inner=22", "outer=11"}));
}

TEST_F(ModalTest, NestedLoopsReturnTheirResultsInOrderOnAQueueThread) {
    std::vector<std::string> order;
    std::thread worker([&] { order = RunNestedScript(); });
    worker.join();
    EXPECT_EQ(order, (std::vector<std::string>{"inner=22", "outer=11"}));
}

TEST_F(ModalTest, EndModalFromAnotherThreadAndDestructionEndTheLoop) {
    RecordingWindow box("GenericWaitingWnd");
    std::thread closer([&] {
        while (!IsModal(box.hwnd())) std::this_thread::yield();
        EXPECT_TRUE(EndModal(box.hwnd(), 5));
    });
    EXPECT_EQ(RunModal(box.hwnd()), 5);
    closer.join();

    // A close posted by title ends the loop by destroying the window: result 0.
    std::thread by_title([] {
        Hwnd found = 0;
        while (found == 0 || !IsModal(found)) found = FindWindowByTitle("GenericWaitingWnd");
        ShowWindow(found, false);
        EXPECT_TRUE(PostMessage(found, kWmClose));
    });
    EXPECT_EQ(RunModal(box.hwnd()), 0);
    by_title.join();
    EXPECT_FALSE(IsWindow(box.hwnd()));
    EXPECT_EQ(box.finals(), 1);
}

TEST_F(ModalTest, TheOwnerIsDisabledWhileTheModalLoopRuns) {
    RecordingWindow owner("OwnerWnd");
    RecordingWindow dialog("DialogWnd", "TestWnd", owner.hwnd());
    bool owner_enabled_inside = true;
    dialog.On(kEndBoth, [&](Message&) -> Lresult {
        owner_enabled_inside = IsWindowEnabled(owner.hwnd());
        EndModal(dialog.hwnd(), 1);
        return 0;
    });
    PostMessage(dialog.hwnd(), kEndBoth);
    EXPECT_EQ(RunModal(dialog.hwnd()), 1);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
    EXPECT_EQ(owner.seen(kWmEnable).size(), 2u);  // disabled, then enabled again
}

TEST_F(ModalTest, RunModalRefusesAWindowOfAnotherThreadAndEndModalOneWithoutALoop) {
    Hwnd other = 0;
    std::thread maker([&] { other = CreateWindow(WindowSpec::Of("X", "X"), nullptr); });
    maker.join();
    EXPECT_EQ(other, 0u);  // no proc, no window
    RecordingWindow idle("IdleWnd");
    EXPECT_FALSE(EndModal(idle.hwnd(), 3));
    std::thread foreign([&] { EXPECT_EQ(RunModal(idle.hwnd()), -1); });
    foreign.join();
}

}  // namespace
}  // namespace crest::win
