#include "comm/tcp_server.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <event2/thread.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "common/frame/frame_parser.h"
#include "common/frame/frame_writer.h"
#include "connection.h"
#include "platform/proc/signals.h"
#include "platform/text/codepage.h"
#include "shared_frame.h"

namespace crest::comm {
namespace {

std::once_flag g_threads_once;

timeval Timeval(std::chrono::milliseconds wait) {
    return {static_cast<time_t>(wait.count() / 1000),
            static_cast<suseconds_t>((wait.count() % 1000) * 1000)};
}

std::string Format(const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, values...);
    return buffer;
}

void LogBaseFeatures(event_base* base) {
    LOG(INFO) << "current method is " << event_base_get_method(base);
    const int features = event_base_get_features(base);
    const struct {
        int bit;
        const char* name;
    } kFeatures[] = {{EV_FEATURE_ET, "EV_FEATURE_ET"},
                     {EV_FEATURE_O1, "EV_FEATURE_O1"},
                     {EV_FEATURE_FDS, "EV_FEATURE_FDS"},
                     {EV_FEATURE_EARLY_CLOSE, "EV_FEATURE_EARLY_CLOSE"}};
    for (const auto& f : kFeatures) {
        LOG(INFO) << f.name
                  << ((features & f.bit) ? " events are supported." : " events are not supported.");
    }
}

// The frame of a text in the wire code page, encoded once for all its
// connections; empty (logged) when the text is too long for a frame.
SharedFrame::Ref BuildFrame(CommLog& log, const std::string& text) {
    auto frame = frame::EncodeTextFrame(text::Utf8ToAnsi(text));
    if (!frame) {
        log.Write("TCP SEND: Failed!", text.substr(0, 200) + " 消息过长！");
        return nullptr;
    }
    return SharedFrame::Make(std::move(*frame));
}

}  // namespace

struct CTcpServer::Outgoing {
    SharedFrame::Ref frame;
    std::shared_ptr<const Targets> targets;  // a broadcast: the table as it stood
    std::string tablet;                      // ... whose connection it skips
    Target target;                           // a send to one connection
    std::string text;                        // for the log, when it has a sink
};

// Hands the frames of one connection's read to the owner.
class CTcpServer::ConnectionSink final : public frame::ReassemblySink {
  public:
    ConnectionSink(CTcpServer& server, ClientEntry& entry) : server_(server), entry_(entry) {}

    void OnFrame(std::span<const std::byte> frame) override {
        const std::string text = text::AnsiToUtf8(frame::PayloadText(frame));
        try {
            if (server_.events_) server_.events_->OnMessage(entry_.id, text, frame.size());
        } catch (const std::exception& e) {
            // One faulty text stops nothing else: later frames of the read still go.
            server_.log_.Write("TCP RECV: ", std::string("接收消息处理异常！") + e.what());
        } catch (...) {
            server_.log_.Write("TCP RECV: ", "接收消息处理异常！");
        }
    }
    void OnGlueStep(const frame::GlueStep& step) override {
        const char* title = step.read_began_with_tag ? "TCP RECV 粘包处理(包含消息头)  "
                                                     : "TCP RECV 粘包处理(不包含消息头)  ";
        const std::string text = text::AnsiToUtf8(frame::PayloadText(step.frame));
        server_.log_.Write(
            title, Format("总字节数：%d   消息字节数：%d   已处理字节数：%d   "
                          "接收到的消息：%s",
                          static_cast<int>(step.read_size), static_cast<int>(step.frame_size),
                          static_cast<int>(step.position), text.c_str()));
    }
    void OnStrayRead(std::size_t size) override {
        server_.log_.Write("TCP RECV: ",
                           Format("丢弃无法识别的数据：%d字节  IP地址：%s", static_cast<int>(size),
                                  entry_.peer_address.c_str()));
    }
    void OnPartialDropped(std::size_t held) override {
        server_.log_.Write("TCP RECV: ",
                           Format("丢弃不完整的消息：%d字节  IP地址：%s", static_cast<int>(held),
                                  entry_.peer_address.c_str()));
    }

  private:
    CTcpServer& server_;
    ClientEntry& entry_;
};

