#pragma once
// One client connection on the server's io_context. Every operation of the
// socket runs on the connection's strand; one receive is outstanding at any
// time and the next is posted only after the bytes were handed on, so a
// client's bytes arrive in order whichever worker runs the completion. While
// the bytes it handed on and the server still holds are over the cap, no
// receive is outstanding: the client waits in TCP. The socket is closed
// once, when the last completion has released the object.
//
// Sending: frames wait in the connection's queue and go out in one gathered
// write; a frame sent to many clients is one buffer they all refer to. They count against the
// client's own cap and against the server's overall budget (of which a client with a backlog may
// hold its share) from the send until their write has ended or the connection drops them; a send
// over any of them is refused (false) and logged once per run of refusals.

#include <utility>  // before Boost.Asio 1.74, whose awaitable.hpp misses it

#include <atomic>
#include <boost/asio.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "relaynet/buffer_pool.h"
#include "relaynet/client_link.h"
#include "relaynet/handler_memory.h"
#include "relaynet/receive_credit.h"
#include "relaynet/send_budget.h"

namespace relaynet {

class ConnectionOwner {
  public:
    virtual ~ConnectionOwner() = default;
    // `held` counts the bytes against the connection until it goes.
    // The bytes are the connection's receive buffer, valid during the call.
    virtual void OnReceived(std::uint64_t id, std::span<const std::byte> bytes, HeldBytes held) = 0;
    // Called once, after the last received bytes.
    virtual void OnClosed(std::uint64_t id, bool normally) = 0;
};

// A client's socket, whose operations run on a strand of its own. The
// strand's concrete type (not a type-erased executor) lets an operation keep
// the io_context busy without an allocation per operation.
using ClientSocket =
    boost::asio::basic_stream_socket<boost::asio::ip::tcp,
                                     boost::asio::strand<boost::asio::io_context::executor_type>>;

class Connection final : public ClientLink, public std::enable_shared_from_this<Connection> {
  public:
    // `socket`'s executor must be a strand of its own. The receive buffer
    // comes from `buffers`, which outlives the connection.
    Connection(ClientSocket socket, std::uint64_t id, ConnectionOwner& owner, BufferPool& buffers,
               std::size_t receive_size, std::size_t max_queued_bytes, std::size_t max_held_bytes,
               SendBudget& budget, std::string peer);
    ~Connection() override;

    // On the accepting thread, before the connection is shared: its receive
    // credit and buffer, made where no worker's heap takes them.
    void Prepare();
    void StartReceive();
    bool SendFrame(BufferRef frame) override;
    void Close() override;
    int socket_number() const override { return socket_number_; }

  private:
    void ReceiveNext();
    void OnReceive(const boost::system::error_code& error, std::size_t count);
    void WriteNext();
    void OnWritten(const boost::system::error_code& error);
    void ShutDown();
    // Empties the queue; the bytes it held. Under send_mutex_.
    std::size_t DropQueueLocked();

    ClientSocket socket_;
    const std::uint64_t id_;
    ConnectionOwner& owner_;
    BufferPool& buffers_;
    const int socket_number_;
    const std::size_t receive_size_;
    const std::size_t max_queued_bytes_;
    const std::size_t max_held_bytes_;
    SendBudget& budget_;
    const std::string peer_;                 // the client's address, for the log
    std::shared_ptr<ReceiveCredit> credit_;  // made by Prepare
    BufferRef receive_buffer_;               // taken then too, given back at the end
    std::atomic<bool> closed_by_server_{false};

    std::mutex send_mutex_;  // guards the fields below; taken before the budget's
    std::vector<BufferRef> send_queue_;
    std::size_t queued_bytes_ = 0;  // queued and being written, as counted in budget_
    bool writing_ = false;
    bool ended_ = false;
    bool refusing_ = false;  // the last send was refused (logged once per run)

    // The frames of the write in progress and their buffers (strand only);
    // swapped with the queue, so neither allocates once grown.
    std::vector<BufferRef> writing_now_;
    std::vector<boost::asio::const_buffer> write_buffers_;
    HandlerMemory receive_memory_;  // the receive outstanding
    HandlerMemory write_memory_;    // the write outstanding
};

}  // namespace relaynet
