#pragma once
// The platform's messaging service as tests need it: a request endpoint
// ("ZmqSend") and a publishing endpoint ("ZmqReceive"), both bound to
// loopback ports the system picks when the peer is made.
//
//   crest::peer::MsgServicePeer service;
//   service.ReplyWith("OK");               // or ReplyWithLength(300), StaySilent()
//   ... the code under test requests on service.RequestEndpoint() ...
//   service.WaitForRequests(1);  service.Requests()[0] == "MT0000MT|MT_TeacherStop|..."
//   service.PublishUntil({"MSST00", "x"}, [&] { return got_it(); });
//
// The request endpoint answers like a REP socket, one reply per request, but
// a request left unanswered does not stop it from taking the next one.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace crest::peer {

class MsgServicePeer {
  public:
    MsgServicePeer();
    ~MsgServicePeer();
    MsgServicePeer(const MsgServicePeer&) = delete;
    MsgServicePeer& operator=(const MsgServicePeer&) = delete;

    // False (with error()) when a socket could not be bound.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // "tcp://127.0.0.1:PORT"
    const std::string& RequestEndpoint() const { return request_endpoint_; }
    const std::string& PublishEndpoint() const { return publish_endpoint_; }

    // How the request endpoint answers from now on (default "OK").
    void ReplyWith(std::string text);
    void ReplyWithLength(std::size_t bytes);  // 'a' to 'z' over and over
    void StaySilent();

    // Every request received, oldest first, as the bytes of its one frame.
    std::vector<std::string> Requests() const;
    // True once `count` requests were received within `limit`.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    void ClearRequests();

    // Publishes one message of these frames (one to three of them).
    void Publish(const std::vector<std::string>& frames);
    // Publishes the message every `pause` until `arrived` answers true
    // (a subscriber that has just connected misses what was sent before its
    // subscription reached the publisher); false after `limit`.
    bool PublishUntil(const std::vector<std::string>& frames, const std::function<bool()>& arrived,
                      std::chrono::milliseconds limit = std::chrono::seconds(10),
                      std::chrono::milliseconds pause = std::chrono::milliseconds(20));

  private:
    void Serve();
    std::string NextReply() const;

    void* context_ = nullptr;
    void* router_ = nullptr;     // the request endpoint; used by the serving thread only
    void* publisher_ = nullptr;  // guarded by publish_mutex_
    std::string request_endpoint_;
    std::string publish_endpoint_;
    std::string error_;

    mutable std::mutex mutex_;  // guards the fields below
    mutable std::condition_variable request_arrived_;
    std::vector<std::string> requests_;
    enum class Mode { kText, kLength, kSilent } mode_ = Mode::kText;
    std::string reply_text_ = "OK";
    std::size_t reply_length_ = 0;

    std::mutex publish_mutex_;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

}  // namespace crest::peer
