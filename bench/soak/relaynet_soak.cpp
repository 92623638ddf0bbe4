// Soak of the message server: 300 loopback clients for the given seconds
// (default 600), half of them staying the whole run and half connecting,
// registering, reading and leaving again (by close, reset or half-close),
// while the server broadcasts numbered texts to all, sends numbered texts to
// each staying client by name, and every client sends numbered texts back.
// The clients run in a child process, so the figures of the server's process
// (resident memory, descriptors, threads) are its own.
//
//   relaynet_soak [SECONDS]
//
// Prints the texts sent and received, the lost, cut and out-of-order ones
// among the staying clients' streams, refused sends, and the process figures
// at the start, at their highest and after the clients left. Exits 1 when a
// staying client lost or got a garbled or misordered text, or a figure did
// not come back within 10 % of its start.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "harness/free_port.h"
#include "process_figures.h"
#include "relaynet/message_server.h"
#include "relaynet/registration_name.h"
#include "relaynet/wire.h"
#include "soak_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kStaying = 150;
constexpr int kComing = 150;
constexpr int kClientThreads = 10;
constexpr auto kBroadcastEvery = 20ms;
constexpr auto kDirectEvery = 2ms;  // one staying client after the other
constexpr auto kClientSendEvery = 100ms;
constexpr auto kFinishDeadline = 120s;
constexpr std::uint32_t kMaxPayload = 1u << 20;

// Broadcasts, direct texts and the clients' texts: filler base and spread.
constexpr int kBroadcastFiller[] = {200, 1800};
constexpr int kDirectFiller[] = {50, 700};
constexpr int kClientFiller[] = {20, 500};

std::string StayingName(int i) { return "127.0.1." + std::to_string(i + 1); }
std::string ComingName(int i) { return "127.0.2." + std::to_string(i + 1); }
bool IsStaying(const std::string& name) { return name.rfind("127.0.1.", 0) == 0; }

std::int64_t Field(const std::string& text, int index) {
    std::size_t at = 0;
    for (int i = 0; i < index; ++i) at = text.find('|', at) + 1;
    return std::strtoll(text.c_str() + at, nullptr, 10);
}

// ---- the clients' side (the child process) ----------------------------------

struct ClientCounts {
    std::atomic<std::int64_t> received{0}, sent{0}, lost{0}, cut{0}, out_of_order{0}, connects{0},
        ended{0};
};

struct Client {
    std::string name;
    bool staying = false;
    int index = 0;
    int fd = -1;
    int generation = 0;
    std::int64_t sent = 0;  // texts sent in this generation
    std::string inbox;
    Clock::time_point next_send, leave_at, back_at;
    int leaves = 0;
    soak::StreamCheck broadcasts, directs;
    bool ended = false;
};

