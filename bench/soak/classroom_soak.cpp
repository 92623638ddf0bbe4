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
// among the staying students' streams, and the process figures at the
// start, at their highest and after the students left. Exits 1 when a
// staying student lost or got a garbled or misordered text, or a figure did
// not come back within 10 % of its start.

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "comm/comm_log.h"
#include "comm/server_events.h"
#include "comm/tcp_server.h"
#include "common/frame/registration.h"
#include "process_figures.h"
#include "soak_texts.h"
#include "student_peer/student_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kStaying = 30;
constexpr int kComing = 30;
constexpr auto kBroadcastEvery = 20ms;
constexpr auto kDirectEvery = 5ms;  // one staying student after the other
constexpr auto kStudentSendEvery = 100ms;
constexpr auto kFinishDeadline = 120s;

constexpr int kBroadcastFiller[] = {200, 1800};
constexpr int kDirectFiller[] = {50, 700};
constexpr int kStudentFiller[] = {20, 500};

std::string StayingAddress(int i) { return "127.0.4." + std::to_string(i + 1); }
std::string ComingAddress(int i) { return "127.0.5." + std::to_string(i + 1); }
bool IsStaying(const std::string& address) { return address.rfind("127.0.4.", 0) == 0; }

std::int64_t Field(const std::string& text, int index) {
    std::size_t at = 0;
    for (int i = 0; i < index; ++i) at = text.find('|', at) + 1;
    return std::strtoll(text.c_str() + at, nullptr, 10);
}

// ---- the students' side (the child process) ----------------------------------

struct StudentCounts {
    std::atomic<std::int64_t> received{0}, sent{0}, lost{0}, cut{0}, out_of_order{0}, connects{0},
        ended{0};
};

void Judge(const std::string& text, bool staying, int index, soak::StreamCheck& broadcasts,
           soak::StreamCheck& directs, StudentCounts& counts) {
    ++counts.received;
    if (text == "T|PT_GetStudentInfo") return;
    const bool direct = text.rfind("D|", 0) == 0;
    const auto numbered = soak::ReadNumbered(text, direct ? kDirectFiller[0] : kBroadcastFiller[0],
                                             direct ? kDirectFiller[1] : kBroadcastFiller[1]);
    if (!numbered || (numbered->tag != 'B' && numbered->tag != 'D') ||
        (direct && numbered->stream != index)) {
        ++counts.cut;
        return;
    }
    if (!staying) return;
    soak::StreamCheck& check = direct ? directs : broadcasts;
    const auto lost = check.lost;
    const auto out_of_order = check.out_of_order;
    check.Take(numbered->seq);
    counts.lost += check.lost - lost;
    counts.out_of_order += check.out_of_order - out_of_order;
}

void Stay(int index, int port, Clock::time_point stop_at, StudentCounts& counts) {
    const std::string address = StayingAddress(index);
    crest::peers::StudentPeer peer;
    if (!peer.Connect(address, "127.0.0.1", port, 60s) || !peer.Register()) {
        ++counts.cut;
        return;
    }
    ++counts.connects;
    soak::StreamCheck broadcasts, directs;
    std::int64_t sent = 0;
    auto next_send = Clock::now();
    bool final_sent = false;
    const auto give_up = stop_at + kFinishDeadline;
    while (Clock::now() < give_up) {
        const auto now = Clock::now();
        if (now < stop_at && now >= next_send) {
            if (peer.SendText(
                    address + "S|" +
                    soak::NumberedText('C', 1, sent, kStudentFiller[0], kStudentFiller[1]))) {
                ++sent;
                ++counts.sent;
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
                ++counts.cut;  // a staying student is never dropped
                return;
            }
            continue;
        }
        if (text->rfind("E|", 0) == 0) {
            // The server's last numbers: what never came was lost.
            counts.lost += std::max<std::int64_t>(0, Field(*text, 1) - broadcasts.last);
            counts.lost += std::max<std::int64_t>(0, Field(*text, 2) - directs.last);
            ++counts.ended;
            return;
        }
        Judge(*text, true, index, broadcasts, directs, counts);
    }
}

