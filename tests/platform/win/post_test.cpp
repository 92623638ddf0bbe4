// Posted messages: order, payload ownership, thread queues.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "win_test_support.h"

namespace crest::win {
namespace {

using testing::CountedPayload;
using testing::PumpUntil;
using testing::RecordingWindow;

// Kept as one id for all tests here: window handlers register on it and the queue loop filters by
// it.
constexpr MessageId kNote = kWmUser + 1;

class PostTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::EnsureQtApplication(); }
};

TEST_F(PostTest, PostsFromSeveralThreadsArriveInOrderPerSender) {
    RecordingWindow window("FifoWnd");
    // Checked before the senders start: a failed assertion returns from the test at once, and
    // leaving with unjoined std::thread objects would end the program.
    ASSERT_NE(window.hwnd(), 0u);
    constexpr int kSenders = 4;
    constexpr int kEach = 300;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kEach; ++i) {
                // The sender's number travels in wparam and its running count in lparam, so the
                // order can be checked for each sender on its own, however the four streams
                // interleave.
                EXPECT_TRUE(PostMessage(window.hwnd(), kNote, static_cast<Wparam>(s), i));
            }
        });
    }
    // The main thread does not pump while it joins, so all 1200 posts must queue without help from
    // the receiver. A post that waited for its handler would hang here.
    for (auto& t : senders) t.join();
    ASSERT_TRUE(PumpUntil([&] { return window.seen(kNote).size() == kSenders * kEach; }));
    std::vector<Lparam> next(kSenders, 0);
    for (const auto& seen : window.seen(kNote)) {
        EXPECT_EQ(seen.lparam, next[seen.wparam]) << "sender " << seen.wparam;
        // Resumes from the value seen instead of counting up, so a gap is reported once: after 0,
        // 1, 3 the next expected value is 4.
        next[seen.wparam] = seen.lparam + 1;
    }
}

TEST_F(PostTest, WindowAndThreadPostsShareOneQueueInOrder) {
    // A worker without a Qt loop runs a queue loop; window messages and
    // thread messages keep the order in which they were posted.
    std::atomic<ThreadId> worker_id{0};
    std::atomic<Hwnd> worker_window{0};
    // Written only by the worker and read after join(), so it needs no lock.
    std::vector<std::string> got;
    std::thread worker([&] {
        MessageWindow window(WindowSpec::Of("WorkerWnd", "WorkerWnd"), [&](Message& m) -> Lresult {
            if (m.id == kNote) got.push_back("w" + std::to_string(m.wparam));
            return DefWindowProc(m);
        });
        // The window is stored before the thread id because the main thread waits for the id
        // alone. Once it sees the id, the window handle is there too.
        worker_window = window.hwnd();
        worker_id = CurrentThreadId();
        Message m;
        while (GetMessage(m)) {
            // A thread message carries window 0 and has no procedure to go to, so the loop records
            // it itself.
            if (m.hwnd == 0) {
                got.push_back("t" + std::to_string(m.wparam));
            } else {
                DispatchMessage(m);
            }
        }
        // GetMessage turns false on the quit message and leaves the exit code in wparam, so the 3
        // posted below gives "quit3".
        got.push_back("quit" + std::to_string(m.wparam));
    });
    while (worker_id == 0) std::this_thread::yield();
    for (Wparam i = 0; i < 6; ++i) {
        // Even numbers go to the thread and odd ones to its window. Two separate queues could
        // yield t0, t2, t4 before w1; a shared one must alternate.
        if (i % 2 == 0) {
            EXPECT_TRUE(PostThreadMessage(worker_id, kNote, i));
        } else {
            EXPECT_TRUE(PostMessage(worker_window, kNote, i));
        }
    }
    EXPECT_TRUE(PostThreadMessage(worker_id, kWmQuit, 3));
    worker.join();
    EXPECT_EQ(got, (std::vector<std::string>{"t0", "w1", "t2", "w3", "t4", "w5", "quit3"}));
    // The thread has ended: its id takes no more posts.
    EXPECT_FALSE(PostThreadMessage(worker_id, kNote));
}