CTcpServer::CTcpServer(CommLog& log, ServerOptions options)
    : log_(log), options_(std::move(options)) {}

CTcpServer::~CTcpServer() { Stop(); }

bool CTcpServer::RunEventLoop(int port) {
    std::call_once(g_threads_once, [] { evthread_use_pthreads(); });
    // The loop is the one thread that writes to the students' sockets, and
    // libevent writes without MSG_NOSIGNAL: a student that resets its
    // connection must not end the host, whatever it does with SIGPIPE.
    const crest::proc::ThreadBrokenPipeBlock no_broken_pipe_signal;
    {
        std::lock_guard lock(base_mutex_);
        listen_done_ = false;
        bound_port_.reset();
    }
    {
        std::lock_guard lock(clients_mutex_);
        clients_.clear();
    }

    event_config* config = event_config_new();
    for (const char** method = event_get_supported_methods(); method && *method; ++method) {
        LOG(INFO) << "supported_methods:" << *method;
    }
    event_config_set_num_cpus_hint(config, static_cast<int>(std::thread::hardware_concurrency()));
    event_base* base = event_base_new_with_config(config);
    event_config_free(config);
    if (base) {
        LogBaseFeatures(base);
        LOG(INFO) << "event_base_new_with_config success!";
    } else {
        LOG(ERROR) << "event_base_new_with_config failed!";
        base = event_base_new();
        if (!base) {
            LOG(ERROR) << "event_base_new failed！";
            SignalListening(std::nullopt);
            return false;
        }
    }
    loop_base_ = std::make_shared<LoopBase>(base);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, options_.listen_address.c_str(), &address.sin_addr) != 1) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    evconnlistener* listener = evconnlistener_new_bind(
        base, &CTcpServer::OnAccept, this,
        LEV_OPT_CLOSE_ON_FREE | LEV_OPT_REUSEABLE | LEV_OPT_THREADSAFE, options_.backlog,
        reinterpret_cast<sockaddr*>(&address), sizeof(address));
    if (listener) {
        // A failed accept (out of descriptors) would else be retried at
        // once, for ever, each time with a log line.
        evconnlistener_set_error_cb(listener, &CTcpServer::OnAcceptError);
        listener_ = listener;
        accept_error_logged_ = false;
        rest_timer_ = evtimer_new(base, &CTcpServer::OnListenerRested, this);
        sweep_timer_ = event_new(base, -1, EV_PERSIST, &CTcpServer::OnSweep, this);
        const auto every = std::clamp(options_.register_timeout / 4, std::chrono::milliseconds(20),
                                      std::chrono::milliseconds(1000));
        const timeval period = Timeval(every);
        event_add(sweep_timer_, &period);
    }
    if (!listener) {
        const std::string text =
            Format("Server: Failed to listen on %s:%d!", options_.listen_address.c_str(), port);
        LOG(ERROR) << text;
        log_.Write("开启TCP服务", text);
        loop_base_.reset();
        SignalListening(std::nullopt);
        return false;
    }
    sockaddr_in bound{};
    socklen_t bound_length = sizeof(bound);
    getsockname(evconnlistener_get_fd(listener), reinterpret_cast<sockaddr*>(&bound),
                &bound_length);

    {
        std::lock_guard lock(outgoing_mutex_);
        flush_event_ = event_new(base, -1, 0, &CTcpServer::OnFlush, this);
        flush_pending_ = false;
        queued_bytes_ = 0;
    }
    loop_thread_ = std::this_thread::get_id();
    bool stop_early = false;
    {
        std::lock_guard lock(base_mutex_);
        base_ = base;
        stop_early = stop_requested_;
    }
    SignalListening(ntohs(bound.sin_port));
    if (!stop_early) event_base_dispatch(base);

    event_free(sweep_timer_);
    event_free(rest_timer_);
    sweep_timer_ = rest_timer_ = nullptr;
    listener_ = nullptr;
    evconnlistener_free(listener);
    // What was sent before the stop (the teacher's goodbye among it) still
    // goes out before the connections close.
    DrainAtStop();
    std::vector<Outgoing> unsent;  // sent while draining: their clients are closing
    {
        std::lock_guard lock(outgoing_mutex_);
        if (flush_event_) event_free(flush_event_);
        flush_event_ = nullptr;
        unsent.swap(outgoing_);
        queued_bytes_ = 0;
        room_.notify_all();
    }
    loop_thread_ = std::thread::id();
    unsent.clear();
    flushing_.clear();
    flushed_ = 0;
    std::vector<std::shared_ptr<Connection>> open;
    std::shared_ptr<const Targets> replaced;
    {
        std::lock_guard lock(clients_mutex_);
        for (ConnectionId id : clients_.Ids()) open.push_back(clients_.Find(id)->connection);
        clients_.clear();
        replaced = std::move(targets_);
    }
    replaced.reset();
    for (const auto& connection : open) connection->Detach();
    open.clear();
    {
        std::lock_guard lock(base_mutex_);
        base_ = nullptr;
        stop_requested_ = false;
    }
    // The base goes now, or with the last connection a send still holds.
    loop_base_.reset();
    return true;
}

