#include "relaynet/connection.h"

#include <spdlog/spdlog.h>

namespace relaynet {

namespace asio = boost::asio;

Connection::Connection(ClientSocket socket, std::uint64_t id, ConnectionOwner& owner,
                       BufferPool& buffers, std::size_t receive_size, std::size_t max_queued_bytes,
                       std::size_t max_held_bytes, SendBudget& budget, std::string peer)
    : socket_(std::move(socket)),
      id_(id),
      owner_(owner),
      buffers_(buffers),
      socket_number_(static_cast<int>(socket_.native_handle())),
      receive_size_(receive_size),
      max_queued_bytes_(max_queued_bytes),
      max_held_bytes_(max_held_bytes),
      budget_(budget),
      peer_(std::move(peer)) {
    budget_.AddClient();
}

// What is still counted (a write whose completion never ran, when the
// io_context went first) goes back to the budget.
Connection::~Connection() {
    budget_.Give(queued_bytes_);
    budget_.RemoveClient();
}

void Connection::Prepare() {
    // The credit resumes reading on the strand; it holds the connection
    // weakly, since its shares may outlive it.
    std::weak_ptr<Connection> weak = shared_from_this();
    credit_ = std::make_shared<ReceiveCredit>(max_held_bytes_, [weak] {
        if (auto connection = weak.lock()) {
            asio::post(connection->socket_.get_executor(),
                       [connection] { connection->ReceiveNext(); });
        }
    });
    receive_buffer_ = buffers_.Get(receive_size_);
}

void Connection::StartReceive() {
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->ReceiveNext(); });
}

void Connection::ReceiveNext() {
    socket_.async_read_some(
        asio::buffer(receive_buffer_->data(), receive_buffer_->size()),
        WithMemory(receive_memory_, [self = shared_from_this()](
                                        const boost::system::error_code& error, std::size_t count) {
            self->OnReceive(error, count);
        }));
}

void Connection::OnReceive(const boost::system::error_code& error, std::size_t count) {
    if (!error && count > 0) {
        // The bytes are handed on before the next receive is posted, so they
        // reach the reassembly in order. Over the cap no receive is posted:
        // the credit posts it once the server has let enough go.
        const bool more = credit_->Take(count);
        owner_.OnReceived(id_, std::as_bytes(std::span(receive_buffer_->data(), count)),
                          HeldBytes(credit_, count));
        if (more) ReceiveNext();
        return;
    }
    const bool normally = error == asio::error::eof && !closed_by_server_.load();
    std::size_t dropped = 0;
    {
        std::lock_guard lock(send_mutex_);
        ended_ = true;
        dropped = DropQueueLocked();
    }
    budget_.Give(dropped);
    ShutDown();  // ends a write still in progress
    receive_buffer_.reset();
    owner_.OnClosed(id_, normally);
}

bool Connection::SendFrame(BufferRef frame) {
    const std::size_t size = frame->size();
    const char* refused_by = nullptr;
    std::size_t queued = 0;
    {
        std::lock_guard lock(send_mutex_);
        if (ended_) return false;
        queued = queued_bytes_;
        if (size > max_queued_bytes_ || queued_bytes_ > max_queued_bytes_ - size) {
            refused_by = "its own send cap";
        } else if (queued_bytes_ > 0 && queued_bytes_ + size > budget_.share()) {
            // A client with nothing waiting may always take a frame that fits.
            refused_by = "its share of the server's overall send cap";
        } else if (!budget_.TryTake(size)) {
            refused_by = "the server's overall send cap";
        }
        const bool first_refusal = refused_by != nullptr && !refusing_;
        refusing_ = refused_by != nullptr;
        if (refused_by == nullptr) {
            queued_bytes_ += size;
            send_queue_.push_back(std::move(frame));
            if (!writing_) {
                writing_ = true;
                asio::post(socket_.get_executor(),
                           [self = shared_from_this()] { self->WriteNext(); });
            }
            return true;
        }
        if (!first_refusal) return false;
    }
    spdlog::warn(
        "relaynet: sends to {} refused from now on ({}): {} bytes queued, {} of {} bytes in use "
        "for all clients; logged again after a send goes through",
        peer_, refused_by, queued, budget_.used(), budget_.cap());
    return false;
}

void Connection::WriteNext() {
    {
        std::lock_guard lock(send_mutex_);
        if (send_queue_.empty()) {
            writing_ = false;
            return;
        }
        // Frames queued meanwhile go out in one gathered write.
        writing_now_.swap(send_queue_);
    }
    write_buffers_.clear();
    for (const BufferRef& frame : writing_now_) {
        write_buffers_.push_back(asio::buffer(frame->data(), frame->size()));
    }
    asio::async_write(socket_, write_buffers_,
                      WithMemory(write_memory_, [self = shared_from_this()](
                                                    const boost::system::error_code& error,
                                                    std::size_t) { self->OnWritten(error); }));
}

void Connection::OnWritten(const boost::system::error_code& error) {
    std::size_t done = 0;
    for (const BufferRef& frame : writing_now_) done += frame->size();
    writing_now_.clear();
    write_buffers_.clear();
    {
        std::lock_guard lock(send_mutex_);
        queued_bytes_ -= done;
        if (error) {
            ended_ = true;
            writing_ = false;
            done += DropQueueLocked();
        }
    }
    budget_.Give(done);
    if (!error) WriteNext();
}

std::size_t Connection::DropQueueLocked() {
    std::size_t bytes = 0;
    for (const BufferRef& frame : send_queue_) bytes += frame->size();
    std::vector<BufferRef>().swap(send_queue_);
    queued_bytes_ -= bytes;
    return bytes;
}

void Connection::Close() {
    closed_by_server_ = true;
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
        self->ShutDown();
        // A paused connection reads again, to find its end and report it.
        if (self->credit_ && self->credit_->EndPause()) self->ReceiveNext();
    });
}

void Connection::ShutDown() {
    // The descriptor itself is closed by the socket's destructor, after the
    // last completion has let go of this object.
    boost::system::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.cancel(ignored);
}

}  // namespace relaynet
