#include "screencast/cast_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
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
      frames_(settings_.frame_queue_frames, settings_.frame_queue_bytes) {}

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
    slot_.KeepReplaced();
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
    s.decoders = decoders_;
    s.decoding = decoder_held_;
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
    // The connections are read in the order they came: one a newer sender
    // replaced is read up to what it had sent, then it ends; the current one
    // until its sender closes it or it is replaced too.
    std::uint64_t taken = 0;
    while (!stop_) {
        const std::shared_ptr<Connection> reading = slot_.Oldest();
        if (!reading) {
            std::this_thread::sleep_for(settings_.no_connection_wait);
            continue;
        }
        if (reading->id != taken) {
            // Every sender's turn is logged, also one that replaced another
            // without a moment between them.
            taken = reading->id;
            CastLog("客户端重连成功");
        }
        if (!slot_.IsCurrent(reading)) {
            // Replaced (or the receiver is stopping, which is no drop). The
            // replaced sender is cut off once what it had sent is read.
            const bool read = !stop_ && ReadRest(*reading, buffer);
            reading->socket.ResetOnClose();
            slot_.Release(reading);
            if (!read) break;
            EndConnection(reading->id);
            continue;
        }
        if (!WaitReadable(reading->socket.fd(), settings_.poll_interval)) continue;
        ssize_t n = ::recv(reading->socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            if (!running_) continue;
            if (!PushChunk(reading->id, buffer.data(), static_cast<std::size_t>(n))) break;
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Its sender closed it or the network broke, unless it was replaced
        // under the read: then what it had sent is read first, above.
        if (slot_.IsCurrent(reading) || n < 0) {
            slot_.Release(reading);
            if (stop_) break;
            EndConnection(reading->id);
        }
    }
}

bool CastReceiver::ReadRest(const Connection& connection, std::vector<std::uint8_t>& buffer) {
    // What had arrived when the connection was replaced, and no more: a
    // sender that goes on sending into it is not followed.
    int queued = 0;
    if (::ioctl(connection.socket.fd(), FIONREAD, &queued) != 0) return true;
    while (queued > 0 && !stop_) {
        const std::size_t want = std::min(buffer.size(), static_cast<std::size_t>(queued));
        const ssize_t n = ::recv(connection.socket.fd(), buffer.data(), want, MSG_DONTWAIT);
        if (n <= 0) break;
        queued -= static_cast<int>(n);
        if (running_ && !PushChunk(connection.id, buffer.data(), static_cast<std::size_t>(n)))
            return false;
    }
    return !stop_;
}

bool CastReceiver::PushChunk(std::uint64_t connection, const std::uint8_t* bytes,
                             std::size_t size) {
    DataBlock chunk;
    chunk.bytes.assign(bytes, bytes + size);
    chunk.connection = connection;
    return chunks_.Push(std::move(chunk));
}

// The sender closed, the network broke or a newer sender replaced this one:
// the end follows its data to the decoder (FinishSender).
void CastReceiver::EndConnection(std::uint64_t id) {
    ++drops_;
    CastLog("客户端掉线，重新进入等待重连状态");
    DataBlock end;
    end.connection = id;
    end.end = true;
    chunks_.Push(std::move(end));
}

void CastReceiver::AssemblyLoop() {
    FrameJoiner joiner(frames_, settings_.max_frame_bytes);
    PacketAssembler assembler(joiner);
    std::uint64_t connection = 0;
    while (!stop_) {
        std::optional<DataBlock> chunk = chunks_.Pop(settings_.poll_interval);
        if (!chunk) continue;
        if (chunk->connection != connection) {
            connection = chunk->connection;
            assembler.Reset();
            joiner.Reset(connection);
        }
        if (chunk->end) {
            // Whatever the sender left half-sent is dropped.
            assembler.Reset();
            joiner.Reset(0);
            connection = 0;
            frames_.OnEncodedFrame(EncodedFrame{{}, chunk->connection, FrameKind::kEnd});
            continue;
        }
        assembler.Feed(chunk->bytes);
    }
}

void CastReceiver::DecodeLoop() {
    while (!stop_) {
        std::optional<EncodedFrame> frame = frames_.Pop(settings_.poll_interval);
        if (!frame) continue;
        if (frame->kind == FrameKind::kEnd) {
            FinishSender();
            continue;
        }
        if (show_mode_ == 1) Dump(*frame);
        Decode(*frame);
        ++frames_decoded_;
        if (settings_.decode_pause.count() > 0) std::this_thread::sleep_for(settings_.decode_pause);
    }
    decoder_.reset();
    decoder_held_ = false;
}

void CastReceiver::Decode(const EncodedFrame& frame) {
    if (frame.bytes.empty()) return;  // packets that carried nothing
    if (frame.connection != decoding_) {
        // A new sender's stream starts afresh, on a decoder of its own.
        decoder_.reset();
        decoding_ = frame.connection;
        decoder_ = std::make_unique<H264Decoder>(settings_.decoder_threads);
        ++decoders_;
        if (!decoder_->ok()) CastLog("decoder set-up failed; the sender's frames are dropped");
        decoder_held_ = true;
    }
    if (!decoder_->ok() || decoder_->refused()) return;
    decoder_->Decode(frame.bytes, sink_);
    if (decoder_->refused()) {
        // Its frames are dropped until its end, which follows the cut.
        CastLog("the sender is cut off: its picture is too large");
        slot_.CutOff(frame.connection);
        return;
    }
    // With no further frame waiting, the pictures still inside the decoder
    // come out now rather than with the next frames.
    if (frames_.size() == 0) decoder_->Settle(sink_);
    pictures_ += decoder_->stats().pictures_out - pictures_counted_;
    pictures_counted_ = decoder_->stats().pictures_out;
}

void CastReceiver::FinishSender() {
    CastLog("开始清空数据");
    if (decoder_) {
        decoder_->Settle(sink_);
        pictures_ += decoder_->stats().pictures_out - pictures_counted_;
    }
    // What the decoder held goes back with it.
    decoder_.reset();
    decoder_held_ = false;
    decoding_ = 0;
    pictures_counted_ = 0;
    CastLog("UpdateScreen 刷新屏幕");
    sink_.OnClear();
    CastLog("SendStopMsg发送停止投屏消息");
    notifier_.SenderGone();
}

void CastReceiver::Dump(const EncodedFrame& frame) {
    if (std::FILE* file = std::fopen(settings_.dump_path.c_str(), "ab")) {
        std::fwrite(frame.bytes.data(), 1, frame.bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace crest::cast
