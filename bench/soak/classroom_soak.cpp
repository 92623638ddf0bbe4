// Soak of the classroom server: 60 students on loopback for the given seconds
// (default 600), half of them staying the whole run and half connecting,
// registering, reading and leaving again (by close, reset or half-close),
// while the server broadcasts numbered texts, sends numbered texts to each
// staying student alone, and every student sends numbered texts back. The
// students run in a child process, so the figures of the server's process
// (resident memory, descriptors, threads) are its own.
//
//   classroom_soak [SECONDS]
//
// Prints the texts sent and received, the lost, cut and out-of-order ones
// among the staying students' streams, and the process figures before and
// after a short warm-up (ten students that come, talk and go), at their
// highest and after the students left. Exits 1 when a
// staying student lost or got a garbled or misordered text, or a figure did
// not come back within 10 % of its start.

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "comm/server_events.h"
#include "common/frame/registration.h"
#include "loopback_classroom.h"
#include "process_figures.h"
#include "soak_run.h"
#include "soak_texts.h"
#include "student_peer/student_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kStaying = 30;
constexpr int kComing = 30;
constexpr int kWarmingUp = 10;
constexpr auto kBroadcastEvery = 20ms;
constexpr auto kDirectEvery = 5ms;  // one staying student after the other
constexpr auto kStudentSendEvery = 100ms;
constexpr auto kFinishDeadline = 120s;

using soak::kBroadcastFiller;
using soak::kClientFiller;
using soak::kDirectFiller;

std::string StayingAddress(int i) { return "127.0.4." + std::to_string(i + 1); }
std::string ComingAddress(int i) { return "127.0.5." + std::to_string(i + 1); }
std::string WarmUpAddress(int i) { return "127.0.6." + std::to_string(i + 1); }
bool IsStaying(const std::string& address) { return address.rfind("127.0.4.", 0) == 0; }

// ---- the students' side (the child process) ----------------------------------

// What the students saw, added up as each one ends.
struct StudentCounts {
    std::mutex mutex;  // guards report and ended
    soak::ClientReport report;
    int ended = 0;
    void Add(const soak::Tally& tally, std::int64_t connects, bool end) {
        std::lock_guard lock(mutex);
        report.tally.Add(tally);
        report.connects += connects;
        ended += end;
    }
};

void Stay(int index, int port, Clock::time_point stop_at, StudentCounts& counts) {
    const std::string address = StayingAddress(index);
    crest::peers::StudentPeer peer;
    soak::Tally tally;
    if (!peer.Connect(address, "127.0.0.1", port, 60s) || !peer.Register()) {
        ++tally.cut;
        counts.Add(tally, 0, false);
        return;
    }
    soak::ReceivedTexts received(index, true);
    std::int64_t sent = 0;
    auto next_send = Clock::now();
    bool final_sent = false;
    bool ended = false;
    const auto give_up = stop_at + kFinishDeadline;
    while (!ended && Clock::now() < give_up) {
        const auto now = Clock::now();
        if (now < stop_at && now >= next_send) {
            if (peer.SendText(
                    address + "S|" +
                    soak::NumberedText('C', 1, sent, kClientFiller[0], kClientFiller[1]))) {
                ++sent;
                ++tally.sent;
            }
            next_send = now + kStudentSendEvery;
        }
        if (now >= stop_at && !final_sent) {
            peer.SendText(address + "S|F|1|" + std::to_string(sent - 1));
            final_sent = true;
        }
        const auto text = peer.Receive(20ms);
        if (!text) {
            if (peer.closed()) {
                ++tally.cut;  // a staying student is never dropped
                break;
            }
            continue;
        }
        if (*text == "T|PT_GetStudentInfo") continue;
        if (text->rfind("E|", 0) == 0) {
            received.End(*text, tally);
            ended = true;
        } else {
            received.Take(*text, tally);
        }
    }
    counts.Add(tally, 1, ended);
}

