// 60 registered students and one tablet on loopback; 10,000 texts broadcast
// by the classroom server, beside the same fan-out by a bare libevent server
// in the same run. Counters: texts delivered per second (all clients) and the
// 50th/99th percentile delivery time from the send call to the client's read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "bare_libevent_server.h"
#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "common/frame/frame_writer.h"
#include "fanout_receiver.h"

namespace crest::bench {
namespace {

constexpr int kStudents = 60;
constexpr int kTexts = 10000;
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

std::string Text(int seq) {
    return "T|PT_DataShow|1|第" + std::to_string(seq) + "页:http://127.0.0.1:8002/CRFTP/a.ppt|" +
           std::to_string(NowNs());
}

void Report(benchmark::State& state, FanoutReceiver& receiver, std::int64_t start) {
    auto latencies = receiver.latencies();
    std::sort(latencies.begin(), latencies.end());
    const double seconds = static_cast<double>(receiver.last_arrival_ns() - start) / 1e9;
    state.counters["deliveries_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["texts_per_s"] = kTexts / seconds;
    if (!latencies.empty()) {
        state.counters["p50_us"] = static_cast<double>(latencies[latencies.size() / 2]) / 1e3;
        state.counters["p99_us"] =
            static_cast<double>(latencies[latencies.size() * 99 / 100]) / 1e3;
    }
    state.counters["tablet_texts"] = static_cast<double>(receiver.texts_on(kStudents));
}

void BM_ClassroomServerBroadcast(benchmark::State& state) {
    for (auto _ : state) {
        comm::StandInOwner owner;
        comm::CommLog log(nullptr);  // the bench measures the server, not the log file
        comm::HubSettings settings;
        settings.server.listen_address = "127.0.0.1";
        owner.state.m_nTcpPort = 0;
        comm::CCommunicate hub(owner, log, settings);
        hub.CreateTcpThread();
        const int port = hub.Server().WaitUntilListening(std::chrono::seconds(5)).value_or(0);
        auto peers = Connect(port, true);
        if (peers.empty()) {
            state.SkipWithError("clients could not connect");
            return;
        }
        owner.state.SetTabletAddress(kTablet);
        FanoutReceiver receiver(std::move(peers));
        receiver.Start(static_cast<std::size_t>(kStudents) * kTexts);
        const std::int64_t start = NowNs();
        for (int i = 0; i < kTexts; ++i) hub.Server().Broadcast(Text(i));
        if (!receiver.Wait(std::chrono::seconds(60))) state.SkipWithError("texts missing");
        Report(state, receiver, start);
    }
}

void BM_BareLibeventFanout(benchmark::State& state) {
    for (auto _ : state) {
        BareLibeventServer server;
        auto peers = Connect(server.port(), false);
        while (server.connections() < peers.size()) std::this_thread::yield();
        FanoutReceiver receiver(std::move(peers));
        receiver.Start(static_cast<std::size_t>(kStudents) * kTexts);
        const std::int64_t start = NowNs();
        for (int i = 0; i < kTexts; ++i) {
            // The same bytes the classroom server writes, framed ahead of the call.
            server.Broadcast(*frame::EncodeTextFrame(Text(i)), kTablet);
        }
        if (!receiver.Wait(std::chrono::seconds(60))) state.SkipWithError("texts missing");
        Report(state, receiver, start);
    }
}

BENCHMARK(BM_ClassroomServerBroadcast)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibeventFanout)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crest::bench
