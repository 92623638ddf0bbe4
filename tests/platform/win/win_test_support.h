#pragma once
// Shared pieces of the window layer's tests: a Qt application for the test
// program, a pump with a deadline, and a window that records its messages.

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/win/win.h"

namespace crest::win::testing {

// Makes the QCoreApplication of the test program on first use.
void EnsureQtApplication();

// Runs the calling thread's Qt loop until `done` or the time-out; true when done.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A payload that counts its destructions.
class CountedPayload final : public Payload {
  public:
    CountedPayload(std::atomic<int>* destroyed, int value) : destroyed_(destroyed), value(value) {}
    ~CountedPayload() override { destroyed_->fetch_add(1); }

  private:
    std::atomic<int>* destroyed_;

  public:
    int value;
};

// A window on the calling thread that records what it is sent and posted.
class RecordingWindow final : public WindowProc {
  public:
    struct Seen {
        MessageId id;
        Wparam wparam;
        Lparam lparam;
    };

    explicit RecordingWindow(const std::string& title, const std::string& class_name = "TestWnd",
                             Hwnd owner = 0, Hwnd parent = 0);
    ~RecordingWindow() override;

    Hwnd hwnd() const { return hwnd_; }
    std::vector<Seen> seen() const;
    std::vector<Seen> seen(MessageId id) const;
    int finals() const { return finals_; }
    // Extra behaviour for one message id; its result is the answer.
    void On(MessageId id, std::function<Lresult(Message&)> action);

    Lresult Handle(Message& message) override;
    void OnFinalMessage(Hwnd hwnd) override;

  private:
    mutable std::mutex mutex_;  // guards seen_ and actions_
    std::vector<Seen> seen_;
    std::vector<std::pair<MessageId, std::function<Lresult(Message&)>>> actions_;
    std::atomic<int> finals_{0};
    Hwnd hwnd_ = 0;
};

}  // namespace crest::win::testing