TEST_F(PostTest, APayloadIsFreedOnceWhateverHappensToThePost) {
    std::atomic<int> destroyed{0};
    auto make = [&](int v) { return std::make_unique<CountedPayload>(&destroyed, v); };

    // Delivered: the receiver sees it during its handler, the layer frees it after.
    RecordingWindow window("PayloadWnd");
    int seen_value = 0;
    window.On(kNote, [&](Message& m) -> Lresult {
        if (auto* p = m.Data<CountedPayload>()) seen_value = p->value;
        return 0;
    });
    EXPECT_TRUE(PostMessage(window.hwnd(), kNote, 0, 0, make(7)));
    // Posting only queues the message. The payload stays alive until the pump below runs the
    // handler.
    EXPECT_EQ(destroyed, 0);
    ProcessPendingMessages();
    EXPECT_EQ(seen_value, 7);
    EXPECT_EQ(destroyed, 1);

    // Refused: a window that is gone, thread 0, handle 0. The payload comes back.
    const Hwnd gone = RecordingWindow("GoneWnd").hwnd();
    // The three lambdas have different types, and std::function gives them one type so that they
    // fit in a single list. The temporary window died at the end of the previous statement, so its
    // handle is already stale.
    for (auto post : {std::function<PostResult(std::unique_ptr<Payload>)>(
                          [&](auto p) { return PostMessage(gone, kNote, 0, 0, std::move(p)); }),
                      std::function<PostResult(std::unique_ptr<Payload>)>(
                          [&](auto p) { return PostThreadMessage(0, kNote, 0, 0, std::move(p)); }),
                      std::function<PostResult(std::unique_ptr<Payload>)>(
                          [&](auto p) { return PostMessage(0, kNote, 0, 0, std::move(p)); })}) {
        const int before = destroyed;
        PostResult result = post(make(9));
        EXPECT_FALSE(result);
        // Fatal on failure, because the next check dereferences the payload.
        ASSERT_NE(result.payload, nullptr);
        EXPECT_EQ(PayloadAs<CountedPayload>(result.payload.get())->value, 9);
        // A refusal must hand the object back alive: the count rises only with the reset below, by
        // one for each refused post.
        EXPECT_EQ(destroyed, before);
        result.payload.reset();
        EXPECT_EQ(destroyed, before + 1);
    }

    // Queued for a window destroyed before delivery: freed when the queue
    // reaches it, never delivered.
    {
        RecordingWindow doomed("DoomedWnd");
        EXPECT_TRUE(PostMessage(doomed.hwnd(), kNote, 0, 0, make(1)));
    }
    // Read after the window is destroyed, so a payload freed at destruction would already be
    // counted and the check below would fail.
    const int before = destroyed;
    ProcessPendingMessages();
    EXPECT_EQ(destroyed, before + 1);
}

TEST_F(PostTest, AHandlerCanKeepAndForwardAPayload) {
    std::atomic<int> destroyed{0};
    RecordingWindow final_window("FinalWnd");
    std::unique_ptr<Payload> kept;
    final_window.On(kNote, [&](Message& m) -> Lresult {
        // Taking the payload moves ownership out of the message, so it outlives the handler.
        kept = m.TakePayload();
        return 0;
    });
    RecordingWindow hub("HubWnd");
    hub.On(kNote, [&](Message& m) -> Lresult {
        // A refused post would return the payload in the unused result, which dies at the
        // semicolon. Then kept stays null and the wait below runs out.
        PostMessage(final_window.hwnd(), kNote, 0, 0, m.TakePayload());
        return 0;
    });
    EXPECT_TRUE(
        PostMessage(hub.hwnd(), kNote, 0, 0, std::make_unique<CountedPayload>(&destroyed, 5)));
    // Delivery takes two posts, the second made from within the first handler, so this pumps for
    // the outcome and not for a single round.
    ASSERT_TRUE(PumpUntil([&] { return kept != nullptr; }));
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(PayloadAs<CountedPayload>(kept.get())->value, 5);
    kept.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PostTest, BoxedValuesAndTypedAccess) {
    RecordingWindow window("BoxWnd");
    std::string text;
    // Starts false, so a true value at the end also proves that the handler ran.
    bool wrong_type_null = false;
    window.On(kNote, [&](Message& m) -> Lresult {
        if (auto* s = m.Data<std::string>()) text = *s;
        wrong_type_null = m.Data<int>() == nullptr && m.Data<CountedPayload>() == nullptr;
        return 0;
    });
    EXPECT_TRUE(
        PostMessage(window.hwnd(), kNote, 0, 0, MakePayload<std::string>("T|Screen|Close")));
    ProcessPendingMessages();
    EXPECT_EQ(text, "T|Screen|Close");
    EXPECT_TRUE(wrong_type_null);
}

TEST_F(PostTest, ThreadMessagesOnAQtThreadGoToItsHandler) {
    std::vector<Wparam> got;
    SetThreadMessageHandler([&](Message& m) { got.push_back(m.wparam); });
    EXPECT_TRUE(PostThreadMessage(CurrentThreadId(), kNote, 1));
    EXPECT_TRUE(PostThreadMessage(CurrentThreadId(), kNote, 2));
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<Wparam>{1, 2}));
    // The handler refers to the local vector, so it is removed before that vector goes out of
    // scope.
    SetThreadMessageHandler({});
}

TEST_F(PostTest, CloseByDefaultDestroysTheWindow) {
    RecordingWindow window("CloseWnd");
    const Hwnd hwnd = window.hwnd();
    // No action is registered for this id, so RecordingWindow::Handle passes it to DefWindowProc,
    // which destroys the window.
    EXPECT_TRUE(PostMessage(hwnd, kWmClose));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(window.finals(), 1);
    EXPECT_EQ(window.seen(kWmDestroy).size(), 1u);
    EXPECT_FALSE(PostMessage(hwnd, kNote));
}

}  // namespace
}  // namespace crest::win
