// Sent messages: same thread, across threads, and back to a waiting sender.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "win_test_support.h"

namespace crest::win {
namespace {

using testing::PumpUntil;
using testing::RecordingWindow;

constexpr MessageId kAsk = kWmUser + 10;
constexpr MessageId kAskBack = kWmUser + 11;
constexpr MessageId kStop = kWmUser + 12;

// A worker thread with a queue loop and one window, for the duration of a test.
class Worker {
  public:
    explicit Worker(std::function<Lresult(Message&)> handler) {
        std::promise<Hwnd> ready;
        auto ready_future = ready.get_future();
        thread_ = std::thread([this, handler, &ready] {
            MessageWindow window(WindowSpec::Of("WorkerWnd", "SendWorker"),
                                 [handler](Message& m) -> Lresult {
                                     if (m.id == kStop) {
                                         PostQuitMessage(0);
                                         return 0;
                                     }
                                     return handler(m);
                                 });
            ready.set_value(window.hwnd());
            Message m;
            while (GetMessage(m)) DispatchMessage(m);
        });
        hwnd_ = ready_future.get();
    }
    ~Worker() {
        PostMessage(hwnd_, kStop);
        thread_.join();
    }
    Hwnd hwnd() const { return hwnd_; }

  private:
    std::thread thread_;
    Hwnd hwnd_ = 0;
};

class SendTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::EnsureQtApplication(); }
};

TEST_F(SendTest, SameThreadSendRunsTheProcAtOnceWithTheSendersData) {
    RecordingWindow window("SendWnd");
    window.On(kAsk, [](Message& m) -> Lresult {
        auto* text = m.Data<std::string>();
        if (text == nullptr || m.payload) return -1;
        *text += "!";  // the sender's data, written in place
        return static_cast<Lresult>(text->size());
    });
    Boxed<std::string> data("abc");
    EXPECT_EQ(SendMessage(window.hwnd(), kAsk, 0, 0, &data), 4);
    EXPECT_EQ(data.value, "abc!");
}

TEST_F(SendTest, ACrossThreadSendServesASendBackToTheWaitingThread) {
    RecordingWindow main_window("MainSendWnd");
    const std::thread::id main_thread = std::this_thread::get_id();
    bool served_on_main = false;
    main_window.On(kAskBack, [&](Message& m) -> Lresult {
        served_on_main = std::this_thread::get_id() == main_thread;
        return 40 + static_cast<Lresult>(m.wparam);
    });
    std::thread::id worker_thread;
    Worker worker([&](Message& m) -> Lresult {
        if (m.id != kAsk) return DefWindowProc(m);
        worker_thread = std::this_thread::get_id();
        // The main thread waits in its send to us; this send must still be served.
        auto back = SendMessage(main_window.hwnd(), kAskBack, 1);
        return back ? *back + 1 : -1;
    });
    EXPECT_EQ(SendMessage(worker.hwnd(), kAsk), 42);
    EXPECT_TRUE(served_on_main);
    EXPECT_NE(worker_thread, main_thread);
}

TEST_F(SendTest, TwoThreadsSendingToEachOtherAtOnceBothFinish) {
    constexpr MessageId kStart = kWmUser + 13;
    RecordingWindow main_window("CrossWnd");
    main_window.On(kAskBack, [](Message& m) -> Lresult { return static_cast<Lresult>(m.wparam); });
    std::atomic<int> worker_done{0};
    Worker worker([&](Message& m) -> Lresult {
        if (m.id == kAsk) return static_cast<Lresult>(m.wparam) * 2;
        if (m.id == kStart) {
            // Sends to the main thread while the main thread sends to us.
            for (int i = 0; i < 200; ++i) {
                if (SendMessage(main_window.hwnd(), kAskBack, static_cast<Wparam>(i)) == i) {
                    worker_done.fetch_add(1);
                }
            }
            return 0;
        }
        return DefWindowProc(m);
    });
    EXPECT_TRUE(PostMessage(worker.hwnd(), kStart));
    int main_done = 0;
    for (int i = 0; i < 200; ++i) {
        if (SendMessage(worker.hwnd(), kAsk, static_cast<Wparam>(i)) == 2 * i) ++main_done;
    }
    EXPECT_EQ(main_done, 200);
    ASSERT_TRUE(PumpUntil([&] { return worker_done == 200; }));
}

TEST_F(SendTest, ASendToAWindowThatIsGoneFails) {
    const Hwnd gone = RecordingWindow("GoneSendWnd").hwnd();
    EXPECT_FALSE(SendMessage(gone, kAsk).has_value());
    EXPECT_FALSE(SendMessage(0, kAsk).has_value());

    // The receiver destroys the window before the send reaches it.
    std::atomic<Hwnd> victim{0};
    Worker worker([&](Message& m) -> Lresult {
        if (m.id == kAsk) {
            MessageWindow* w = new MessageWindow(WindowSpec::Of("Victim", "Victim"), DefWindowProc);
            victim = w->hwnd();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            delete w;  // the send queued meanwhile finds no window
        }
        return DefWindowProc(m);
    });
    EXPECT_TRUE(PostMessage(worker.hwnd(), kAsk));
    while (victim == 0) std::this_thread::yield();
    EXPECT_FALSE(SendMessage(victim, kAsk).has_value());
}

TEST_F(SendTest, WaitServingSentMessagesKeepsTheThreadAnswering) {
    RecordingWindow main_window("WaitWnd");
    main_window.On(kAskBack, [](Message&) -> Lresult { return 7; });
    std::atomic<bool> finished{false};
    std::atomic<Lresult> answer{0};
    std::thread sender([&] {
        answer = SendMessage(main_window.hwnd(), kAskBack).value_or(-1);
        finished = true;
    });
    EXPECT_TRUE(WaitServingSentMessages([&] { return finished.load(); }, std::chrono::seconds(10)));
    sender.join();
    EXPECT_EQ(answer, 7);
    EXPECT_FALSE(WaitServingSentMessages([] { return false; }, std::chrono::milliseconds(20)));
}

}  // namespace
}  // namespace crest::win
