// The round trip of a cross-thread SendMessage beside a bare hand-off between
// two threads (a mutex and a condition variable each way), measured in the
// same run in alternating rounds so both see the same machine. The target
// window lives on a thread that waits in the layer's own loop (GetMessage),
// or on a thread inside a Qt event loop; calls come back to back or paced.
// Counters: median and 99th percentile of one round trip in microseconds,
// and their ratios.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/win.h"

namespace {

namespace win = crest::win;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 10;
constexpr win::MessageId kAsk = win::kWmUser + 1;
constexpr win::MessageId kQuit = win::kWmUser + 2;

// The application object, made before main as a program would make it first.
QCoreApplication* MakeApplication() {
    static int argc = 1;
    static char name[] = "win_send_bench";
    static char* argv[] = {name, nullptr};
    return new QCoreApplication(argc, argv);
}
QCoreApplication* const g_application = MakeApplication();

struct Percentiles {
    double p50_us = 0;
    double p99_us = 0;
};

Percentiles Summarise(std::vector<std::int64_t>& ns) {
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2] / 1e3, ns[ns.size() * 99 / 100] / 1e3};
}

// Two threads handing a token back and forth under one mutex, each waiting
// on its own condition variable: what any blocking cross-thread call costs.
class BareHandOff {
  public:
    BareHandOff() {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            for (;;) {
                to_worker_.wait(lock, [&] { return asked_ || stop_; });
                if (stop_) return;
                asked_ = false;
                answered_ = true;
                to_caller_.notify_one();
            }
        });
    }
    ~BareHandOff() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        to_worker_.notify_one();
        thread_.join();
    }
    void RoundTrip() {
        std::unique_lock lock(mutex_);
        asked_ = true;
        to_worker_.notify_one();
        to_caller_.wait(lock, [&] { return answered_; });
        answered_ = false;
    }

  private:
    std::mutex mutex_;  // guards the flags
    std::condition_variable to_worker_;
    std::condition_variable to_caller_;
    bool asked_ = false;
    bool answered_ = false;
    bool stop_ = false;
    std::thread thread_;
};

win::Lresult Answer(win::Message& m) {
    if (m.id == kAsk) return static_cast<win::Lresult>(m.wparam) + 1;
    if (m.id == kQuit) win::PostQuitMessage(0);
    return win::DefWindowProc(m);
}

// A window on a worker thread that runs the layer's queue loop.
class QueueLoopTarget {
  public:
    QueueLoopTarget() {
        std::promise<win::Hwnd> ready;
        thread_ = std::thread([&] {
            win::MessageWindow window(win::WindowSpec::Of("BenchQueueTarget", "Bench"), Answer);
            ready.set_value(window.hwnd());
            win::Message m;
            while (win::GetMessage(m)) win::DispatchMessage(m);
        });
        hwnd_ = ready.get_future().get();
    }
    ~QueueLoopTarget() {
        win::PostMessage(hwnd_, kQuit);
        thread_.join();
    }
    win::Hwnd hwnd() const { return hwnd_; }

  private:
    std::thread thread_;
    win::Hwnd hwnd_ = 0;
};

// A window on a QThread inside its Qt event loop, as on a program's UI thread.
class QtLoopTarget {
  public:
    QtLoopTarget() {
        std::promise<win::Hwnd> ready;
        thread_.reset(QThread::create([&] {
            QEventLoop loop;
            win::MessageWindow window(win::WindowSpec::Of("BenchQtTarget", "Bench"),
                                      [&loop](win::Message& m) -> win::Lresult {
                                          if (m.id == kQuit) {
                                              loop.quit();
                                              return 0;
                                          }
                                          return Answer(m);
                                      });
            ready.set_value(window.hwnd());
            loop.exec();
        }));
        auto hwnd = ready.get_future();
        thread_->start();
        hwnd_ = hwnd.get();
    }
    ~QtLoopTarget() {
        win::PostMessage(hwnd_, kQuit);
        thread_->wait();
    }
    win::Hwnd hwnd() const { return hwnd_; }

  private:
    std::unique_ptr<QThread> thread_;
    win::Hwnd hwnd_ = 0;
};

// The argument is the pause between two calls in microseconds: 0 for calls
// back to back, or long enough that the target has gone to sleep, so every
// call pays for waking it.
template <class Target>
void BM_SendBesideBareHandOff(benchmark::State& state) {
    const std::chrono::microseconds pause(state.range(0));
    const int calls_per_round = pause.count() > 0 ? 500 : 5000;
    auto rest = [&] {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    };
    for (auto _ : state) {
        Target target;
        BareHandOff bare;
        std::vector<std::int64_t> send_ns;
        std::vector<std::int64_t> bare_ns;
        send_ns.reserve(kRounds * calls_per_round);
        bare_ns.reserve(kRounds * calls_per_round);
        bool wrong = false;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < calls_per_round; ++i) {
                rest();
                const auto start = Clock::now();
                bare.RoundTrip();
                bare_ns.push_back((Clock::now() - start).count());
            }
            for (int i = 0; i < calls_per_round; ++i) {
                rest();
                const auto start = Clock::now();
                const auto result = win::SendMessage(target.hwnd(), kAsk, i);
                send_ns.push_back((Clock::now() - start).count());
                wrong = wrong || result != i + 1;
            }
        }
        if (wrong) state.SkipWithError("a send returned the wrong result");
        const Percentiles send = Summarise(send_ns);
        const Percentiles hand_off = Summarise(bare_ns);
        state.SetIterationTime(1);
        state.counters["send_p50_us"] = send.p50_us;
        state.counters["send_p99_us"] = send.p99_us;
        state.counters["bare_p50_us"] = hand_off.p50_us;
        state.counters["bare_p99_us"] = hand_off.p99_us;
        state.counters["p50_ratio"] = send.p50_us / hand_off.p50_us;
        state.counters["p99_ratio"] = send.p99_us / hand_off.p99_us;
    }
}

BENCHMARK_TEMPLATE(BM_SendBesideBareHandOff, QueueLoopTarget)
    ->Arg(0)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SendBesideBareHandOff, QtLoopTarget)
    ->Arg(0)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
