#include "screencast/cast_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include "screencast/cast_log.h"
#include "screencast/frame_joiner.h"
#include "screencast/packet_assembler.h"

namespace crest::cast {
namespace {

// Waits up to `timeout` for `fd` to become readable; true when it did.
bool WaitReadable(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    int rc = ::poll(&p, 1, static_cast<int>(timeout.count()));
    return rc > 0;
}

// Runs a thread body; an exception ends the thread with a log line.
template <typename Body>
void Guarded(const char* name, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        CastLog("%s异常 (%s)", name, e.what());
    } catch (...) {
        CastLog("%s异常", name);
    }
}

}  // namespace

CastReceiver::CastReceiver(ReceiverSettings settings, HostNotifier& notifier, FrameSink& sink)
    : settings_(std::move(settings)),
      notifier_(notifier),
      sink_(sink),
      chunks_(settings_.chunk_queue_chunks),
      frames_(settings_.frame_queue_frames, settings_.frame_queue_bytes),
      decoder_(settings_.decoder_threads) {}

CastReceiver::~CastReceiver() { Stop(); }

bool CastReceiver::StartListening() {
    if (listener_.valid()) return false;
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(settings_.port);
    int one = 1;
    bool ok = socket.valid() &&
              ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
              ::inet_pton(AF_INET, settings_.bind_address.c_str(), &addr.sin_addr) == 1 &&
              ::bind(socket.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::listen(socket.fd(), 1) == 0;
    if (ok) {
        socklen_t len = sizeof addr;
        ok = ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    }
    if (!ok) {
        CastLog("TCP初始化失败 (%s)", std::strerror(errno));
        return false;
    }
    bound_port_ = ntohs(addr.sin_port);
    listener_ = std::move(socket);
    accept_thread_ =
        NamedThread("mrc-accept", [this] { Guarded("AcceptProc", [this] { AcceptLoop(); }); });
    return true;
}

bool CastReceiver::StartWorkers() {
    if (!listener_.valid() || running_ || stop_) return false;
    CastLog("run 开始运行");
    running_ = true;
    first_reported_connection_ = slot_.CurrentOrNextId();
    receive_thread_ = NamedThread("mrc-receive", [this] {
        Guarded("WorkThreadFunByDeviceServiceProcess", [this] { ReceiveLoop(); });
    });
    assembly_thread_ = NamedThread("mrc-assemble", [this] {
        Guarded("WorkThreadFunByStrcatProcess", [this] { AssemblyLoop(); });
    });
    return true;
}

bool CastReceiver::StartDecoding() {
    if (!running_ || decode_thread_.running()) return false;
    decode_thread_ =
        NamedThread("mrc-decode", [this] { Guarded("DemuxerProc", [this] { DecodeLoop(); }); });
    return true;
}

void CastReceiver::Stop() {
    running_ = false;
    if (stop_.exchange(true)) return;
    listener_.Shutdown();
    slot_.ShutdownAll();
    chunks_.Close();
    frames_.Close();
    accept_thread_.Join();
    receive_thread_.Join();
    assembly_thread_.Join();
    decode_thread_.Join();
    listener_.Close();
}

ReceiverStats CastReceiver::stats() const {
    ReceiverStats s;
    s.connections = connections_;
    s.drops = drops_;
    s.frames_decoded = frames_decoded_;
    s.pictures = pictures_;
    s.queue = frames_.stats();
    return s;
}

void CastReceiver::AcceptLoop() {
    while (!stop_) {
        if (!WaitReadable(listener_.fd(), settings_.poll_interval) || stop_) continue;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        Socket socket(
            ::accept4(listener_.fd(), reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC));
        if (!socket.valid()) {
            if (stop_) break;
            // A failed accept (a connection reset in the backlog, no descriptors
            // left) is logged and the listener goes on after a short pause.
            CastLog("accept failed: %s", std::strerror(errno));
            std::this_thread::sleep_for(settings_.poll_interval);
            continue;
        }
        char address[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
        CastLog("有新的客户端连接，IP：%s", address);
        if (!settings_.client_filter.empty() && settings_.client_filter != address) {
            CastLog("client %s refused: only %s may cast", address,
                    settings_.client_filter.c_str());
            continue;  // the socket closes here
        }
        ++connections_;
        slot_.Replace(std::move(socket));
    }
}

void CastReceiver::ReceiveLoop() {
    std::vector<std::uint8_t> buffer(settings_.read_size);
    // The connection this thread reads. It is kept from one turn to the next,
    // so a connection that the accept thread replaced between two reads is
    // still seen to go, whichever comes first: its end or the new connection.
    std::shared_ptr<Connection> reading;
    // Connections are numbered in the order they were accepted: one that was
    // replaced before this thread took it up is a drop too.
    std::uint64_t next_to_take = first_reported_connection_;
    bool had_none = true;
    while (!stop_) {
        std::shared_ptr<Connection> current = slot_.Current();
        if (reading && current != reading) {
            // Replaced: the new sender wins and the old one has gone (or the
            // receiver is stopping, which is no drop).
            slot_.Release(reading);
            reading.reset();
            if (stop_) break;
            HandleDrop();
        }
        if (!current) {
            had_none = true;
            std::this_thread::sleep_for(settings_.no_connection_wait);
            continue;
        }
        if (!reading) {
            for (; next_to_take < current->id && !stop_; ++next_to_take) HandleDrop();
            next_to_take = current->id + 1;
            if (had_none && running_) CastLog("客户端重连成功");
            had_none = false;
            reading = std::move(current);
            active_connection_ = reading->id;
        }

        if (!WaitReadable(reading->socket.fd(), settings_.poll_interval)) continue;
        ssize_t n = ::recv(reading->socket.fd(), buffer.data(), buffer.size(), 0);
        if (n > 0) {
            if (!running_) continue;
            DataBlock chunk;
            chunk.bytes.assign(buffer.begin(), buffer.begin() + n);
            chunk.connection = reading->id;
            if (!chunks_.Push(std::move(chunk))) break;
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        slot_.Release(reading);
        reading.reset();
        if (stop_) break;
        HandleDrop();
    }
}

// The sender closed, the network broke or a newer sender replaced this one.
void CastReceiver::HandleDrop() {
    active_connection_ = 0;
    ++drops_;
    ClearData();
    CastLog("客户端掉线，重新进入等待重连状态");
    CastLog("UpdateScreen 刷新屏幕");
    sink_.OnClear();
    CastLog("SendStopMsg发送停止投屏消息");
    notifier_.SenderGone();
}

void CastReceiver::ClearData() {
    CastLog("开始清空数据");
    frames_.Clear();
    chunks_.Clear();
}

void CastReceiver::AssemblyLoop() {
    FrameJoiner joiner(frames_, settings_.max_frame_bytes);
    PacketAssembler assembler(joiner);
    std::uint64_t connection = 0;
    while (!stop_) {
        std::optional<DataBlock> chunk = chunks_.Pop(settings_.poll_interval);
        if (!chunk) continue;
        if (chunk->connection != connection) {
            // A new sender: whatever the old one left half-sent is dropped.
            connection = chunk->connection;
            assembler.Reset();
            joiner.Reset(connection);
        }
        assembler.Feed(chunk->bytes);
    }
}

void CastReceiver::DecodeLoop() {
    std::uint64_t decoding = 0;
    while (!stop_) {
        std::optional<EncodedFrame> frame = frames_.Pop(settings_.poll_interval);
        if (!frame) continue;
        if (frame->connection != active_connection_) continue;  // its sender has gone
        if (frame->connection != decoding) {
            decoder_.Flush();
            decoding = frame->connection;
        }
        if (show_mode_ == 1) Dump(*frame);
        if (!decoder_.ok()) continue;
        decoder_.Decode(frame->bytes, sink_);
        // With no further frame waiting, the pictures still inside the
        // decoder come out now rather than with the next frames.
        if (frames_.size() == 0) decoder_.Settle(sink_);
        ++frames_decoded_;
        pictures_ = decoder_.stats().pictures_out;
        if (settings_.decode_pause.count() > 0) std::this_thread::sleep_for(settings_.decode_pause);
    }
}

void CastReceiver::Dump(const EncodedFrame& frame) {
    if (std::FILE* file = std::fopen(settings_.dump_path.c_str(), "ab")) {
        std::fwrite(frame.bytes.data(), 1, frame.bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace crest::cast
