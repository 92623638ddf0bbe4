// The classroom server's memory around bursts of large broadcasts: ten
// students that read everything and one that reads nothing get bursts of
// 2,000 texts of 30 KB each, then all leave. The students run in a child
// process, so the figures are the server's own.
//
//   classroom_burst [BURSTS]
//
// Prints what each burst reached and the process figures before and after a
// short warm-up (a few students and large texts), at their highest and after
// the students left. Exits 1 when a reading student missed a text or got one
// cut or out of order, or a figure did not come back within 10 % of its start.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/server_events.h"
#include "common/frame/registration.h"
#include "loopback_classroom.h"
#include "process_figures.h"
#include "soak_run.h"
#include "student_peer/student_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kReaders = 10;
constexpr int kTexts = 2000;
constexpr std::size_t kPadding = 30 * 1024;
constexpr int kWarmingUp = 3;

std::string BurstText(int burst, int seq) {
    return "T|PT_Burst|" + std::to_string(burst) + "|" + std::to_string(seq) + "|" +
           std::string(kPadding, 'p');
}

std::string ReaderAddress(int i) { return "127.0.7." + std::to_string(i + 1); }
const std::string kStalled = "127.0.8.1";

// ---- the students' side (the child process) ----------------------------------

// A student that registers and reads until `texts` burst texts came or the
// server fell silent; its tally counts them and any missed, cut or misordered.
soak::Tally Read(const std::string& address, int port, int bursts) {
    soak::Tally tally;
    crest::peers::StudentPeer peer;
    if (!peer.Connect(address, "127.0.0.1", port, 60s) || !peer.Register()) {
        tally.lost = static_cast<std::int64_t>(bursts) * kTexts;
        return tally;
    }
    std::int64_t expected = 0;  // burst * kTexts + seq of the next text
    while (expected < static_cast<std::int64_t>(bursts) * kTexts) {
        const auto text = peer.Receive(20s);
        if (!text) break;
        int burst = -1, seq = -1;
        if (std::sscanf(text->c_str(), "T|PT_Burst|%d|%d|", &burst, &seq) != 2) continue;
        ++tally.received;
        if (*text != BurstText(burst, seq)) {
            ++tally.cut;
        } else if (static_cast<std::int64_t>(burst) * kTexts + seq != expected) {
            ++tally.out_of_order;
        }
        expected = static_cast<std::int64_t>(burst) * kTexts + seq + 1;
    }
    tally.lost = static_cast<std::int64_t>(bursts) * kTexts - tally.received;
    peer.Close();
    return tally;
}

soak::ClientReport RunStudents(int port, int bursts) {
    soak::ClientReport report;
    std::mutex mutex;  // guards report
    // The stalled student stays, reading nothing, until the readers are done.
    crest::peers::StudentPeer stalled;
    const bool stalled_in = stalled.Connect(kStalled, "127.0.0.1", port, 60s) && stalled.Register();
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&, i] {
            const soak::Tally tally = Read(ReaderAddress(i), port, bursts);
            std::lock_guard lock(mutex);
            report.tally.Add(tally);
            ++report.connects;
        });
    }
    for (auto& reader : readers) reader.join();
    stalled.Close();
    report.ended = stalled_in;
    return report;
}

void WarmUp(int port) {
    std::vector<std::thread> students;
    for (int i = 0; i < kWarmingUp; ++i) {
        students.emplace_back([port, i] {
            crest::peers::StudentPeer peer;
            if (!peer.Connect("127.0.6." + std::to_string(i + 1), "127.0.0.1", port, 60s) ||
                !peer.Register()) {
                return;
            }
            while (peer.Receive(1s)) {
            }
            peer.Close();
        });
    }
    for (auto& student : students) student.join();
}

// ---- the server's side --------------------------------------------------------

class RegisteringEvents : public crest::comm::ServerEvents {
  public:
    explicit RegisteringEvents(crest::comm::CTcpServer& server) : server_(server) {}
    void OnMessage(crest::comm::ConnectionId connection, const std::string& text,
                   std::size_t) override {
        if (const auto address = crest::frame::ParseRegistration(text)) {
            server_.RegisterClient(connection, std::string(*address));
        }
    }
    void OnClientLeft(const std::string&, const std::string&) override {}
    std::string TabletAddress() override { return {}; }

  private:
    crest::comm::CTcpServer& server_;
};

}  // namespace

int main(int argc, char** argv) {
    const int bursts = argc < 2 ? 3 : soak::SecondsFromArguments(argc, argv);
    if (bursts == 0) {
        std::fprintf(stderr, "usage: %s [BURSTS]\n", argv[0]);
        return 2;
    }
    soak::ClientProcess students(WarmUp, [bursts](int port) { return RunStudents(port, bursts); });
    if (!students.ok()) return 2;

    soak::LoopbackClassroom classroom;
    crest::comm::CTcpServer& server = classroom.server();
    RegisteringEvents events(server);
    const auto bound = classroom.Start(events, "classroom_burst");
    if (!bound) return 2;
    soak::RunResult run;
    run.first = soak::ReadProcessFigures();
    if (!students.WarmUp(*bound)) return 2;
    // The warm-up's students get large texts for a while, then leave.
    soak::WaitFor([&] { return server.ClientCount() == kWarmingUp; }, 60s);
    for (int i = 0; i < 100; ++i) server.Broadcast(BurstText(0, i));
    if (!students.WarmedUp(60s)) return 2;
    run.start = classroom.SettledFigures();
    run.highest = run.start;
    if (!students.Go()) return 2;

    soak::WaitFor([&] { return server.ClientCount() == kReaders + 1; }, 60s);
    std::this_thread::sleep_for(500ms);  // their registrations are in
    std::string reached;
    for (int burst = 0; burst < bursts; ++burst) {
        std::int64_t handed = 0;
        for (int seq = 0; seq < kTexts; ++seq) {
            handed += static_cast<std::int64_t>(server.Broadcast(BurstText(burst, seq)));
            if (seq % 100 == 0)
                run.highest = soak::Highest(run.highest, soak::ReadProcessFigures());
        }
        reached += " " + std::to_string(handed);
    }
    run.clients = students.Finish();
    run.end = classroom.SettledFigures();
    classroom.Stop();
    run.title = "classroom burst: " + std::to_string(bursts) + " bursts of " +
                std::to_string(kTexts) + " texts of " + std::to_string(kPadding / 1024) +
                " KB to " + std::to_string(kReaders) +
                " reading students and one that reads "
                "nothing";
    run.sent = "texts queued    per burst (all connections):" + reached;
    // The students report what came; the server's side has nothing to count.
    run.server_counts = false;
    run.server_finals = true;
    return soak::Report(run);
}
