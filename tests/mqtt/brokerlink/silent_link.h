#pragma once
// A loopback TCP relay to a server that goes silent once the server has
// answered: it passes the client's first bytes on and the server's first
// answer back (an MQTT CONNECT and its CONNACK), then moves nothing more in
// either direction while keeping both connections open, as a network that
// stops carrying packets does.

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace brokerlink_test {

class SilentLink {
  public:
    SilentLink() = default;
    ~SilentLink();
    SilentLink(const SilentLink&) = delete;
    SilentLink& operator=(const SilentLink&) = delete;

    // Listens on 127.0.0.1:listen_port and relays to 127.0.0.1:server_port.
    bool Start(int listen_port, int server_port);
    void Stop();
    int port() const { return listen_port_; }
    int connections() const { return connections_; }

  private:
    void Accept();
    void Relay(int client);

    int listen_port_ = 0;
    int server_port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::mutex mutex_;  // guards relays_ and fds_
    std::vector<std::thread> relays_;
    std::vector<int> fds_;
};

}  // namespace brokerlink_test