void CTcpServer::Stop() {
    std::lock_guard lock(base_mutex_);
    stop_requested_ = true;
    if (base_) event_base_loopexit(base_, nullptr);
}

void CTcpServer::SignalListening(std::optional<int> port) {
    {
        std::lock_guard lock(base_mutex_);
        listen_done_ = true;
        bound_port_ = port;
    }
    listening_cv_.notify_all();
}

std::optional<int> CTcpServer::WaitUntilListening(std::chrono::milliseconds timeout) {
    std::unique_lock lock(base_mutex_);
    listening_cv_.wait_for(lock, timeout, [this] { return listen_done_; });
    return listen_done_ ? bound_port_ : std::nullopt;
}

void CTcpServer::OnAccept(evconnlistener*, int fd, sockaddr* address, int, void* self) {
    char peer[INET6_ADDRSTRLEN] = "";
    int peer_port = 0;
    if (address && address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &in->sin_addr, peer, sizeof(peer));
        peer_port = ntohs(in->sin_port);
    }
    static_cast<CTcpServer*>(self)->Accept(fd, peer, peer_port);
}

void CTcpServer::Accept(int fd, const std::string& peer, int peer_port) {
    accept_error_logged_ = false;  // accepting again: a later failure is news
    if (!loop_base_ || !WithinCaps(peer)) {
        evutil_closesocket(fd);
        return;
    }
    log_.Write("客户端连接：",
               Format("套接字---%d  IP---%s  PORT---%d  总连接数---%d", fd, peer.c_str(), peer_port,
                      static_cast<int>(clients_.size() + 1)));
    LOG(INFO) << "客户端连接：" << fd;
    bufferevent* bev =
        bufferevent_socket_new(loop_base_->get(), fd, BEV_OPT_CLOSE_ON_FREE | BEV_OPT_THREADSAFE);
    if (!bev) {
        evutil_closesocket(fd);
        return;
    }
    const ConnectionId id = ++next_id_;
    auto connection = std::make_shared<Connection>(*this, loop_base_, bev, id, fd);
    bufferevent_setcb(bev, &CTcpServer::OnRead, nullptr, &CTcpServer::OnEvent, connection.get());
    bufferevent_enable(bev, EV_READ | EV_WRITE);
    std::shared_ptr<const Targets> replaced;
    std::lock_guard lock(clients_mutex_);
    clients_.Add(id, fd, peer, std::move(connection));
    replaced = RenewTargetsLocked();
}

bool CTcpServer::WithinCaps(const std::string& peer) {
    // Only this thread changes the table, so it reads it without the lock.
    const std::size_t total = clients_.size();
    const std::size_t from_peer = clients_.CountFrom(peer);
    if (total < options_.max_clients && from_peer < options_.max_clients_per_address) return true;
    // One line now and then, however many connections are refused.
    const auto now = std::chrono::steady_clock::now();
    if (refused_since_log_ == 0 || now - last_refusal_log_ >= std::chrono::seconds(10)) {
        log_.Write(
            "客户端连接：",
            Format("拒绝连接：IP---%s  总连接数---%d/%d  该地址连接数---%d/%d  此前另拒%d个",
                   peer.c_str(), static_cast<int>(total), static_cast<int>(options_.max_clients),
                   static_cast<int>(from_peer), static_cast<int>(options_.max_clients_per_address),
                   static_cast<int>(refused_since_log_)));
        last_refusal_log_ = now;
        refused_since_log_ = 0;
    }
    ++refused_since_log_;
    return false;
}