void ComeAndGo(int index, int port, Clock::time_point stop_at, StudentCounts& counts) {
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 3u);
    const std::string address = ComingAddress(index);
    int leaves = 0;
    std::int64_t generation = 0;
    while (Clock::now() < stop_at) {
        crest::peers::StudentPeer peer;
        if (!peer.Connect(address, "127.0.0.1", port, 10s) || !peer.Register()) {
            std::this_thread::sleep_for(100ms);
            continue;
        }
        ++counts.connects;
        ++generation;
        soak::StreamCheck broadcasts, directs;
        std::int64_t sent = 0;
        const auto leave_at = Clock::now() + std::chrono::milliseconds(200 + random() % 2800);
        auto next_send = Clock::now();
        while (Clock::now() < leave_at && Clock::now() < stop_at && !peer.closed()) {
            if (Clock::now() >= next_send) {
                if (peer.SendText(address + "S|" +
                                  soak::NumberedText('C', generation, sent, kStudentFiller[0],
                                                     kStudentFiller[1]))) {
                    ++sent;
                    ++counts.sent;
                }
                next_send = Clock::now() + kStudentSendEvery;
            }
            if (const auto text = peer.Receive(20ms)) {
                Judge(*text, false, index, broadcasts, directs, counts);
            }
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
}

int RunStudents(int start_pipe, int report_pipe, int seconds) {
    int port = 0;
    if (::read(start_pipe, &port, sizeof(port)) != sizeof(port)) return 2;
    StudentCounts counts;
    const auto stop_at = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> students;
    for (int i = 0; i < kStaying; ++i)
        students.emplace_back([&, i] { Stay(i, port, stop_at, counts); });
    for (int i = 0; i < kComing; ++i)
        students.emplace_back([&, i] { ComeAndGo(i, port, stop_at, counts); });
    for (auto& student : students) student.join();
    char report[256];
    const int length = std::snprintf(
        report, sizeof(report), "%lld %lld %lld %lld %lld %lld %lld\n",
        static_cast<long long>(counts.received.load()), static_cast<long long>(counts.sent.load()),
        static_cast<long long>(counts.lost.load()), static_cast<long long>(counts.cut.load()),
        static_cast<long long>(counts.out_of_order.load()),
        static_cast<long long>(counts.connects.load()),
        static_cast<long long>(counts.ended.load()));
    return ::write(report_pipe, report, static_cast<std::size_t>(length)) == length ? 0 : 2;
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
        const std::string sender = server_.PeerAddress(connection).value_or("");
        const std::size_t mark = text.find("S|");
        std::lock_guard lock(mutex_);
        ++received_;
        if (mark == std::string::npos || text.compare(0, mark, sender) != 0) {
            ++cut_;
            return;
        }
        const std::string body = text.substr(mark + 2);
        Stream& stream = streams_[sender];
        if (body.rfind("F|", 0) == 0) {
            lost_ += std::max<std::int64_t>(0, Field(body, 2) - stream.check.last);
            ++finals_;
            return;
        }
        const auto numbered = soak::ReadNumbered(body, kStudentFiller[0], kStudentFiller[1]);
        if (!numbered || numbered->tag != 'C') {
            ++cut_;
            return;
        }
        if (numbered->stream != stream.generation) {
            stream.generation = numbered->stream;
            stream.check = {};
        }
        if (!IsStaying(sender)) return;
        const auto lost = stream.check.lost;
        const auto out_of_order = stream.check.out_of_order;
        stream.check.Take(numbered->seq);
        lost_ += stream.check.lost - lost;
        out_of_order_ += stream.check.out_of_order - out_of_order;
    }
    void OnClientLeft(const std::string&, const std::string&) override {}
    std::string TabletAddress() override { return {}; }

    int finals() {
        std::lock_guard lock(mutex_);
        return finals_;
    }
    void Report(std::int64_t* received, std::int64_t* lost, std::int64_t* cut,
                std::int64_t* out_of_order) {
        std::lock_guard lock(mutex_);
        *received = received_;
        *lost = lost_;
        *cut = cut_;
        *out_of_order = out_of_order_;
    }

  private:
    struct Stream {
        std::int64_t generation = -1;
        soak::StreamCheck check;
    };
    crest::comm::CTcpServer& server_;
    std::mutex mutex_;  // guards everything below
    std::map<std::string, Stream> streams_;
    std::int64_t received_ = 0, lost_ = 0, cut_ = 0, out_of_order_ = 0;
    int finals_ = 0;
};

