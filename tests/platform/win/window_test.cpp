// The window table: lookups, relations, attributes and their notices.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "win_test_support.h"

namespace crest::win {
namespace {

using testing::PumpUntil;
using testing::RecordingWindow;

// Exercises the window calls from the test's own thread, comparing what the lookups return with
// the messages and final notices each RecordingWindow has recorded. A change made on the window's
// own thread is checked straight after the call; one made on another thread alters the table at
// once, but its notice has to be pumped before it is counted. The handles come from objects local
// to a test, so their windows go with them. The screen size is shared between tests, so the tests
// that set it put the default back.
class WindowTest : public ::testing::Test {
  protected:
    // PumpUntil runs the thread's Qt loop and so needs the application; it is made on first use,
    // so asking before each test is harmless.
    void SetUp() override { testing::EnsureQtApplication(); }
};

TEST_F(WindowTest, HandlesNameTheirProcessAndAreNeverReused) {
    // The temporary dies at the end of this statement, so the first window is gone before the
    // second is made with the same title and class. A table that recycled handles would show it
    // here.
    const Hwnd first = RecordingWindow("A").hwnd();
    const Hwnd second = RecordingWindow("A").hwnd();
    EXPECT_NE(first, second);
    // The window no longer exists, yet its handle still gives the process that made it.
    EXPECT_EQ(ProcessOfWindow(first), getpid());
    EXPECT_EQ(ProcessOfWindow(0), 0);
    EXPECT_EQ(ProcessOfWindow(kHwndBroadcast), 0);
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(WindowTest, LookupsByTitleClassAndFragment) {
    RecordingWindow older("课堂讲解", "CLectureWnd");
    RecordingWindow newer("课堂讲解", "CLectureWnd");
    RecordingWindow other("Aulora", "CMainWnd");
    // Has the same class and title as its parent, so a lookup that failed to leave out children
    // would return two windows below.
    RecordingWindow child("Aulora", "CMainWnd", 0, other.hwnd());

    // Several windows share a title: any one of them, and all of them on demand.
    const Hwnd found = FindWindowByTitle("课堂讲解");
    EXPECT_TRUE(found == older.hwnd() || found == newer.hwnd());
    auto all = FindWindowsByTitle("课堂讲解");
    // The order of the result is not relied on. The expected list is in creation order, so the
    // comparison also needs a later handle to be the greater number.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<Hwnd>{older.hwnd(), newer.hwnd()}));

    // Child windows are not top-level and are not found.
    EXPECT_EQ(FindWindowsByTitle("Aulora"), (std::vector<Hwnd>{other.hwnd()}));
    EXPECT_EQ(FindWindow("CMainWnd", "Aulora"), other.hwnd());
    EXPECT_EQ(FindWindow("", "Aulora"), other.hwnd());
    // Whole class names and titles match without regard to case, while the fragment search further
    // down is case-sensitive: "ulo" finds the window and "ULO" does not.
    EXPECT_EQ(FindWindow("cmainwnd", "AULORA"), other.hwnd());
    // Both names exist, but on different windows; class and title must match on the same one.
    EXPECT_EQ(FindWindow("CLectureWnd", "Aulora"), 0u);
    EXPECT_EQ(FindWindowContaining("CMainWnd", "ulo"), other.hwnd());
    EXPECT_EQ(FindWindowContaining("CMainWnd", ""), other.hwnd());
    EXPECT_EQ(FindWindowContaining("CMainWnd", "xyz"), 0u);
    EXPECT_EQ(FindWindowContaining("CMainWnd", "ULO"), 0u);
    EXPECT_EQ(FindWindowByTitle("NoSuchWnd"), 0u);
    EXPECT_EQ(EnumChildWindows(other.hwnd()), (std::vector<Hwnd>{child.hwnd()}));

    // Counts just this test's windows, so others in the list do not upset the result.
    int listed = 0;
    for (const WindowInfo& w : EnumWindows()) {
        if (w.hwnd == older.hwnd() || w.hwnd == newer.hwnd() || w.hwnd == other.hwnd()) ++listed;
        EXPECT_NE(w.hwnd, child.hwnd());
    }
    EXPECT_EQ(listed, 3);

    // A retitled window is found by its new title only.
    EXPECT_TRUE(SetWindowText(newer.hwnd(), "GenericPromptWnd"));
    EXPECT_EQ(FindWindowByTitle("GenericPromptWnd"), newer.hwnd());
    EXPECT_EQ(FindWindowsByTitle("课堂讲解"), (std::vector<Hwnd>{older.hwnd()}));
    EXPECT_EQ(newer.seen(kWmSetText).size(), 1u);
}

TEST_F(WindowTest, DestroyingAnOwnerDestroysWhatItOwnsAndItsChildren) {
    auto owner = std::make_unique<RecordingWindow>("Owner");
    RecordingWindow owned("Owned", "TestWnd", owner->hwnd());
    // Owned by the owned window, not by the owner itself, so the destruction has to follow the
    // chain two steps down.
    RecordingWindow grandchild_owner("OwnedByOwned", "TestWnd", owned.hwnd());
    RecordingWindow child("Child", "TestWnd", 0, owner->hwnd());
    RecordingWindow stranger("Stranger");
    EXPECT_EQ(GetOwner(owned.hwnd()), owner->hwnd());
    EXPECT_EQ(GetParent(child.hwnd()), owner->hwnd());

    // A window owned by one on another thread goes too, on its own thread.
    std::atomic<Hwnd> remote_owned{0};
    std::atomic<ThreadId> remote_thread{0};
    std::atomic<bool> remote_gone{false};
    std::thread other([&] {
        RecordingWindow w("OwnedElsewhere", "TestWnd", owner->hwnd());
        // Stored before the handle, because the main thread waits for the handle alone and later
        // posts to this thread id.
        remote_thread = CurrentThreadId();
        remote_owned = w.hwnd();
        Message m;
        while (w.finals() == 0 && GetMessage(m)) DispatchMessage(m);
        remote_gone = true;
    });
    while (remote_owned == 0) std::this_thread::yield();

    EXPECT_TRUE(DestroyWindow(owner->hwnd()));
    EXPECT_FALSE(IsWindow(owned.hwnd()));
    EXPECT_FALSE(IsWindow(grandchild_owner.hwnd()));
    EXPECT_FALSE(IsWindow(child.hwnd()));
    EXPECT_TRUE(IsWindow(stranger.hwnd()));
    // The objects outlive their windows, so their records can still be read. Each window must hear
    // of its end exactly once, however it was reached.
    for (const auto* w : {owner.get(), &owned, &grandchild_owner, &child}) {
        EXPECT_EQ(w->finals(), 1);
        EXPECT_EQ(w->seen(kWmDestroy).size(), 1u);
    }
    while (IsWindow(remote_owned)) std::this_thread::yield();
    PostThreadMessage(remote_thread, kWmNull);  // wakes its loop to see the window gone
    other.join();
    EXPECT_TRUE(remote_gone);
    EXPECT_FALSE(IsWindow(remote_owned));
    EXPECT_FALSE(DestroyWindow(owner->hwnd()));
}

TEST_F(WindowTest, AttributeChangesReachTheProcOnItsThread) {
    RecordingWindow window("FlagsWnd");
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    EXPECT_TRUE(ShowWindow(window.hwnd(), true));
    EXPECT_TRUE(ShowWindow(window.hwnd(), true));  // no change, no second notice
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    // Stops the test if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(window.seen(kWmShowWindow).size(), 1u);
    EXPECT_EQ(window.seen(kWmShowWindow)[0].wparam, 1u);

    EXPECT_TRUE(SetTopmost(window.hwnd(), true));
    EXPECT_TRUE(MoveWindow(window.hwnd(), {448, 160, 1024, 720}));
    auto info = GetWindowInfo(window.hwnd());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->topmost);
    EXPECT_EQ(info->rect, (Rect{448, 160, 1024, 720}));
    // One notice from the topmost change and one from the move; the two steps below bring the
    // count to 3 and then 4.
    EXPECT_EQ(window.seen(kWmWindowPosChanged).size(), 2u);
    // Made topmost again it comes to the top of its band, so its window hears
    // of it; made an ordinary window twice, it hears once.
    EXPECT_TRUE(SetTopmost(window.hwnd(), true));
    EXPECT_EQ(window.seen(kWmWindowPosChanged).size(), 3u);
    EXPECT_TRUE(SetTopmost(window.hwnd(), false));
    EXPECT_TRUE(SetTopmost(window.hwnd(), false));
    EXPECT_EQ(window.seen(kWmWindowPosChanged).size(), 4u);
    EXPECT_FALSE(GetWindowInfo(window.hwnd())->topmost);
    EXPECT_TRUE(SetTopmost(window.hwnd(), true));

    // From another thread the notice is posted, so the change never blocks.
    std::thread([&] {
        EXPECT_TRUE(ShowWindow(window.hwnd(), false));
        EXPECT_TRUE(EnableWindow(window.hwnd(), false));
    }).join();
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    EXPECT_FALSE(IsWindowEnabled(window.hwnd()));
    // The enable notice was posted after the show notice, so once it has arrived the hide is
    // recorded too and is the last one seen.
    ASSERT_TRUE(PumpUntil([&] { return window.seen(kWmEnable).size() == 1; }));
    EXPECT_EQ(window.seen(kWmShowWindow).back().wparam, 0u);

    EXPECT_FALSE(ShowWindow(0, true));
    EXPECT_FALSE(SetWindowText(0, "x"));
}

TEST_F(WindowTest, SetParentRefusesCyclesAndSubclassingKeepsThePreviousProc) {
    RecordingWindow a("ParentA");
    RecordingWindow b("ChildB", "TestWnd", 0, a.hwnd());
    // The first window is already the second one's parent, so this would close a loop; the next
    // call tries the shortest loop, a window inside itself.
    EXPECT_FALSE(SetParent(a.hwnd(), b.hwnd()));
    EXPECT_FALSE(SetParent(a.hwnd(), a.hwnd()));
    EXPECT_TRUE(SetParent(b.hwnd(), 0));
    // Title lookups skip children, so finding it shows it has become top-level.
    EXPECT_EQ(FindWindowByTitle("ChildB"), b.hwnd());

    // A subclass handles one message and passes the rest to the previous proc.
    struct Subclass : WindowProc {
        // Not owned. Handle calls it unchecked, so it must be set before a message other than
        // kWmUser + 1 arrives.
        WindowProc* previous = nullptr;
        Lresult Handle(Message& m) override {
            if (m.id == kWmUser + 1) return 99;
            return previous->Handle(m);
        }
    } subclass;
    subclass.previous = SetWindowProc(a.hwnd(), &subclass);
    EXPECT_EQ(subclass.previous, &a);
    EXPECT_EQ(SendMessage(a.hwnd(), kWmUser + 1), 99);
    EXPECT_EQ(SendMessage(a.hwnd(), kWmUser + 2), 0);
    EXPECT_EQ(a.seen(kWmUser + 2).size(), 1u);
    // Puts the window's own proc back. The subclass is declared later and so destroyed first, and
    // the window must not be left pointing at it.
    EXPECT_EQ(SetWindowProc(a.hwnd(), &a), &subclass);
}

TEST_F(WindowTest, CreateRefusedByTheProcGivesNoWindow) {
    struct Refuse : WindowProc {
        int finals = 0;
        // Answering -1 to kWmCreate refuses the window.
        Lresult Handle(Message& m) override { return m.id == kWmCreate ? -1 : 0; }
        void OnFinalMessage(Hwnd) override { ++finals; }
    } refuse;
    EXPECT_EQ(CreateWindow(WindowSpec::Of("R", "Refused"), &refuse), 0u);
    // The proc gets its final message even though creation failed, so cleanup done there still
    // runs.
    EXPECT_EQ(refuse.finals, 1);
    EXPECT_EQ(FindWindowByTitle("Refused"), 0u);
    WindowSpec orphan = WindowSpec::Of("O", "Orphan");
    orphan.parent = 12345;
    EXPECT_EQ(CreateWindow(orphan, &refuse), 0u);
}

TEST_F(WindowTest, RegisteredMessagesAgreeByName) {
    const MessageId token = RegisterWindowMessage("TokenExpired");
    EXPECT_GE(token, kWmRegisteredFirst);
    EXPECT_LE(token, kWmRegisteredLast);
    EXPECT_EQ(RegisterWindowMessage("TokenExpired"), token);
    // Names are compared without regard to case.
    EXPECT_EQ(RegisterWindowMessage("tokenexpired"), token);
    EXPECT_NE(RegisterWindowMessage("TokenRenewed"), token);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(WindowTest, ScreenSizeDefaultsToFullHdAndIsSettable) {
    EXPECT_EQ(ScreenSize(), (Size{1920, 1080}));
    SetScreenSize({1024, 768});
    EXPECT_EQ(ScreenSize(), (Size{1024, 768}));
    // A zero size brings back the default instead of setting an empty screen.
    SetScreenSize({0, 0});
    EXPECT_EQ(ScreenSize(), (Size{1920, 1080}));
}

TEST_F(WindowTest, AChangedScreenSizeIsPostedToTopLevelWindows) {
    // Declared before the window whose procedure writes to it by reference, so it outlives that
    // window.
    std::vector<Lparam> seen;
    MessageWindow top(WindowSpec::Of("Top", "display-top"), [&](Message& m) {
        if (m.id == kWmDisplayChange) seen.push_back(m.lparam);
        return DefWindowProc(m);
    });
    WindowSpec child_spec = WindowSpec::Of("Child", "display-child");
    child_spec.parent = top.hwnd();
    int child_seen = 0;
    MessageWindow child(child_spec, [&](Message& m) {
        if (m.id == kWmDisplayChange) ++child_seen;
        return DefWindowProc(m);
    });
    SetScreenSize({1280, 800});
    SetScreenSize({1280, 800});  // no change, no message
    // The notices are posted, so nothing is recorded until the queue is drained here.
    ProcessPendingMessages();
    // Width sits in the low 16 bits and height above them: 1280 + 800 * 65536 = 52430080. A single
    // element also shows that the repeated call posted nothing.
    EXPECT_EQ(seen, std::vector<Lparam>{1280 | (800 << 16)});
    EXPECT_EQ(child_seen, 0);
    // Restores the default for tests that run later in the same process.
    SetScreenSize({0, 0});
}

}  // namespace
}  // namespace crest::win