void ComeAndGo(int index, int port, Clock::time_point stop_at, StudentCounts& counts) {
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 3u);
    const std::string address = ComingAddress(index);
    soak::Tally tally;
    std::int64_t connects = 0;
    int leaves = 0;
    while (Clock::now() < stop_at) {
        crest::peers::StudentPeer peer;
        if (!peer.Connect(address, "127.0.0.1", port, 10s) || !peer.Register()) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        ++connects;
        soak::ReceivedTexts received(index, false);
        std::int64_t sent = 0;
        const auto leave_at = Clock::now() + std::chrono::milliseconds(200 + random() % 2800);
        auto next_send = Clock::now();
        while (Clock::now() < leave_at && Clock::now() < stop_at && !peer.closed()) {
            if (Clock::now() >= next_send) {
                if (peer.SendText(address + "S|" +
                                  soak::NumberedText('C', connects, sent, kClientFiller[0],
                                                     kClientFiller[1]))) {
                    ++sent;
                    ++tally.sent;
                }
                next_send = Clock::now() + kStudentSendEvery;
            }
            const auto text = peer.Receive(20ms);
            if (text && *text != "T|PT_GetStudentInfo") received.Take(*text, tally);
        }
        switch (leaves++ % 3) {
            case 0:
                peer.Reset();
                break;
            case 1:
                peer.Close();
                break;
            default:
                ::shutdown(peer.fd(), SHUT_WR);
                peer.Reset();
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1000));
    }
    counts.Add(tally, connects, false);
}

// Students that register, send a few texts, read what comes for a while
// and leave by close or reset.
void WarmUp(int port) {
    std::vector<std::thread> students;
    for (int i = 0; i < kWarmingUp; ++i) {
        students.emplace_back([port, i] {
            const std::string address = WarmUpAddress(i);
            crest::peers::StudentPeer peer;
            if (!peer.Connect(address, "127.0.0.1", port, 60s) || !peer.Register()) return;
            const auto leave_at = Clock::now() + 2s;
            for (std::int64_t sent = 0; Clock::now() < leave_at; ++sent) {
                peer.SendText(address + "S|" +
                              soak::NumberedText('C', 1, sent, kClientFiller[0], kClientFiller[1]));
                peer.Receive(kStudentSendEvery);
            }
            if (i % 2 == 0) {
                peer.Reset();
            } else {
                peer.Close();
            }
        });
    }
    for (auto& student : students) student.join();
}

soak::ClientReport RunStudents(int port, int seconds) {
    StudentCounts counts;
    const auto stop_at = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> students;
    for (int i = 0; i < kStaying; ++i)
        students.emplace_back([&, i] { Stay(i, port, stop_at, counts); });
    for (int i = 0; i < kComing; ++i)
        students.emplace_back([&, i] { ComeAndGo(i, port, stop_at, counts); });
    for (auto& student : students) student.join();
    counts.report.ended = counts.ended == kStaying;
    return counts.report;
}

// ---- the server's side --------------------------------------------------------

// Registers students as the router would and checks their numbered texts.
class CountingEvents : public crest::comm::ServerEvents {
  public:
    explicit CountingEvents(crest::comm::CTcpServer& server) : server_(server) {}

    void OnMessage(crest::comm::ConnectionId connection, const std::string& text,
                   std::size_t) override {
        if (const auto address = crest::frame::ParseRegistration(text)) {
            if (server_.RegisterClient(connection, std::string(*address)) ==
                crest::comm::RegisterOutcome::kRegistered) {
                server_.Reply(connection, "T|PT_GetStudentInfo");
            }
            return;
        }
        if (!counting_) return;  // the warm-up's texts
        const std::string sender = server_.PeerAddress(connection).value_or("");
        const std::size_t mark = text.find("S|");
        if (mark == std::string::npos || text.compare(0, mark, sender) != 0) {
            texts_.TakeUnmarked();
        } else {
            texts_.Take(sender, IsStaying(sender), text.substr(mark + 2));
        }
    }
    void OnClientLeft(const std::string&, const std::string&) override {}
    std::string TabletAddress() override { return {}; }
    soak::SentTexts& texts() { return texts_; }
    void StartCounting() { counting_ = true; }