void CTcpServer::OnAcceptError(evconnlistener*, void* self) {
    static_cast<CTcpServer*>(self)->AcceptFailed(EVUTIL_SOCKET_ERROR());
}

void CTcpServer::AcceptFailed(int error) {
    // Rest instead of retrying at once: the listening socket stays readable,
    // and every retry would fail again until descriptors are freed.
    if (listener_ == nullptr) return;
    evconnlistener_disable(listener_);
    if (!accept_error_logged_) {
        log_.Write("开启TCP服务", Format("接受连接失败：%s，暂停%d毫秒后重试",
                                         evutil_socket_error_to_string(error),
                                         static_cast<int>(options_.accept_error_pause.count())));
        LOG(ERROR) << "accept failed: " << evutil_socket_error_to_string(error);
        accept_error_logged_ = true;
    }
    const timeval pause = Timeval(options_.accept_error_pause);
    evtimer_add(rest_timer_, &pause);
}

void CTcpServer::OnListenerRested(int, short, void* self) {
    auto* server = static_cast<CTcpServer*>(self);
    if (server->listener_ != nullptr) evconnlistener_enable(server->listener_);
}

void CTcpServer::OnSweep(int, short, void* self) {
    static_cast<CTcpServer*>(self)->CloseUnregistered();
}

void CTcpServer::CloseUnregistered() {
    const auto cutoff = std::chrono::steady_clock::now() - options_.register_timeout;
    for (ConnectionId id : clients_.UnregisteredSince(cutoff)) {
        ClientEntry* entry = clients_.Find(id);
        if (entry == nullptr || !entry->connection) continue;
        // Held here: the entry, and the table's reference with it, goes in Close.
        const std::shared_ptr<Connection> connection = entry->connection;
        const std::string text = "注册超时，关闭连接(EnetDisconnect)：" + entry->peer_address;
        Close(*connection, text.c_str(), "TCP异常断开", "EnetDisconnect");
    }
}

void CTcpServer::OnRead(bufferevent*, void* connection) {
    auto* c = static_cast<Connection*>(connection);
    c->server().Read(*c);
}

void CTcpServer::Read(Connection& connection) {
    // Only this thread changes the table, so it reads it without the lock.
    ClientEntry* entry = clients_.Find(connection.id());
    evbuffer* input = bufferevent_get_input(connection.bev());
    if (!entry) {
        evbuffer_drain(input, evbuffer_get_length(input));
        return;
    }
    // Entries are removed on this thread only, so the entry outlives the
    // routing of its frames. Everything that has arrived is one read: the
    // fewer artificial cuts, the fewer chances for a payload to look like a
    // header.
    const std::size_t length = evbuffer_get_length(input);
    if (length == 0) return;
    const auto* data = reinterpret_cast<const std::byte*>(evbuffer_pullup(input, -1));
    ConnectionSink sink(*this, *entry);
    reading_ = &connection;
    const frame::FeedStatus status = entry->reassembler.Feed({data, length}, sink);
    reading_ = nullptr;
    evbuffer_drain(input, length);
    if (status == frame::FeedStatus::kTooLong) {
        log_.Write("TCP异常断开", Format("消息长度超出限制，关闭连接：%s  套接字：%d",
                                         entry->peer_address.c_str(), entry->socket));
        Close(connection, "BEV_EVENT_ERROR(EnetDisconnect)：", "TCP异常断开", "EnetDisconnect");
    }
}

