#include "relaynet/server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "relaynet/mapped_allocator.h"
#include "relaynet/wire.h"

namespace relaynet {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Keep-alive as the server wants it: probes after an idle time, then at a
// short interval (whole seconds on Linux).
bool SetKeepAlive(ClientSocket& socket, const Settings& settings) {
    const int fd = socket.native_handle();
    const int on = 1;
    const int idle = std::max<int>(1, static_cast<int>(settings.keepalive_idle.count() / 1000));
    const int interval =
        std::max<int>(1, static_cast<int>(settings.keepalive_interval.count() / 1000));
    return ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle)) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval)) == 0;
}

}  // namespace

Server::Server(Settings settings, std::unique_ptr<HostSink> sink,
               std::function<std::string()> save_folder)
    : settings_(std::move(settings)),
      sink_(std::move(sink)),
      send_budget_(settings_.max_total_send_queue_bytes, [this] { buffers_.Trim(); }),
      table_(settings_.prepared_slots, settings_.max_connections),
      save_queue_(settings_.max_queued_file_bytes),
      reassembly_(table_, events_, settings_.max_payload()) {
    modes_ = std::make_unique<FileModes>(table_, events_, save_queue_, settings_,
                                         std::move(save_folder));
    delivery_ = std::make_unique<EventDelivery>(events_, save_queue_, *sink_);
}

Server::~Server() { Stop(); }

std::optional<int> Server::Start() {
    if (started_) return std::nullopt;
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const int threads = static_cast<int>(processors) * std::max(1, settings_.workers_per_processor);
    io_ = std::make_unique<asio::io_context>(threads);
    work_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(
        io_->get_executor());
    acceptor_ = std::make_unique<tcp::acceptor>(*io_);
    if (!Listen()) {
        acceptor_.reset();
        work_.reset();
        io_.reset();
        return std::nullopt;
    }
    table_.Reset();
    running_ = true;
    started_ = true;
    for (int i = 0; i < threads; ++i) {
        ++running_workers_;
        workers_.emplace_back([this] {
            for (;;) {
                try {
                    io_->run();
                    break;
                } catch (...) {
                    // A handler failed; the others go on.
                }
            }
            --running_workers_;
        });
    }
    delivery_->Start();
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
    accept_thread_ = std::thread([this] { RunAccept(); });
    return port_;
}

bool Server::Listen() {
    boost::system::error_code error;
    auto address = asio::ip::make_address_v4(settings_.bind_address, error);
    if (error) address = asio::ip::address_v4::any();
    for (int port = settings_.port_first; port <= settings_.port_last; ++port) {
        acceptor_->open(tcp::v4(), error);
        if (error) return false;
        acceptor_->set_option(asio::socket_base::reuse_address(true), error);
        acceptor_->bind(tcp::endpoint(address, static_cast<unsigned short>(port)), error);
        if (!error) acceptor_->listen(settings_.listen_backlog, error);
        if (!error) acceptor_->non_blocking(true, error);  // a vanished connection must not block
        if (!error) {
            const auto bound = acceptor_->local_endpoint(error);
            port_ = error ? port : bound.port();
            return true;
        }
        acceptor_->close(error);
    }
    return false;
}