  private:
    crest::comm::CTcpServer& server_;
    soak::SentTexts texts_;
    std::atomic<bool> counting_{false};
};

}  // namespace

int main(int argc, char** argv) {
    const int seconds = soak::SecondsFromArguments(argc, argv);
    if (seconds == 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    soak::ClientProcess students(WarmUp,
                                 [seconds](int port) { return RunStudents(port, seconds); });
    if (!students.ok()) return 2;

    soak::LoopbackClassroom classroom;
    crest::comm::CTcpServer& server = classroom.server();
    CountingEvents events(server);
    const auto bound = classroom.Start(events, "classroom_soak");
    if (!bound) return 2;
    const int port = *bound;
    const soak::ProcessFigures first = soak::ReadProcessFigures();
    if (!students.WarmUp(port)) return 2;
    // The server talks to the warm-up's students as it will in the run.
    for (std::int64_t i = 0; !students.WarmedUp(kBroadcastEvery); ++i) {
        server.Broadcast(soak::NumberedText('W', 0, i, kBroadcastFiller[0], kBroadcastFiller[1]));
        server.SendTo(WarmUpAddress(static_cast<int>(i % kWarmingUp)),
                      soak::NumberedText('W', 1, i, kDirectFiller[0], kDirectFiller[1]));
    }
    const soak::ProcessFigures at_start = classroom.SettledFigures();
    events.StartCounting();
    soak::ProcessFigures highest = at_start;
    if (!students.Go()) return 2;

    std::int64_t broadcasts = 0, directs = 0, missed_direct = 0;
    std::vector<std::int64_t> direct_seq(kStaying, 0);
    const auto stop_at = Clock::now() + std::chrono::seconds(seconds);
    auto next_broadcast = Clock::now();
    int next_direct = 0;
    while (Clock::now() < stop_at) {
        if (Clock::now() >= next_broadcast) {
            server.Broadcast(
                soak::NumberedText('B', 0, broadcasts, kBroadcastFiller[0], kBroadcastFiller[1]));
            ++broadcasts;
            next_broadcast += kBroadcastEvery;
            highest = soak::Highest(highest, soak::ReadProcessFigures());
        }
        const int i = next_direct++ % kStaying;
        // Before its registration a staying student is not there yet.
        if (server.SendTo(
                StayingAddress(i),
                soak::NumberedText('D', i, direct_seq[i], kDirectFiller[0], kDirectFiller[1]))) {
            ++direct_seq[i];
            ++directs;
        } else {
            ++missed_direct;
        }
        std::this_thread::sleep_for(kDirectEvery);
    }
    const bool finals =
        soak::WaitFor([&] { return events.texts().finals() == kStaying; }, kFinishDeadline);
    for (int i = 0; i < kStaying; ++i) {
        server.SendTo(StayingAddress(i), "E|" + std::to_string(broadcasts - 1) + "|" +
                                             std::to_string(direct_seq[i] - 1));
    }
    const auto report = students.Finish();

    // Gone students leave the table; the figures settle.
    soak::RunResult run;
    run.end = classroom.SettledFigures();
    run.first = first;
    run.start = at_start;
    run.highest = highest;
    run.server = events.texts().tally();
    run.server_finals = finals;
    run.clients = report;
    classroom.Stop();
    run.title = "classroom soak: " + std::to_string(seconds) + " s, " + std::to_string(kStaying) +
                " staying and " + std::to_string(kComing) + " coming and going students";
    run.sent = "server sent     broadcasts " + std::to_string(broadcasts) + ", direct " +
               std::to_string(directs) + " (before registration " + std::to_string(missed_direct) +
               ")";
    return soak::Report(run);
}