template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = soak::SecondsFromArguments(argc, argv);
    if (seconds == 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    int start[2];
    int report[2];
    if (::pipe(start) != 0 || ::pipe(report) != 0) return 2;
    // The students' process is made before any thread of this one.
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        ::close(start[1]);
        ::close(report[0]);
        ::_exit(RunStudents(start[0], report[1], seconds));
    }
    ::close(start[0]);
    ::close(report[1]);

    crest::comm::CommLog log(nullptr);
    crest::comm::ServerOptions options;
    options.listen_address = "127.0.0.1";
    options.backlog = 128;
    crest::comm::CTcpServer server(log, options);
    CountingEvents events(server);
    server.SetEvents(&events);
    std::thread loop([&] { server.RunEventLoop(0); });
    const auto bound = server.WaitUntilListening(60s);
    if (!bound) {
        std::fprintf(stderr, "classroom_soak: the server did not listen\n");
        server.Stop();
        loop.join();
        return 2;
    }
    const soak::ProcessFigures at_start = soak::ReadProcessFigures();
    soak::ProcessFigures highest = at_start;
    const int port = *bound;
    if (::write(start[1], &port, sizeof(port)) != sizeof(port)) return 2;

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
    const bool finals = WaitFor([&] { return events.finals() == kStaying; }, kFinishDeadline);
    for (int i = 0; i < kStaying; ++i) {
        server.SendTo(StayingAddress(i), "E|" + std::to_string(broadcasts - 1) + "|" +
                                             std::to_string(direct_seq[i] - 1));
    }
    char line[256] = {};
    const ssize_t got = ::read(report[0], line, sizeof(line) - 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    long long c_received = 0, c_sent = 0, c_lost = 0, c_cut = 0, c_order = 0, c_connects = 0,
              c_ended = 0;
    const bool reported =
        got > 0 && std::sscanf(line, "%lld %lld %lld %lld %lld %lld %lld", &c_received, &c_sent,
                               &c_lost, &c_cut, &c_order, &c_connects, &c_ended) == 7;

    // Gone students leave the table; the figures settle.
    WaitFor([&] { return server.ClientCount() == 0; }, 60s);
    std::this_thread::sleep_for(2s);
    const soak::ProcessFigures at_end = soak::ReadProcessFigures();
    std::int64_t s_received = 0, s_lost = 0, s_cut = 0, s_order = 0;
    events.Report(&s_received, &s_lost, &s_cut, &s_order);
    server.Stop();
    loop.join();

    std::printf("classroom soak: %d s, %d staying and %d coming and going students\n", seconds,
                kStaying, kComing);
    std::printf("server sent     broadcasts %lld, direct %lld (before registration %lld)\n",
                static_cast<long long>(broadcasts), static_cast<long long>(directs),
                static_cast<long long>(missed_direct));
    std::printf(
        "students got    %lld texts; lost %lld, cut %lld, out of order %lld; "
        "connections %lld\n",
        c_received, c_lost, c_cut, c_order, c_connects);
    std::printf(
        "server got      %lld texts (%lld sent, and each staying one's last number); lost %lld, "
        "cut %lld, out of order %lld\n",
        static_cast<long long>(s_received), c_sent, static_cast<long long>(s_lost),
        static_cast<long long>(s_cut), static_cast<long long>(s_order));
    std::printf("%s\n%s\n%s\n", soak::Describe("start", at_start).c_str(),
                soak::Describe("highest", highest).c_str(), soak::Describe("end", at_end).c_str());
    const bool clean = reported && c_ended == kStaying && finals && c_lost == 0 && c_cut == 0 &&
                       c_order == 0 && s_lost == 0 && s_cut == 0 && s_order == 0;
    const bool settled = soak::BackNearStart(at_start, at_end, 0.10);
    if (!clean) std::printf("FAILED: texts lost, cut or out of order, or the run did not end\n");
    if (!settled) std::printf("FAILED: the figures did not come back within 10 %% of the start\n");
    return clean && settled ? 0 : 1;
}
