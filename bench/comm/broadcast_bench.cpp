// 60 registered students and one tablet on loopback; texts broadcast by the
// classroom server, beside the same fan-out by a bare libevent server
// in the same run, in alternating rounds. Counters (medians of the rounds):
// texts delivered per second (all clients) and the 50th/99th percentile
// delivery time from the send call to the client's read; the tablet must
// get none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "bare_libevent_server.h"
#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "common/frame/frame_writer.h"
#include "fanout_receiver.h"
#include "median.h"

namespace crest::bench {
namespace {

constexpr int kStudents = 60;
// A run's texts: how many, how many bytes of padding each carries, and the
// time between two broadcasts (0: as fast as the sender can).
struct Load {
    int texts;
    std::size_t padding;
    std::chrono::microseconds pace;
};

void Pace(const Load& load, std::chrono::steady_clock::time_point start, int i) {
    if (load.pace.count() > 0) std::this_thread::sleep_until(start + i * load.pace);
}
const std::string kTablet = "127.0.0.9";

std::string Student(int i) { return "127.0.1." + std::to_string(i + 1); }

std::vector<std::unique_ptr<peers::StudentPeer>> Connect(int port, bool registered) {
    std::vector<std::unique_ptr<peers::StudentPeer>> peers;
    for (int i = 0; i <= kStudents; ++i) {
        auto peer = std::make_unique<peers::StudentPeer>();
        const std::string address = i == kStudents ? kTablet : Student(i);
        if (!peer->Connect(address, "127.0.0.1", port)) return {};
        if (registered) {
            peer->Register();
            if (!peer->WaitFor("T|PT_GetStudentInfo", std::chrono::seconds(5))) return {};
        }
        peers.push_back(std::move(peer));
    }
    return peers;
}

// The send time rides last, after the padding.
std::string Text(int seq, const Load& load) {
    return "T|PT_DataShow|1|第" + std::to_string(seq) + "页:http://127.0.0.1:8002/CRFTP/a.ppt" +
           std::string(load.padding, 'p') + "|" + std::to_string(NowNs());
}

struct Figures {
    double send_call_us = 0;  // the sender's time per broadcast call
    double deliveries_per_s = 0;
    double p50_us = 0;
    double p99_us = 0;
    std::size_t tablet_texts = 0;
};

Figures Measure(FanoutReceiver& receiver, std::int64_t start, std::int64_t sent, int texts) {
    auto latencies = receiver.latencies();
    std::sort(latencies.begin(), latencies.end());
    Figures figures;
    figures.send_call_us = static_cast<double>(sent - start) / 1e3 / texts;
    const double seconds = static_cast<double>(receiver.last_arrival_ns() - start) / 1e9;
    figures.deliveries_per_s = static_cast<double>(latencies.size()) / seconds;
    if (!latencies.empty()) {
        figures.p50_us = static_cast<double>(latencies[latencies.size() / 2]) / 1e3;
        figures.p99_us = static_cast<double>(latencies[latencies.size() * 99 / 100]) / 1e3;
    }
    figures.tablet_texts = receiver.texts_on(kStudents);
    return figures;
}

// Broadcasts the load's texts through `broadcast` to the connected peers and
// measures their arrival; empty when texts went missing.
template <class Broadcast>
std::optional<Figures> Drive(std::vector<std::unique_ptr<peers::StudentPeer>> peers,
                             const Load& load, Broadcast broadcast) {
    FanoutReceiver receiver(std::move(peers));
    receiver.Start(static_cast<std::size_t>(kStudents) * load.texts);
    const std::int64_t start = NowNs();
    const auto paced_from = std::chrono::steady_clock::now();
    for (int i = 0; i < load.texts; ++i) {
        Pace(load, paced_from, i);
        broadcast(Text(i, load));
    }
    const std::int64_t sent = NowNs();
    if (!receiver.Wait(std::chrono::seconds(60))) return std::nullopt;
    return Measure(receiver, start, sent, load.texts);
}

std::optional<Figures> RunClassroomServer(const Load& load) {
    comm::StandInOwner owner;
    comm::CommLog log(nullptr);  // the bench measures the server, not the log file
    comm::HubSettings settings;
    settings.server.listen_address = "127.0.0.1";
    settings.server.backlog = 128;
    owner.state.m_nTcpPort = 0;
    comm::CCommunicate hub(owner, log, settings);
    hub.CreateTcpThread();
    const int port = hub.Server().WaitUntilListening(std::chrono::seconds(5)).value_or(0);
    auto peers = Connect(port, true);
    if (peers.empty()) return std::nullopt;
    owner.state.SetTabletAddress(kTablet);
    return Drive(std::move(peers), load,
                 [&](const std::string& text) { hub.Server().Broadcast(text); });
}

std::optional<Figures> RunBareServer(const Load& load) {
    BareLibeventServer server;
    auto peers = Connect(server.port(), false);
    if (peers.empty()) return std::nullopt;
    while (server.connections() < peers.size()) std::this_thread::yield();
    return Drive(std::move(peers), load, [&](const std::string& text) {
        // The same bytes the classroom server writes, framed ahead of the call.
        server.Broadcast(*frame::EncodeTextFrame(text), kTablet);
    });
}

using crest::bench::Median;

// Rounds of the two servers, one after the other, so both see the same
// machine; the figures are the medians of the rounds.
void BM_BroadcastBesideBareFanout(benchmark::State& state) {
    constexpr int kRounds = 7;
    const Load load{static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)),
                    std::chrono::microseconds(state.range(2))};
    for (auto _ : state) {
        std::vector<double> ours_rate, ours_p50, ours_p99, bare_rate, bare_p50, bare_p99;
        std::vector<double> ours_call, bare_call;
        std::size_t tablet_texts = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto ours = RunClassroomServer(load);
            const auto bare = RunBareServer(load);
            if (!ours || !bare) {
                state.SkipWithError("clients could not connect, or texts went missing");
                return;
            }
            ours_call.push_back(ours->send_call_us);
            bare_call.push_back(bare->send_call_us);
            ours_rate.push_back(ours->deliveries_per_s);
            ours_p50.push_back(ours->p50_us);
            ours_p99.push_back(ours->p99_us);
            bare_rate.push_back(bare->deliveries_per_s);
            bare_p50.push_back(bare->p50_us);
            bare_p99.push_back(bare->p99_us);
            tablet_texts += ours->tablet_texts;
        }
        state.SetIterationTime(1);
        state.counters["ours_call_us"] = Median(ours_call);
        state.counters["bare_call_us"] = Median(bare_call);
        state.counters["ours_deliveries_per_s"] = Median(ours_rate);
        state.counters["ours_p50_us"] = Median(ours_p50);
        state.counters["ours_p99_us"] = Median(ours_p99);
        state.counters["bare_deliveries_per_s"] = Median(bare_rate);
        state.counters["bare_p50_us"] = Median(bare_p50);
        state.counters["bare_p99_us"] = Median(bare_p99);
        state.counters["throughput_ratio"] = Median(ours_rate) / Median(bare_rate);
        state.counters["p99_ratio"] = Median(ours_p99) / Median(bare_p99);
        state.counters["tablet_texts"] = static_cast<double>(tablet_texts);
    }
}

// (texts, padding bytes, pause in microseconds): short texts as most
// classroom texts are and 16 KB texts as long lists are, as fast as the
// sender can (where the delivery time is mostly the backlog queued in the
// sockets), and short texts paced at 2,000 a second, a load both servers
// carry (where it is the server's own path).
BENCHMARK(BM_BroadcastBesideBareFanout)
    ->Args({10000, 0, 0})
    ->Args({400, 16384, 0})
    ->Args({3000, 0, 500})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crest::bench
