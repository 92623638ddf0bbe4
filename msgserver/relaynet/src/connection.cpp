#include "relaynet/connection.h"

namespace relaynet {

namespace asio = boost::asio;

Connection::Connection(asio::ip::tcp::socket socket, std::uint64_t id, ConnectionOwner& owner,
                       std::size_t receive_size, std::size_t max_queued_bytes,
                       std::size_t max_held_bytes)
    : socket_(std::move(socket)),
      id_(id),
      owner_(owner),
      socket_number_(static_cast<int>(socket_.native_handle())),
      receive_size_(receive_size),
      max_queued_bytes_(max_queued_bytes),
      max_held_bytes_(max_held_bytes) {}

void Connection::StartReceive() {
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
        // The credit resumes reading on the strand; it holds the connection
        // weakly, since its shares may outlive it.
        std::weak_ptr<Connection> weak = self;
        self->credit_ = std::make_shared<ReceiveCredit>(self->max_held_bytes_, [weak] {
            if (auto connection = weak.lock()) {
                asio::post(connection->socket_.get_executor(),
                           [connection] { connection->ReceiveNext(); });
            }
        });
        self->receive_buffer_.resize(self->receive_size_);
        self->ReceiveNext();
    });
}

void Connection::ReceiveNext() {
    socket_.async_read_some(
        asio::buffer(receive_buffer_),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t count) {
            self->OnReceive(error, count);
        });
}

void Connection::OnReceive(const boost::system::error_code& error, std::size_t count) {
    if (!error && count > 0) {
        // The bytes are handed on before the next receive is posted, so they
        // reach the reassembly in order. Over the cap no receive is posted:
        // the credit posts it once the server has let enough go.
        const bool more = credit_->Take(count);
        owner_.OnReceived(id_, std::string(receive_buffer_.data(), count),
                          HeldBytes(credit_, count));
        if (more) ReceiveNext();
        return;
    }
    const bool normally = error == asio::error::eof && !closed_by_server_.load();
    {
        std::lock_guard lock(send_mutex_);
        ended_ = true;
        send_queue_.clear();
        queued_bytes_ = 0;
    }
    ShutDown();  // ends a write still in progress
    std::vector<char>().swap(receive_buffer_);
    owner_.OnClosed(id_, normally);
}

bool Connection::Send(std::string frame) {
    std::lock_guard lock(send_mutex_);
    if (ended_ || queued_bytes_ + frame.size() > max_queued_bytes_) return false;
    queued_bytes_ += frame.size();
    send_queue_.push_back(std::move(frame));
    if (!writing_) {
        writing_ = true;
        asio::post(socket_.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
    }
    return true;
}

void Connection::WriteNext() {
    {
        std::lock_guard lock(send_mutex_);
        if (send_queue_.empty()) {
            writing_ = false;
            return;
        }
        // Frames queued meanwhile go out in one write.
        writing_now_.clear();
        for (auto& frame : send_queue_) writing_now_.append(frame);
        send_queue_.clear();
        queued_bytes_ = 0;
    }
    asio::async_write(socket_, asio::buffer(writing_now_),
                      [self = shared_from_this()](const boost::system::error_code& error,
                                                  std::size_t) { self->OnWritten(error); });
}

void Connection::OnWritten(const boost::system::error_code& error) {
    if (error) {
        std::lock_guard lock(send_mutex_);
        ended_ = true;
        writing_ = false;
        send_queue_.clear();
        queued_bytes_ = 0;
        return;
    }
    WriteNext();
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