void CTcpServer::OnEvent(bufferevent*, short what, void* connection) {
    auto* c = static_cast<Connection*>(connection);
    CTcpServer& server = c->server();
    if (what & BEV_EVENT_EOF) {
        server.Close(*c, "BEV_EVENT_EOF(EnetDisConnectSafe)：", "TCP正常断开",
                     "EnetDisConnectSafe");
    } else if (what & BEV_EVENT_ERROR) {
        server.Close(*c, "BEV_EVENT_ERROR(EnetDisconnect)：", "TCP异常断开", "EnetDisconnect");
    } else if (what & BEV_EVENT_TIMEOUT) {
        server.Close(*c, "BEV_EVENT_TIMEOUT(EnetDisconnect)：", "TCP异常断开", "EnetDisconnect");
    }
}

void CTcpServer::Close(Connection& connection, const char* log_text, const char* title,
                       const char* reason) {
    std::optional<ClientEntry> entry;
    std::shared_ptr<const Targets> replaced;
    {
        std::lock_guard lock(clients_mutex_);
        entry = clients_.Remove(connection.id());
        if (entry) replaced = RenewTargetsLocked();
    }
    if (!entry) return;
    // `connection` may go with the entry: only the entry is used from here.
    entry->connection->Detach();
    log_.Write(title, std::string(log_text) + entry->registered_address);
    if (events_) {
        try {
            events_->OnClientLeft(entry->registered_address, reason);
        } catch (...) {
            log_.Write(title, "断开处理异常！");
        }
    }
}

RegisterOutcome CTcpServer::RegisterClient(ConnectionId connection, const std::string& address) {
    RegisterResult result;
    std::string peer_address;
    std::shared_ptr<const Targets> replaced;
    {
        std::lock_guard lock(clients_mutex_);
        result = clients_.Register(connection, address);
        if (const ClientEntry* entry = clients_.Find(connection)) {
            peer_address = entry->peer_address;
        }
        if (result.outcome == RegisterOutcome::kRegistered) replaced = RenewTargetsLocked();
    }
    // The replaced connection closes once no send holds it any more.
    if (result.replaced && result.replaced->connection) result.replaced->connection->Detach();
    if (result.outcome == RegisterOutcome::kAddressMismatch) {
        log_.Write("客户端注册：", Format("拒绝注册：声明的地址%s与连接地址%s不符", address.c_str(),
                                          peer_address.c_str()));
    }
    return result.outcome;
}

std::shared_ptr<const CTcpServer::Targets> CTcpServer::RenewTargetsLocked() {
    auto targets = std::make_shared<Targets>();
    targets->reserve(clients_.size());
    for (ConnectionId id : clients_.Ids()) {
        const ClientEntry& entry = *clients_.Find(id);
        if (entry.connection) targets->push_back({entry.connection, entry.registered_address});
    }
    std::shared_ptr<const Targets> old = std::move(targets_);
    targets_ = std::move(targets);
    return old;
}

bool CTcpServer::Write(Connection& connection, SharedFrame& frame) {
    // The frame goes whole into the connection's output buffer under the
    // connection's lock; the loop writes it out without blocking.
    bufferevent* bev = connection.bev();
    bufferevent_lock(bev);
    evbuffer* output = bufferevent_get_output(bev);
    const bool ok = evbuffer_get_length(output) + frame.size() <= options_.max_output_bytes &&
                    frame.AppendTo(output);
    bufferevent_unlock(bev);
    return ok;
}

void CTcpServer::LogSend(bool ok, const std::string& text, const std::string& address, int socket,
                         bool two_blanks) {
    if (!log_.enabled()) return;
    log_.Write(
        ok ? "TCP SEND: " : "TCP SEND: Failed!",
        text + " IP地址：" + address + Format(two_blanks ? "  套接字：%d" : "套接字：%d", socket));
}

void CTcpServer::WriteOut(Outgoing& item) {
    if (!item.targets) {
        const Target& target = item.target;
        LogSend(Write(*target.connection, *item.frame), item.text, target.address,
                target.connection->socket(), true);
        return;
    }
    for (const Target& target : *item.targets) {
        if (ClientTable::IsBroadcastTarget(target.address, item.tablet)) {
            LogSend(Write(*target.connection, *item.frame), item.text, target.address,
                    target.connection->socket(), false);
        }
    }
}

