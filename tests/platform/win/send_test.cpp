// Sent messages: same thread, across threads, and back to a waiting sender.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// Threads stuck in a send cannot be joined: a wait that runs out ends the
// program with a message instead of hanging the test run.
void WaitOrDie(const std::function<bool()>& done, const char* what) {
    if (PumpUntil(done, std::chrono::seconds(60))) return;
    std::fprintf(stderr, "deadlock: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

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

TEST_F(SendTest, EightSendersToAWindowThatSendsBackEachGetTheirOwnAnswer) {
    // The target's procedure sends back to the sender's window (named in
    // lparam) while that sender waits; the answer depends on the sender and
    // the call, so a lost, crossed or doubled answer shows. The target lives
    // on the main thread's Qt loop, then on a worker's queue loop.
    constexpr int kSenders = 8;
    constexpr int kCalls = 400;
    auto handler = [](Message& m) -> Lresult {
        if (m.id != kAsk) return DefWindowProc(m);
        const auto back = SendMessage(static_cast<Hwnd>(m.lparam), kAskBack, m.wparam);
        return back ? *back + 1 : -1;
    };
    for (const bool qt_loop : {true, false}) {
        SCOPED_TRACE(qt_loop ? "target in a Qt loop" : "target in a queue loop");
        std::unique_ptr<RecordingWindow> main_target;
        std::unique_ptr<Worker> worker_target;
        Hwnd target = 0;
        if (qt_loop) {
            main_target = std::make_unique<RecordingWindow>("SendBackTarget");
            main_target->On(kAsk, handler);
            target = main_target->hwnd();
        } else {
            worker_target = std::make_unique<Worker>(handler);
            target = worker_target->hwnd();
        }
        std::atomic<int> wrong{0};
        std::atomic<int> finished{0};
        std::vector<std::thread> senders;
        for (int s = 0; s < kSenders; ++s) {
            senders.emplace_back([&, s] {
                MessageWindow mine(WindowSpec::Of("Sender", "SendBackWnd"),
                                   [s](Message& m) -> Lresult {
                                       if (m.id != kAskBack) return DefWindowProc(m);
                                       return static_cast<Lresult>(m.wparam) * 2 + s;
                                   });
                for (int i = 0; i < kCalls; ++i) {
                    const auto w = static_cast<Wparam>(s * 100000 + i);
                    const auto answer =
                        SendMessage(target, kAsk, w, static_cast<Lparam>(mine.hwnd()));
                    if (answer != static_cast<Lresult>(w) * 2 + s + 1) wrong.fetch_add(1);
                }
                finished.fetch_add(1);
            });
        }
        WaitOrDie([&] { return finished == kSenders; }, "senders to a window that sends back");
        for (auto& t : senders) t.join();
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SendTest, SendsWaitingForAWindowThatGoesAllReturnNoResult) {
    // Senders wait while the target's thread is busy; then the window is
    // destroyed, its thread ends, or its procedure throws. Every send returns
    // "no result", and no procedure runs for a window that is gone.
    enum class Ending { kWindowDestroyed, kThreadEnds, kProcThrows };
    constexpr int kSenders = 8;
    for (const Ending ending :
         {Ending::kWindowDestroyed, Ending::kThreadEnds, Ending::kProcThrows}) {
        SCOPED_TRACE(static_cast<int>(ending));
        std::atomic<int> handled{0};
        std::atomic<int> returned{0};
        std::atomic<int> answered{0};
        std::atomic<bool> release{false};
        std::promise<Hwnd> ready;
        std::thread owner([&] {
            auto* window = new MessageWindow(WindowSpec::Of("Doomed", "DoomedWnd"),
                                             [&](Message& m) -> Lresult {
                                                 if (m.id != kAsk) return DefWindowProc(m);
                                                 handled.fetch_add(1);
                                                 if (ending == Ending::kProcThrows) {
                                                     throw std::runtime_error("handler failed");
                                                 }
                                                 return 1;
                                             });
            ready.set_value(window->hwnd());
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (ending != Ending::kProcThrows) delete window;
            if (ending == Ending::kThreadEnds) return;
            // Serves what waits until every sender has its answer.
            while (returned < kSenders) {
                try {
                    WaitServingSentMessages([&] { return returned == kSenders; },
                                            std::chrono::milliseconds(50));
                } catch (const std::runtime_error&) {
                }
            }
            if (ending == Ending::kProcThrows) delete window;
        });
        const Hwnd hwnd = ready.get_future().get();
        std::vector<std::thread> senders;
        for (int s = 0; s < kSenders; ++s) {
            senders.emplace_back([&] {
                if (SendMessage(hwnd, kAsk).has_value()) answered.fetch_add(1);
                returned.fetch_add(1);
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // most of them wait by now
        release = true;
        WaitOrDie([&] { return returned == kSenders; }, "senders to a window that goes");
        for (auto& t : senders) t.join();
        owner.join();
        EXPECT_EQ(answered, 0);
        EXPECT_EQ(handled, ending == Ending::kProcThrows ? kSenders : 0);
    }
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
