#pragma once
// The UDP multicast part: one socket joined to the group, every valid
// datagram a text event, and texts sent to the group as one datagram each.

#include <utility>  // before Boost.Asio 1.74, whose awaitable.hpp misses it

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "relaynet/event_queue.h"

namespace relaynet {

inline constexpr std::size_t kMaxDatagram = 25001;

// The text event of a received datagram, nullopt for one that is not worth
// one (IsValidDatagram): the bytes behind the header, with the header's
// length of the text and its NUL.
std::optional<NetEvent> DatagramEvent(std::span<const std::byte> datagram);

class MulticastPart {
  public:
    MulticastPart(boost::asio::io_context& io, EventQueue& events);
    ~MulticastPart();

    // Sets the socket up; a failing step leaves the part without a socket
    // (it then sends and receives nothing), which is not an error.
    void Start(const std::string& group, int port);
    // True when a datagram of more than 0 bytes was sent.
    bool Send(std::string_view text);
    void Stop();
    // The local port of the socket, 0 without one.
    int local_port() const;

  private:
    void ReceiveNext();

    boost::asio::strand<boost::asio::io_context::executor_type> strand_;
    boost::asio::ip::udp::socket socket_;
    EventQueue& events_;
    boost::asio::ip::udp::endpoint destination_;
    boost::asio::ip::udp::endpoint sender_;
    std::array<char, kMaxDatagram> buffer_{};
    std::atomic<bool> ready_{false};
    std::atomic<int> pending_receives_{0};
    std::atomic<bool> stopped_{false};
};

}  // namespace relaynet