void CTcpServer::WriteRun(Outgoing* first, Outgoing* end) {
    std::size_t size = 0;
    for (Outgoing* item = first; item != end; ++item) size += item->frame->size();
    std::string bytes;
    bytes.reserve(size);
    for (Outgoing* item = first; item != end; ++item) bytes += item->frame->bytes();
    const SharedFrame::Ref block = SharedFrame::Make(std::move(bytes));
    for (const Target& target : *first->targets) {
        if (!ClientTable::IsBroadcastTarget(target.address, first->tablet)) continue;
        const bool ok = Write(*target.connection, *block);
        for (Outgoing* item = first; item != end; ++item) {
            LogSend(ok, item->text, target.address, target.connection->socket(), false);
        }
    }
}

bool CTcpServer::Send(Outgoing&& item) {
    // One hand-over per send and one wake of the loop per batch. Sends from
    // the loop thread itself (the router's replies, handlers) are handed over
    // too: the loop writes them once the callback at hand has returned, so it
    // holds one connection's lock at a time and every send keeps its place.
    const std::size_t size = item.frame->size();
    std::unique_lock lock(outgoing_mutex_);
    if (flush_event_ == nullptr) return false;
    if (queued_bytes_ + size > options_.max_queued_bytes) {
        // A thread that outruns the loop waits for it, as long as the
        // setting allows; the loop itself must not wait for itself.
        if (std::this_thread::get_id() != loop_thread_.load()) {
            room_.wait_for(lock, options_.queue_wait, [&] {
                return flush_event_ == nullptr || queued_bytes_ + size <= options_.max_queued_bytes;
            });
        }
        if (flush_event_ == nullptr) return false;
        if (queued_bytes_ + size > options_.max_queued_bytes) {
            lock.unlock();
            log_.Write("TCP SEND: Failed!", item.text.substr(0, 200) + " 发送队列已满！");
            return false;
        }
    }
    queued_bytes_ += size;
    outgoing_.push_back(std::move(item));
    if (!flush_pending_) {
        flush_pending_ = true;
        event_active(flush_event_, EV_TIMEOUT, 1);
    }
    return true;
}

void CTcpServer::OnFlush(int, short, void* self) { static_cast<CTcpServer*>(self)->Flush(); }

void CTcpServer::DrainAtStop() {
    // The queue as it stood at the stop, batch by batch, into the buffers;
    // a sender that goes on during the stop cannot hold it up for long.
    constexpr int kMaxBatches = 64;
    for (int batch = 0; batch < kMaxBatches; ++batch) {
        {
            std::lock_guard lock(outgoing_mutex_);
            if (!flush_pending_ && outgoing_.empty()) break;
        }
        Flush();
    }
    // Then each buffer straight to its socket, as far as the socket takes it
    // without waiting.
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(clients_mutex_);
        for (ConnectionId id : clients_.Ids()) open.push_back(clients_.Find(id)->connection);
    }
    for (const auto& connection : open) {
        bufferevent* bev = connection->bev();
        bufferevent_lock(bev);
        evbuffer* output = bufferevent_get_output(bev);
        const evutil_socket_t fd = bufferevent_getfd(bev);
        // The bufferevent keeps its output's front to itself; the loop no
        // longer runs it, so the front is opened for this last write.
        evbuffer_unfreeze(output, 1);
        while (fd >= 0 && evbuffer_get_length(output) > 0 && evbuffer_write(output, fd) > 0) {
        }
        evbuffer_freeze(output, 1);
        bufferevent_unlock(bev);
    }
}

