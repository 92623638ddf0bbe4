/*
 * Receives UDP multicast datagrams as text events and sends texts to the same group. Start opens
 * the socket and arms the first receive; each handler then arms the next and pushes valid
 * datagrams to the event queue. Start, Send and Stop do their socket work on one strand while the
 * caller waits, so the io_context needs running threads until Stop returns.
 */
#include "relaynet/multicast_part.h"

#include <future>
#include <thread>

#include "relaynet/wire.h"

namespace relaynet {

namespace asio = boost::asio;
using asio::ip::udp;

namespace {

// Runs `work` on the strand and waits for it, so the socket is only ever
// touched from its strand.
template <class Strand, class Work>
auto RunOn(Strand& strand, Work work) -> decltype(work()) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    // Capturing the task by reference works because get() holds this frame until the work has run.
    // A caller already on the strand has it run inline, so it does not wait for itself.
    asio::dispatch(strand, [&task] { task(); });
    return result.get();
}

}  // namespace

std::optional<NetEvent> DatagramEvent(std::span<const std::byte> datagram) {
    if (!IsValidDatagram(datagram)) return std::nullopt;
    NetEvent event;
    event.kind = kText;
    // The length is one more than the payload kept: a 38-byte datagram gives length 11 and the 10
    // bytes from offset 28.
    event.length = static_cast<std::uint32_t>(datagram.size() - 27);
    event.payload.assign(reinterpret_cast<const char*>(datagram.data()) + 28, datagram.size() - 28);
    return event;
}

MulticastPart::MulticastPart(asio::io_context& io, EventQueue& events)
    : strand_(asio::make_strand(io)), socket_(strand_), events_(events) {}

MulticastPart::~MulticastPart() { Stop(); }

void MulticastPart::Start(const std::string& group, int port) {
    RunOn(strand_, [&] {
        boost::system::error_code error;
        const auto address = asio::ip::make_address_v4(group, error);
        if (error) return;
        const auto udp_port = static_cast<unsigned short>(port & 0xFFFF);
        destination_ = udp::endpoint(address, udp_port);
        // Each step that fails ends the set-up there, as a silent failure.
        if (socket_.open(udp::v4(), error)) return;
        if (socket_.set_option(asio::ip::multicast::enable_loopback(false), error)) return;
        if (socket_.set_option(asio::socket_base::reuse_address(true), error)) return;
        if (socket_.bind(udp::endpoint(asio::ip::address_v4::any(), udp_port), error)) return;
        if (socket_.set_option(asio::ip::multicast::hops(7), error)) return;
        if (socket_.set_option(asio::ip::multicast::outbound_interface(asio::ip::address_v4::any()),
                               error))
            return;
        // A unicast "group" cannot be joined; the part still sends to it.
        socket_.set_option(asio::ip::multicast::join_group(address), error);
        // A step that returned early above leaves this false, and Send then refuses without
        // entering the strand.
        ready_ = true;
        ReceiveNext();
    });
}

void MulticastPart::ReceiveNext() {
    // Counted before the receive is posted, so that Stop waits for its handler. Only one receive
    // is outstanding at a time, as buffer_ and sender_ are shared.
    ++pending_receives_;
    socket_.async_receive_from(
        asio::buffer(buffer_), sender_,
        asio::bind_executor(
            strand_, [this](const boost::system::error_code& error, std::size_t count) {
                --pending_receives_;
                if (error == asio::error::operation_aborted || !socket_.is_open()) return;
                const auto bytes = std::as_bytes(std::span<const char>(buffer_.data(), count));
                if (!error) {
                    if (auto event = DatagramEvent(bytes)) events_.Push(std::move(*event));
                }
                // Other errors and invalid datagrams are passed over; only an aborted receive or a
                // closed socket ends the chain.
                ReceiveNext();
            }));
}

bool MulticastPart::Send(std::string_view text) {
    if (!ready_) return false;
    const std::string datagram = BuildDatagram(text);
    return RunOn(strand_, [&] {
        boost::system::error_code error;
        if (!socket_.is_open()) return false;
        const std::size_t sent = socket_.send_to(asio::buffer(datagram), destination_, 0, error);
        return !error && sent > 0;
    });
}

void MulticastPart::Stop() {
    // Only the first call closes the socket. It must not come from the strand, where the wait
    // below would keep the aborted handler from running.
    if (stopped_.exchange(true)) return;
    ready_ = false;
    RunOn(strand_, [&] {
        boost::system::error_code ignored;
        if (socket_.is_open()) socket_.close(ignored);
    });
    // The aborted receive still has to run its handler, which touches this object.
    while (pending_receives_.load() > 0) std::this_thread::yield();
}

int MulticastPart::local_port() const {
    boost::system::error_code error;
    const auto endpoint = socket_.local_endpoint(error);
    return error ? 0 : endpoint.port();
}

}  // namespace relaynet