int ConnectFrom(const std::string& source, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SendText(Client& client, const std::string& text) {
    const auto frame = relaynet::BuildTextFrame(text, kMaxPayload);
    return frame && WriteAll(client.fd, *frame);
}

class ClientRun {
  public:
    ClientRun(int port, int seconds) : port_(port), seconds_(seconds) {}

    // Runs the clients until every staying client has its end text; false
    // when some never did.
    bool Run() {
        for (int i = 0; i < kStaying; ++i) clients_.push_back(MakeClient(StayingName(i), true, i));
        for (int i = 0; i < kComing; ++i) clients_.push_back(MakeClient(ComingName(i), false, i));
        stop_traffic_at_ = Clock::now() + std::chrono::seconds(seconds_);
        std::vector<std::thread> threads;
        for (int t = 0; t < kClientThreads; ++t) threads.emplace_back([this, t] { Serve(t); });
        for (auto& thread : threads) thread.join();
        return counts_.ended.load() == kStaying;
    }
    const ClientCounts& counts() const { return counts_; }

  private:
    std::unique_ptr<Client> MakeClient(std::string name, bool staying, int index) {
        auto client = std::make_unique<Client>();
        client->name = std::move(name);
        client->staying = staying;
        client->index = index;
        client->back_at = Clock::now();
        return client;
    }

    void Connect(Client& client, std::mt19937& random) {
        client.fd = ConnectFrom(client.name, port_);
        if (client.fd < 0) {
            client.back_at = Clock::now() + 100ms;
            return;
        }
        ++client.generation;
        client.sent = 0;
        client.inbox.clear();
        std::string registration(relaynet::kRegistrationMarker);
        registration += "," + client.name;
        SendText(client, registration);
        ++counts_.connects;
        const auto now = Clock::now();
        client.next_send = now + std::chrono::milliseconds(random() % 100);
        client.leave_at = now + std::chrono::milliseconds(200 + random() % 2800);
    }

    // Comers go by close, by reset, or half-closed first.
    void Leave(Client& client, std::mt19937& random) {
        switch (client.leaves++ % 3) {
            case 0: {
                linger hard{1, 0};
                ::setsockopt(client.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
                break;
            }
            case 1:
                ::shutdown(client.fd, SHUT_WR);
                break;
            default:
                break;
        }
        ::close(client.fd);
        client.fd = -1;
        client.back_at = Clock::now() + std::chrono::milliseconds(random() % 1000);
    }

    void Take(Client& client, const std::string& text) {
        ++counts_.received;
        if (text.rfind("E|", 0) == 0) {
            // The server's last numbers: what never came was lost.
            if (client.staying) {
                counts_.lost += std::max<std::int64_t>(0, Field(text, 1) - client.broadcasts.last);
                counts_.lost += std::max<std::int64_t>(0, Field(text, 2) - client.directs.last);
                client.ended = true;
                ++counts_.ended;
            }
            return;
        }
        const bool direct = text.rfind("D|", 0) == 0;
        const auto numbered =
            soak::ReadNumbered(text, direct ? kDirectFiller[0] : kBroadcastFiller[0],
                               direct ? kDirectFiller[1] : kBroadcastFiller[1]);
        if (!numbered || (numbered->tag != 'B' && numbered->tag != 'D') ||
            (direct && numbered->stream != client.index)) {
            ++counts_.cut;
            return;
        }
        if (!client.staying) return;
        soak::StreamCheck& check = direct ? client.directs : client.broadcasts;
        const auto lost = check.lost;
        const auto out_of_order = check.out_of_order;
        check.Take(numbered->seq);
        counts_.lost += check.lost - lost;
        counts_.out_of_order += check.out_of_order - out_of_order;
    }

    // Whole frames off the front of the inbox.
    void ReadFrames(Client& client) {
        char chunk[65536];
        const ssize_t n = ::recv(client.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n <= 0) {
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                ::close(client.fd);
                client.fd = -1;
                client.back_at = Clock::now() + 100ms;
                if (client.staying) ++counts_.cut;  // a staying client is never dropped
            }
            return;
        }
        client.inbox.append(chunk, static_cast<std::size_t>(n));
        for (;;) {
            const auto cut = relaynet::CutFrame(
                std::as_bytes(std::span(client.inbox.data(), client.inbox.size())), kMaxPayload);
            if (cut.status == relaynet::CutStatus::kNeedMore) return;
            if (cut.status != relaynet::CutStatus::kFrame || cut.length == 0) {
                ++counts_.cut;
                client.inbox.clear();
                return;
            }
            // The payload is the text and its NUL.
            Take(client, client.inbox.substr(28, cut.length - 1));
            client.inbox.erase(0, cut.frame_size);
        }
    }

    void Serve(int thread) {
        std::mt19937 random(static_cast<unsigned>(thread) * 7919u + 17u);
        std::vector<Client*> mine;
        for (std::size_t i = thread; i < clients_.size(); i += kClientThreads)
            mine.push_back(clients_[i].get());
        const auto give_up = stop_traffic_at_ + kFinishDeadline;
        bool finals_sent = false;
        std::vector<pollfd> polls;
        std::vector<Client*> polled;
        for (;;) {
            const auto now = Clock::now();
            const bool traffic = now < stop_traffic_at_;
            if (!traffic && !finals_sent) {
                // Comers go for good; each staying client says its last number.
                for (Client* client : mine) {
                    if (!client->staying && client->fd >= 0) Leave(*client, random);
                    if (client->staying && client->fd >= 0) {
                        SendText(*client, "F|" + std::to_string(client->generation) + "|" +
                                              std::to_string(client->sent - 1));
                    }
                }
                finals_sent = true;
            }
            bool waiting = false;
            for (Client* client : mine) waiting = waiting || (client->staying && !client->ended);
            if (!traffic && !waiting) break;
            if (now > give_up) break;
            polls.clear();
            polled.clear();
            for (Client* client : mine) {
                if (client->fd < 0 && traffic && now >= client->back_at &&
                    (client->staying ? client->generation == 0 : true)) {
                    Connect(*client, random);
                }
                if (client->fd < 0) continue;
                if (traffic && !client->staying && now >= client->leave_at) {
                    Leave(*client, random);
                    continue;
                }
                if (traffic && now >= client->next_send) {
                    if (SendText(*client, soak::NumberedText('C', client->generation, client->sent,
                                                             kClientFiller[0], kClientFiller[1]))) {
                        ++client->sent;
                        ++counts_.sent;
                    }
                    client->next_send = now + kClientSendEvery;
                }
                polls.push_back({client->fd, POLLIN, 0});
                polled.push_back(client);
            }
            if (::poll(polls.data(), polls.size(), 10) <= 0) continue;
            for (std::size_t i = 0; i < polls.size(); ++i) {
                if (polls[i].revents != 0 && polled[i]->fd >= 0) ReadFrames(*polled[i]);
            }
        }
        for (Client* client : mine) {
            if (client->fd >= 0) ::close(client->fd);
            client->fd = -1;
        }
    }

    const int port_;
    const int seconds_;
    Clock::time_point stop_traffic_at_;
    std::vector<std::unique_ptr<Client>> clients_;
    ClientCounts counts_;
};

int RunClients(int start_pipe, int report_pipe, int seconds) {
    int port = 0;
    if (::read(start_pipe, &port, sizeof(port)) != sizeof(port)) return 2;
    ClientRun run(port, seconds);
    const bool ended = run.Run();
    const ClientCounts& c = run.counts();
    char report[256];
    const int length = std::snprintf(
        report, sizeof(report), "%lld %lld %lld %lld %lld %lld %d\n",
        static_cast<long long>(c.received.load()), static_cast<long long>(c.sent.load()),
        static_cast<long long>(c.lost.load()), static_cast<long long>(c.cut.load()),
        static_cast<long long>(c.out_of_order.load()), static_cast<long long>(c.connects.load()),
        ended ? 1 : 0);
    return ::write(report_pipe, report, static_cast<std::size_t>(length)) == length ? 0 : 2;
}

// ---- the server's side --------------------------------------------------------

class CountingSink : public relaynet::HostSink {
  public:
    void Deliver(int k, std::uintptr_t, std::string payload, std::string sender) override {
        if (k != 0) return;
        const std::string text = payload.substr(0, payload.find('\0'));
        std::lock_guard lock(mutex_);
        ++received_;
        Stream& stream = streams_[sender];
        if (text.rfind("F|", 0) == 0) {
            if (IsStaying(sender)) {
                lost_ += std::max<std::int64_t>(0, Field(text, 2) - stream.check.last);
                ++finals_;
            }
            return;
        }
        const auto numbered = soak::ReadNumbered(text, kClientFiller[0], kClientFiller[1]);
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
    // The clients' process is made before any thread of this one.
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        ::close(start[1]);
        ::close(report[0]);
        ::_exit(RunClients(start[0], report[1], seconds));
    }
    ::close(start[0]);
    ::close(report[1]);

    relaynet::Settings settings;
    settings.port_first = settings.port_last = crest::harness::FreeLoopbackPort();
    settings.bind_address = "127.0.0.1";
    settings.listen_backlog = 1024;
    auto sink = std::make_unique<CountingSink>();
    CountingSink& counts = *sink;
    relaynet::MessageServer server(settings);
    int port = 0;
    if (server.Start("", 0, 0, &port, std::move(sink)) != 0) {
        std::fprintf(stderr, "relaynet_soak: the server did not start\n");
        return 2;
    }
    const soak::ProcessFigures at_start = soak::ReadProcessFigures();
    soak::ProcessFigures highest = at_start;
    if (::write(start[1], &port, sizeof(port)) != sizeof(port)) return 2;

    std::int64_t broadcasts = 0, directs = 0, refused_to_all = 0, refused_direct = 0;
    std::vector<std::int64_t> direct_seq(kStaying, 0);
    const auto stop_at = Clock::now() + std::chrono::seconds(seconds);
    auto next_broadcast = Clock::now();
    int next_direct = 0;
    while (Clock::now() < stop_at) {
        const auto now = Clock::now();
        if (now >= next_broadcast) {
            const std::string text =
                soak::NumberedText('B', 0, broadcasts, kBroadcastFiller[0], kBroadcastFiller[1]);
            // A comer that just went refuses its copy; the others still get it.
            if (server.Send(text.c_str(), "", relaynet::kSendToAll) != 0) ++refused_to_all;
            ++broadcasts;
            next_broadcast += kBroadcastEvery;
            highest = soak::Highest(highest, soak::ReadProcessFigures());
        }
        const int i = next_direct++ % kStaying;
        const std::string text =
            soak::NumberedText('D', i, direct_seq[i], kDirectFiller[0], kDirectFiller[1]);
        // Before its registration a staying client is not there yet.
        if (server.Send(text.c_str(), StayingName(i).c_str(), relaynet::kSendToName) == 0) {
            ++direct_seq[i];
            ++directs;
        } else {
            ++refused_direct;
        }
        std::this_thread::sleep_for(kDirectEvery);
    }
    // Every staying client's last text, then the server's last numbers.
    const bool finals = WaitFor([&] { return counts.finals() == kStaying; }, kFinishDeadline);
    for (int i = 0; i < kStaying; ++i) {
        const std::string end =
            "E|" + std::to_string(broadcasts - 1) + "|" + std::to_string(direct_seq[i] - 1);
        server.Send(end.c_str(), StayingName(i).c_str(), relaynet::kSendToName);
    }
    char line[256] = {};
    const ssize_t got = ::read(report[0], line, sizeof(line) - 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    long long c_received = 0, c_sent = 0, c_lost = 0, c_cut = 0, c_order = 0, c_connects = 0;
    int ended = 0;
    const bool reported =
        got > 0 && std::sscanf(line, "%lld %lld %lld %lld %lld %lld %d", &c_received, &c_sent,
                               &c_lost, &c_cut, &c_order, &c_connects, &ended) == 7;

    // Gone clients leave the table; the figures settle.
    WaitFor(
        [&] {
            auto running = server.server();
            std::lock_guard lock(running->table().mutex());
            return running->table().connected_count() == 0;
        },
        60s);
    std::this_thread::sleep_for(2s);
    const soak::ProcessFigures at_end = soak::ReadProcessFigures();
    std::int64_t s_received = 0, s_lost = 0, s_cut = 0, s_order = 0;
    counts.Report(&s_received, &s_lost, &s_cut, &s_order);
    server.Stop();

    std::printf("relaynet soak: %d s, %d staying and %d coming and going clients\n", seconds,
                kStaying, kComing);
    std::printf(
        "server sent     broadcasts %lld (refused for some client %lld), direct %lld "
        "(refused %lld)\n",
        static_cast<long long>(broadcasts), static_cast<long long>(refused_to_all),
        static_cast<long long>(directs), static_cast<long long>(refused_direct));
    std::printf(
        "clients got     %lld texts; lost %lld, cut %lld, out of order %lld; "
        "connections %lld\n",
        c_received, c_lost, c_cut, c_order, c_connects);
    std::printf(
        "server got      %lld texts (%lld sent, and each staying one's last number); lost %lld, "
        "cut %lld, out of order %lld\n",
        static_cast<long long>(s_received), c_sent, static_cast<long long>(s_lost),
        static_cast<long long>(s_cut), static_cast<long long>(s_order));
    std::printf("%s\n%s\n%s\n", soak::Describe("start", at_start).c_str(),
                soak::Describe("highest", highest).c_str(), soak::Describe("end", at_end).c_str());
    const bool clean = reported && ended == 1 && finals && c_lost == 0 && c_cut == 0 &&
                       c_order == 0 && s_lost == 0 && s_cut == 0 && s_order == 0;
    const bool settled = soak::BackNearStart(at_start, at_end, 0.10);
    if (!clean) std::printf("FAILED: texts lost, cut or out of order, or the run did not end\n");
    if (!settled) std::printf("FAILED: the figures did not come back within 10 %% of the start\n");
    return clean && settled ? 0 : 1;
}