void CTcpServer::Flush() {
    // A batch per turn: the loop reads and writes its sockets between batches,
    // so a flood of sends never holds up the students' texts.
    constexpr std::size_t kBatch = 512;
    if (flushed_ == flushing_.size()) {
        flushing_.clear();
        flushed_ = 0;
        std::lock_guard lock(outgoing_mutex_);
        flushing_.swap(outgoing_);
        if (flushing_.empty()) {
            flush_pending_ = false;
            return;
        }
    }
    Outgoing* item = flushing_.data() + flushed_;
    Outgoing* const end = flushing_.data() + std::min(flushing_.size(), flushed_ + kBatch);
    std::size_t written = 0;
    while (item != end) {
        Outgoing* run_end = item + 1;
        if (item->targets) {
            while (run_end != end && run_end->targets == item->targets &&
                   run_end->tablet == item->tablet) {
                ++run_end;
            }
        }
        if (run_end - item > 1) {
            WriteRun(item, run_end);
        } else {
            WriteOut(*item);
        }
        for (; item != run_end; ++item) {
            written += item->frame->size();
            // Frames and connections are let go of here, outside every lock.
            *item = Outgoing();
        }
    }
    flushed_ = static_cast<std::size_t>(end - flushing_.data());
    std::lock_guard lock(outgoing_mutex_);
    queued_bytes_ -= written;
    room_.notify_all();
    if (flushed_ == flushing_.size() && outgoing_.empty()) {
        flush_pending_ = false;
    } else if (flush_event_ != nullptr) {
        // After the loop's next look at the sockets.
        static const timeval kNow{0, 0};
        event_add(flush_event_, &kNow);
    }
}

std::size_t CTcpServer::Broadcast(const std::string& text) {
    Outgoing item;
    item.frame = BuildFrame(log_, text);
    if (!item.frame) return 0;
    item.tablet = events_ ? events_->TabletAddress() : std::string();
    {
        std::lock_guard lock(clients_mutex_);
        item.targets = targets_;
    }
    if (!item.targets) return 0;
    std::size_t count = 0;
    for (const Target& target : *item.targets) {
        if (ClientTable::IsBroadcastTarget(target.address, item.tablet)) ++count;
    }
    if (count == 0) return 0;
    if (log_.enabled()) item.text = text;
    return Send(std::move(item)) ? count : 0;
}

bool CTcpServer::Reply(ConnectionId connection, const std::string& text) {
    Outgoing item;
    item.frame = BuildFrame(log_, text);
    if (!item.frame) return false;
    if (std::this_thread::get_id() == loop_thread_.load() && reading_ != nullptr &&
        reading_->id() == connection) {
        // The answer to the text being routed goes straight into its
        // connection's buffer (whose lock the loop holds already), ahead of
        // any backlog of other threads' sends, so clients are answered at once.
        const ClientEntry* entry = clients_.Find(connection);  // the loop thread reads it freely
        if (entry == nullptr) return false;
        const bool ok = Write(*reading_, *item.frame);
        LogSend(ok, text, entry->registered_address, reading_->socket(), true);
        return ok;
    }
    {
        std::lock_guard lock(clients_mutex_);
        const ClientEntry* entry = clients_.Find(connection);
        if (!entry || !entry->connection) return false;
        item.target = {entry->connection, entry->registered_address};
    }
    if (log_.enabled()) item.text = text;
    return Send(std::move(item));
}

bool CTcpServer::SendTo(const std::string& address, const std::string& text) {
    if (address.empty()) {
        log_.Write("TCP SEND: Failed!", text + " IP为空！");
        return false;
    }
    Outgoing item;
    item.frame = BuildFrame(log_, text);
    if (!item.frame) return false;
    {
        std::lock_guard lock(clients_mutex_);
        const ClientEntry* entry = clients_.FindByAddress(address);
        if (!entry || !entry->connection) return false;
        item.target = {entry->connection, entry->registered_address};
    }
    if (log_.enabled()) item.text = text;
    return Send(std::move(item));
}

std::optional<std::string> CTcpServer::PeerAddress(ConnectionId connection) {
    std::lock_guard lock(clients_mutex_);
    const ClientEntry* entry = clients_.Find(connection);
    if (!entry) return std::nullopt;
    return entry->peer_address;
}

std::vector<std::string> CTcpServer::RegisteredAddresses() {
    std::lock_guard lock(clients_mutex_);
    std::vector<std::string> addresses;
    for (ConnectionId id : clients_.Ids()) {
        const auto& address = clients_.Find(id)->registered_address;
        if (!address.empty()) addresses.push_back(address);
    }
    return addresses;
}

std::size_t CTcpServer::ClientCount() {
    std::lock_guard lock(clients_mutex_);
    return clients_.size();
}

}  // namespace crest::comm
