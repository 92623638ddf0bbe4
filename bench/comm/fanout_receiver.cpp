/*
 * Drains many peer sockets on one background thread, turning the bytes read into texts, counting
 * them per peer and working out each delay from the send time at the text's end. The caller runs
 * Start, then Wait, and reads the results after that. The counts and latencies are plain fields
 * that the thread writes without a lock, so they may be read only once Wait has joined it; only
 * the two flags are atomic.
 */
#include "fanout_receiver.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cstdlib>

#include "common/frame/frame_parser.h"
#include "common/frame/reassembler.h"

namespace crest::bench {
namespace {

struct TimingSink : frame::ReassemblySink {
    std::vector<std::int64_t>* latencies = nullptr;
    std::size_t* count = nullptr;
    std::int64_t now = 0;
    void OnFrame(std::span<const std::byte> f) override {
        // Counted before the send time is looked for, so a text without one still helps to reach
        // the expected total.
        ++*count;
        const std::string_view text = frame::PayloadText(f);
        // The last bar counts, so the text may hold others: "a|b|1500" handled at 2000 gives 500.
        const auto bar = text.rfind('|');
        if (bar == std::string_view::npos) return;
        const std::int64_t sent =
            std::strtoll(std::string(text.substr(bar + 1)).c_str(), nullptr, 10);
        if (sent > 0) latencies->push_back(now - sent);
    }
};

}  // namespace

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// per_peer_ is sized from the member peers_, which is declared first and so already filled; the
// parameter has been moved from by then.
FanoutReceiver::FanoutReceiver(std::vector<std::unique_ptr<peers::StudentPeer>> peers)
    : peers_(std::move(peers)), per_peer_(peers_.size(), 0) {}

FanoutReceiver::~FanoutReceiver() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void FanoutReceiver::Start(std::size_t expected_texts) {
    expected_ = expected_texts;
    latencies_.reserve(expected_texts);
    thread_ = std::thread([this] { Run(); });
}

bool FanoutReceiver::Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Also ends a thread that is still short of its total, which would otherwise keep the join
    // waiting.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // Read after the join, so texts completed just past the deadline still count.
    return done_;
}

void FanoutReceiver::Run() {
    const int ep = epoll_create1(EPOLL_CLOEXEC);
    for (std::size_t i = 0; i < peers_.size(); ++i) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = i;
        epoll_ctl(ep, EPOLL_CTL_ADD, peers_[i]->fd(), &ev);
    }
    // One per connection, since a read may end inside a frame and the rest comes with that peer's
    // next read.
    std::vector<frame::Reassembler> reassemblers(peers_.size());
    std::size_t total = 0;
    std::vector<char> buffer(1 << 18);
    epoll_event events[64];
    while (!stop_ && total < expected_) {
        // The 50 ms limit lets the loop notice stop_ when no data comes.
        const int n = epoll_wait(ep, events, 64, 50);
        for (int e = 0; e < n; ++e) {
            const std::size_t i = events[e].data.u64;
            const ssize_t got = ::read(peers_[i]->fd(), buffer.data(), buffer.size());
            if (got <= 0) continue;
            TimingSink sink;
            sink.latencies = &latencies_;
            std::size_t count = 0;
            sink.count = &count;
            // Taken once per read, so frames that arrive together share one arrival time and
            // parsing them adds nothing to it.
            sink.now = NowNs();
            reassemblers[i].Feed(
                std::as_bytes(std::span(buffer.data(), static_cast<std::size_t>(got))), sink);
            per_peer_[i] += count;
            total += count;
            if (count) last_arrival_ns_ = sink.now;
        }
    }
    ::close(ep);
    if (total >= expected_) done_ = true;
}

}  // namespace crest::bench
