#pragma once
// The lesson's tablet: a student client that pairs with the teacher program
// through the QR pop-up's answer and casts its screen with the screen
// sender, on a thread of its own so the program's GUI thread never waits
// for it. Each stage is a flag the lesson's steps wait on.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lesson {

class LessonTablet {
  public:
    explicit LessonTablet(std::string address) : address_(std::move(address)) {}
    ~LessonTablet();
    LessonTablet(const LessonTablet&) = delete;
    LessonTablet& operator=(const LessonTablet&) = delete;

    // Connects to the classroom server on `port` and pairs (the pairing
    // window must be open), then streams to the cast port the teacher named
    // and asks for its screen to be shown; it stops once the teacher's
    // program tells it the cast is closed.
    void Start(int port, std::chrono::milliseconds deadline);
    // Waits for the thread.
    void Stop();
    // The program's cast receiver listens (its windows stand, still hidden):
    // the stream may start.
    void ReceiverReady();

    bool paired() const { return paired_; }
    bool casting() const { return casting_; }
    // The program told the tablet the cast was closed, and the sender ended.
    bool stopped() const { return stopped_; }
    // What went wrong, empty when nothing did.
    std::string Failure() const;
    // The cast port the program named in its pairing answer.
    int cast_port() const { return cast_port_; }
    // What the screen sender printed (after stopped()).
    std::string SenderOutput() const;

  private:
    void Run(int port, std::chrono::milliseconds deadline);
    void Fail(const std::string& what);

    std::string address_;
    std::thread thread_;
    std::atomic<bool> paired_{false};
    std::atomic<bool> casting_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<int> cast_port_{0};
    mutable std::mutex mutex_;  // guards failure_, sender_output_ and receiver_ready_
    std::condition_variable ready_;
    bool receiver_ready_ = false;
    std::string failure_;
    std::string sender_output_;
};

}  // namespace lesson