void Server::RunAccept() {
    // A thread of its own, blocking in poll: it keeps up with bursts of
    // connections that a short backlog could not hold.
    const int listen_fd = acceptor_->native_handle();
    pollfd watched[2] = {{listen_fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (running_) {
        watched[0].revents = watched[1].revents = 0;
        // Without a wake descriptor the thread looks at running_ now and then.
        const int ready = ::poll(watched, 2, wake_fd_ >= 0 ? -1 : 100);
        if (ready < 0 && errno == EINTR) continue;
        if (!running_ || (watched[1].revents & POLLIN) != 0) return;
        if (ready <= 0) continue;
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors and the like: try again shortly.
            if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        boost::system::error_code error;
        ClientSocket socket(asio::make_strand(io_->get_executor()));
        socket.assign(tcp::v4(), fd, error);
        if (error) {
            ::close(fd);
            continue;
        }
        OnAccepted(std::move(socket));
    }
}

void Server::OnAccepted(ClientSocket socket) {
    if (!SetKeepAlive(socket, settings_)) return;  // closed at once, never registered
    boost::system::error_code error;
    socket.set_option(tcp::no_delay(true), error);
    const auto peer = socket.remote_endpoint(error);
    std::uint32_t peer_address = 0;
    if (!error && peer.address().is_v4()) peer_address = htonl(peer.address().to_v4().to_uint());
    const std::uint64_t id = next_id_++;
    std::string peer_text = error ? std::string("?") : peer.address().to_string(error);
    auto connection = std::allocate_shared<Connection>(
        MappedAllocator<Connection>(), std::move(socket), id, *this, buffers_,
        settings_.receive_buffer_bytes, settings_.max_send_queue_bytes,
        settings_.held_receive_cap(), send_budget_, std::move(peer_text));
    connection->Prepare();
    {
        std::lock_guard lock(table_.mutex());
        // Over the connection cap the connection is closed at once.
        if (table_.Attach(id, peer_address, connection) == nullptr) return;
    }
    connection->StartReceive();
}

// The worker that received the bytes cuts them into frames itself, on the
// connection's strand: a client's chunks come one after the other in order,
// and the frames reach the event queue without waking another thread first
// (on a loaded machine that wake cost more than the cutting).
void Server::OnReceived(std::uint64_t id, std::span<const std::byte> bytes, HeldBytes held) {
    if (!running_) return;
    ReceiveEntry entry{id, ReceiveEntry::Kind::kData, bytes, std::move(held)};
    reassembly_.ReassembleFrames(entry);
}

void Server::OnClosed(std::uint64_t id, bool normally) {
    ReceiveEntry entry{
        id,
        normally ? ReceiveEntry::Kind::kClosedNormally : ReceiveEntry::Kind::kClosedAbnormally,
        {},
        {}};
    reassembly_.ReassembleFrames(entry);
}

void Server::StartMulticast(const std::string& group, int port) {
    if (!io_) return;
    multicast_ = std::make_unique<MulticastPart>(*io_, events_);
    multicast_->Start(group, port);
}

bool Server::SendMulticast(std::string_view text) {
    return multicast_ != nullptr && multicast_->Send(text);
}

void Server::StopMulticast() {
    if (multicast_) multicast_->Stop();
}

int Server::multicast_port() const { return multicast_ ? multicast_->local_port() : 0; }

bool Server::SendText(std::uint64_t id, std::string_view payload) {
    auto frame = BuildTextFrame(payload, settings_.max_payload());
    if (!frame) return false;
    std::shared_ptr<ClientLink> link;
    {
        std::lock_guard lock(table_.mutex());
        if (ClientSlot* slot = table_.FindById(id)) link = slot->link;
    }
    return link != nullptr && link->SendFrame(buffers_.Copy(*frame));
}

bool Server::SendTextToMany(std::string_view payload, bool all, std::int32_t group) {
    const auto built = BuildTextFrame(payload, settings_.max_payload());
    if (!built) return false;
    // One buffer for every client it goes to.
    const BufferRef frame = buffers_.Copy(*built);
    bool every = true;
    std::lock_guard lock(table_.mutex());
    for (std::size_t i = table_.size(); i-- > 0;) {
        ClientSlot& slot = table_.at(i);
        if (slot.connected() && slot.link && (all || slot.group == group))
            every = slot.link->SendFrame(frame) && every;
    }
    return every;
}

void Server::Stop() {
    if (!started_.exchange(false)) return;
    StopMulticast();
    running_ = false;
    const std::uint64_t one = 1;
    if (wake_fd_ >= 0 && ::write(wake_fd_, &one, sizeof(one)) < 0) {
        // The accept thread also sees running_ at its next wake.
    }
    if (accept_thread_.joinable()) accept_thread_.join();
    if (wake_fd_ >= 0) ::close(wake_fd_);
    wake_fd_ = -1;
    {
        boost::system::error_code ignored;
        acceptor_->close(ignored);
    }
    {
        // The clients' receives end; abnormal disconnects may still reach the
        // host while the delivery thread runs.
        std::lock_guard lock(table_.mutex());
        for (std::size_t i = 0; i < table_.size(); ++i) {
            if (table_.at(i).link) table_.at(i).link->Close();
        }
    }
    delivery_->Stop();
    modes_->StopAll();
    StopWorkers();
    {
        std::lock_guard lock(table_.mutex());
        table_.Reset();  // closes the files still open
    }
    events_.TakeAll();
    save_queue_.TakeAll();
    multicast_.reset();
    acceptor_.reset();
    io_.reset();
}

void Server::StopWorkers() {
    work_.reset();
    // With every socket closed the workers run out of work; a straggler is
    // cut short after a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (running_workers_.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (running_workers_.load() > 0) io_->stop();
    for (auto& worker : workers_) worker.join();
    workers_.clear();
}

}  // namespace relaynet
