#pragma once
// The teaching-event worker: one long-lived thread with a message queue that
// takes the events the builders post (2085..2092) and sends each by HTTP POST
// to the event service, one at a time, in the order posted.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace lectern {

// The payload of an event message: the event's JSON text. The worker owns it
// once the post succeeded and frees it after handling it, on every path; a
// post that fails hands it back to the builder, whose result frees it.
class BigDataEvent : public crest::win::Payload {
  public:
    explicit BigDataEvent(std::string event_text) : text(std::move(event_text)) {}
    std::string text;
};

// Sends one event text to `url`; logs the text and the outcome. No retry: a
// failed event is lost.
void PostBigDataEvent(const std::string& url, const std::string& text);

class BigDataWorker {
  public:
    // Starts the thread with its own copy of the post URL and returns once
    // its queue takes posts. Null when the thread cannot be started.
    static std::unique_ptr<BigDataWorker> Start(std::string post_url);

    // Stops the thread after the message it is handling; what is still
    // queued is freed unsent.
    ~BigDataWorker();
    BigDataWorker(const BigDataWorker&) = delete;
    BigDataWorker& operator=(const BigDataWorker&) = delete;

    crest::win::ThreadId thread_id() const { return thread_id_; }

  private:
    BigDataWorker() = default;
    // The thread's body: the queue loop. A quit message does not end it.
    void BigDataThreadProc(std::string post_url);

    std::atomic<bool> stop_{false};
    std::atomic<crest::win::ThreadId> thread_id_{0};
    std::thread thread_;
};

}  // namespace lectern
