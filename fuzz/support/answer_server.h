#pragma once
// A loopback HTTP server that answers every request with the same body, so
// a target can hand its input to a client call as the platform's answer.
// It serves one connection at a time on its own thread; the body is set
// before each call.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace crest::fuzz {

class AnswerServer {
  public:
    AnswerServer();
    ~AnswerServer();
    AnswerServer(const AnswerServer&) = delete;
    AnswerServer& operator=(const AnswerServer&) = delete;

    // 0 when the server could not listen.
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/".
    std::string Base() const;
    // What every later request gets: status 200 and these bytes.
    void SetBody(std::string body);
    int served() const { return served_.load(); }

  private:
    void Serve();
    void Answer(int client);

    int listen_fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;  // guards body_
    std::string body_;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace crest::fuzz
