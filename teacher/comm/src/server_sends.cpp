// The classroom server's three sends. Each frames its text once and puts the
// frame onto its connections' sockets from the calling thread (see
// connection.h); a connection that has no room makes the caller wait for
// its socket, as long as the send wait allows, and is dropped if it still
// has none. A send that follows another one closely is part of a burst:
// its frames are gathered for the loop to write out many at a time, so a
// fast sender is not held to a system call per frame and client, while a
// text now and then goes out at once.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "comm/tcp_server.h"
#include "common/frame/frame_writer.h"
#include "connection.h"
#include "platform/text/codepage.h"
#include "server_text.h"
#include "shared_frame.h"
#include "writable_wait.h"

namespace crest::comm {
namespace {

// How soon after the last send ended a send counts as part of a burst.
constexpr auto kBurstGap = std::chrono::microseconds(50);

std::int64_t NowTicks() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// The frame of a text in the wire code page, encoded once for all its
// connections; empty (logged) when the text is too long for a frame.
SharedFrame::Ref BuildFrame(CommLog& log, const std::string& text) {
    // Most texts are command words and addresses, the same in both code
    // pages: they skip the conversion.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string converted = ascii ? std::string() : text::Utf8ToAnsi(text);
    auto frame = frame::EncodeTextFrame(ascii ? std::string_view(text) : converted);
    if (!frame) {
        log.Write("TCP SEND: Failed!", text.substr(0, 200) + " 消息过长！");
        return nullptr;
    }
    return SharedFrame::Make(std::move(*frame));
}

}  // namespace

void CTcpServer::LogSend(bool ok, const std::string& text, const std::string& address, int socket,
                         bool two_blanks) {
    if (!log_.enabled()) return;
    log_.Write(
        ok ? "TCP SEND: " : "TCP SEND: Failed!",
        text + " IP地址：" + address + Format(two_blanks ? "  套接字：%d" : "套接字：%d", socket));
}

std::size_t CTcpServer::Deliver(SharedFrame& frame, const std::vector<const Target*>& targets,
                                const std::string& text, bool two_blanks) {
    using Result = Connection::QueueResult;
    // The loop cannot wait for room, since it is what writes the waiting
    // bytes out; it may go over the cap instead, up to twice it.
    const bool on_loop = std::this_thread::get_id() == loop_thread_.load();
    const std::size_t limit = on_loop ? 2 * options_.max_output_bytes : options_.max_output_bytes;
    const std::int64_t started = NowTicks();
    const bool gather =
        started - last_send_end_.load(std::memory_order_relaxed) <
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(kBurstGap).count();
    std::size_t queued = 0;
    const auto settle = [&](const Target& target, Result result) {
        if (result == Result::kFull) {
            // Too slow to keep up: the connection goes rather than miss this
            // frame and get the next (logged when the loop closes it).
            target.connection->Drop();
        }
        queued += result == Result::kQueued;
        LogSend(result == Result::kQueued, text, target.address, target.connection->socket(),
                two_blanks);
    };
    // When this send ends, for the next one to tell whether it follows closely.
    struct MarkEnd {
        std::atomic<std::int64_t>& end;
        ~MarkEnd() { end.store(NowTicks(), std::memory_order_relaxed); }
    } mark_end{last_send_end_};
    std::vector<const Target*> full;
    for (const Target* target : targets) {
        const Result result = target->connection->Queue(frame, limit, gather);
        if (result == Result::kFull && !on_loop) {
            full.push_back(target);
        } else {
            settle(*target, result);
        }
    }
    if (full.empty()) return queued;
    const auto deadline = std::chrono::steady_clock::now() + options_.send_wait;
    std::vector<int> sockets;
    for (;;) {
        sockets.clear();
        for (const Target* target : full) sockets.push_back(target->connection->socket());
        const bool in_time = WaitWritable(sockets, deadline);
        std::erase_if(full, [&](const Target* target) {
            const Result result = target->connection->Queue(frame, limit, gather);
            if (result == Result::kFull && in_time) return false;
            settle(*target, result);
            return true;
        });
        if (full.empty()) return queued;
    }
}

std::size_t CTcpServer::Broadcast(const std::string& text) {
    const SharedFrame::Ref frame = BuildFrame(log_, text);
    if (!frame) return 0;
    const std::string tablet = events_ ? events_->TabletAddress() : std::string();
    std::shared_ptr<const Targets> targets;
    {
        std::lock_guard lock(clients_mutex_);
        targets = targets_;
    }
    if (!targets) return 0;
    std::vector<const Target*> picked;
    picked.reserve(targets->size());
    for (const Target& target : *targets) {
        if (ClientTable::IsBroadcastTarget(target.address, tablet)) picked.push_back(&target);
    }
    return Deliver(*frame, picked, text, false);
}

bool CTcpServer::SendToEntry(const std::string& text,
                             const std::function<const ClientEntry*()>& find) {
    const SharedFrame::Ref frame = BuildFrame(log_, text);
    if (!frame) return false;
    Target target;
    {
        std::lock_guard lock(clients_mutex_);
        const ClientEntry* entry = find();
        if (!entry || !entry->connection) return false;
        target = {entry->connection, entry->registered_address};
    }
    return Deliver(*frame, {&target}, text, true) == 1;
}

bool CTcpServer::Reply(ConnectionId connection, const std::string& text) {
    return SendToEntry(text, [&] { return clients_.Find(connection); });
}

bool CTcpServer::SendTo(const std::string& address, const std::string& text) {
    if (address.empty()) {
        log_.Write("TCP SEND: Failed!", text + " IP为空！");
        return false;
    }
    return SendToEntry(text, [&] { return clients_.FindByAddress(address); });
}

}  // namespace crest::comm
