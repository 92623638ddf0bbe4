#include "comm/tcp_server.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <event2/thread.h>
#include <glog/logging.h>
#include <malloc.h>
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
#include "server_text.h"

namespace crest::comm {
namespace {

std::once_flag g_threads_once;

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

}  // namespace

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
    // The loop writes what waits for the students' sockets through libevent,
    // without MSG_NOSIGNAL (the senders' own writes pass it): a student that
    // resets its connection must not end the host, whatever it does with
    // SIGPIPE.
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
    loop_thread_ = std::thread::id();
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
    // Callbacks the stop left waiting each hold a reference to their buffered
    // event, which only running them gives back (freeing the base would drop
    // them with the events still held): one more turn runs them, and with
    // every connection detached they find nothing to call.
    event_base_loop(base, EVLOOP_NONBLOCK);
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
    const frame::FeedStatus status = entry->reassembler.Feed({data, length}, sink);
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
    if (c->dropped() && (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR))) {
        // The end the drop made: said once, as what it was.
        server.Close(*c, "接收过慢，关闭连接(EnetDisconnect)：", "TCP异常断开", "EnetDisconnect");
    } else if (what & BEV_EVENT_EOF) {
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
    log_.Write(title, std::string(log_text) + entry->registered_address);
    if (events_) {
        try {
            events_->OnClientLeft(entry->registered_address, reason);
        } catch (...) {
            log_.Write(title, "断开处理异常！");
        }
    }
    // Last, so the client sees its end once the server is done with it.
    entry->connection->Detach();
    entry.reset();
    GiveBackAfterChurn();
}

void CTcpServer::GiveBackAfterChurn() {
    // What gone clients held (their buffers, the frames they were sent) is
    // free again, but glibc keeps the pages unless asked: after a run of
    // closes, and when the last client has gone, they go back.
    constexpr int kClosesPerTrim = 64;
    if (++closes_since_trim_ < kClosesPerTrim && !clients_.empty()) return;
    closes_since_trim_ = 0;
    ::malloc_trim(0);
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

void CTcpServer::DrainAtStop() {
    // Each connection's waiting bytes straight to its socket, as far as the
    // socket takes them without waiting.
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(clients_mutex_);
        for (ConnectionId id : clients_.Ids()) open.push_back(clients_.Find(id)->connection);
    }
    for (const auto& connection : open) connection->WriteOutWaiting();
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
