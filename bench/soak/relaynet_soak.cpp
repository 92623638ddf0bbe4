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
// before and after a short warm-up (thirty clients that come, talk and go),
// at their highest and after the clients left. Exits 1 when a
// staying client lost or got a garbled or misordered text, or a figure did
// not come back within 10 % of its start.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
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
#include "soak_run.h"
#include "soak_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kStaying = 150;
constexpr int kComing = 150;
constexpr int kWarmingUp = 30;
// Each thread serves 30 of the 300 clients.
constexpr int kClientThreads = 10;
constexpr auto kBroadcastEvery = 20ms;
// One round over the 150 staying clients takes at least 300 ms, so each gets about three direct
// texts a second at most.
constexpr auto kDirectEvery = 2ms;  // one staying client after the other
constexpr auto kClientSendEvery = 100ms;
// Used on both sides: the client threads give up this long after traffic stops, and the server's
// side waits this long for the last numbers.
constexpr auto kFinishDeadline = 120s;
constexpr std::uint32_t kMaxPayload = 1u << 20;

// A name is also the loopback address its client binds to. The third number tells the groups
// apart, and i + 1 must stay within one octet, as 1 to 150 does.
std::string StayingName(int i) { return "127.0.1." + std::to_string(i + 1); }
std::string ComingName(int i) { return "127.0.2." + std::to_string(i + 1); }
std::string WarmUpName(int i) { return "127.0.3." + std::to_string(i + 1); }
bool IsStaying(const std::string& name) { return name.rfind("127.0.1.", 0) == 0; }

// ---- the clients' side (the child process) ----------------------------------

using soak::kBroadcastFiller;
using soak::kClientFiller;
using soak::kDirectFiller;

// One simulated client. Once the threads run, just the thread that serves it touches it, so it
// needs no lock. A negative fd means it is not connected.
struct Client {
    Client(std::string address, bool stays, int number)
        : name(std::move(address)), staying(stays), index(number), received(number, stays) {}
    std::string name;
    bool staying = false;
    int index = 0;
    soak::ReceivedTexts received;
    int fd = -1;
    // Counts successful connects, so 0 means never connected. It goes into each numbered text as
    // the stream, which tells the server's side when numbering began anew.
    int generation = 0;
    std::int64_t sent = 0;  // texts sent in this generation
    // Bytes received but not yet cut into whole frames.
    std::string inbox;
    // The first two are set on each connect; the last says when a client without a connection may
    // try again.
    Clock::time_point next_send, leave_at, back_at;
    int leaves = 0;
    bool ended = false;
};

// Opens a blocking connection to the loopback port from the given source address. The caller owns
// the descriptor; -1 means that the socket, bind or connect failed.
int ConnectFrom(const std::string& source, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The port stays 0, so the kernel picks a free one at bind.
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
        // A send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken
        // connection into an error here instead of a SIGPIPE that would end the child process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// False when no frame could be built or the connection failed, in which case part of the frame may
// already have gone out.
bool SendText(Client& client, const std::string& text) {
    const auto frame = relaynet::BuildTextFrame(text, kMaxPayload);
    return frame && WriteAll(client.fd, *frame);
}

// Clients that register, send a few texts, read what comes for a while and
// leave by reset or close.
void WarmUp(int port) {
    std::vector<std::thread> threads;
    for (int i = 0; i < kWarmingUp; ++i) {
        // One thread per client, so the blocking calls of one do not hold up the others.
        threads.emplace_back([port, i] {
            Client client(WarmUpName(i), false, i);
            client.fd = ConnectFrom(client.name, port);
            if (client.fd < 0) return;
            std::string registration(relaynet::kRegistrationMarker);
            SendText(client, registration + "," + client.name);
            char chunk[65536];
            const auto leave_at = Clock::now() + 2s;
            // The wait in poll sets the pace: a pass lasts until something arrives, or 100 ms.
            // What is read is thrown away, as the warm-up checks nothing.
            for (std::int64_t sent = 0; Clock::now() < leave_at; ++sent) {
                SendText(client,
                         soak::NumberedText('C', 1, sent, kClientFiller[0], kClientFiller[1]));
                pollfd watched{client.fd, POLLIN, 0};
                if (::poll(&watched, 1, 100) == 1) ::recv(client.fd, chunk, sizeof(chunk), 0);
            }
            // Even-numbered clients leave by reset, since lingering for zero seconds makes close
            // drop the connection at once; odd ones close normally. Both ways of going are thus
            // run before the start figure is taken.
            if (i % 2 == 0) {
                linger hard{1, 0};
                ::setsockopt(client.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
            }
            ::close(client.fd);
        });
    }
    for (auto& thread : threads) thread.join();
}

// The clients' side of the measured run. Run builds all clients and fixes the stop time, then
// starts the threads; each thread keeps its own tally and merges it into the shared report as it
// ends.
class ClientRun {
  public:
    ClientRun(int port, int seconds) : port_(port), seconds_(seconds) {}

    // Runs the clients until every staying client has its end text.
    soak::ClientReport Run() {
        for (int i = 0; i < kStaying; ++i) clients_.push_back(MakeClient(StayingName(i), true, i));
        for (int i = 0; i < kComing; ++i) clients_.push_back(MakeClient(ComingName(i), false, i));
        // Set before the first thread starts and not changed after, so the threads read it without
        // the lock.
        stop_traffic_at_ = Clock::now() + std::chrono::seconds(seconds_);
        std::vector<std::thread> threads;
        for (int t = 0; t < kClientThreads; ++t) threads.emplace_back([this, t] { Serve(t); });
        for (auto& thread : threads) thread.join();
        // All threads are joined here, so the shared count can be read without the lock.
        report_.ended = ended_ == kStaying;
        return report_;
    }

  private:
    std::unique_ptr<Client> MakeClient(std::string name, bool staying, int index) {
        auto client = std::make_unique<Client>(std::move(name), staying, index);
        // Due at once, so that the first pass in Serve connects it.
        client->back_at = Clock::now();
        return client;
    }

    // A failed attempt is put off by 100 ms and leaves the generation as it was. A successful one
    // starts a new generation, with numbering from 0 and no leftover bytes from the connection
    // before.
    void Connect(Client& client, std::mt19937& random, std::int64_t& connects) {
        client.fd = ConnectFrom(client.name, port_);
        if (client.fd < 0) {
            client.back_at = Clock::now() + 100ms;
            return;
        }
        ++client.generation;
        client.sent = 0;
        client.inbox.clear();
        std::string registration(relaynet::kRegistrationMarker);
        // The registration has to be the first text on a connection: the marker, a comma and the
        // name the server will address.
        registration += "," + client.name;
        SendText(client, registration);
        ++connects;
        const auto now = Clock::now();
        // The first sends are spread over 0 to 99 ms so that the clients do not all send together.
        // A comer stays 200 to 2999 ms; for a staying client leave_at is not looked at.
        client.next_send = now + std::chrono::milliseconds(random() % 100);
        client.leave_at = now + std::chrono::milliseconds(200 + random() % 2800);
    }

    // Comers go by close, by reset, or half-closed first.
    void Leave(Client& client, std::mt19937& random) {
        // The way out rotates with each client's own count: its first leave is a reset, the second
        // a half-close, the third a plain close, the fourth a reset again.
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
        // Due back within 0 to 999 ms, though Serve reconnects only while traffic lasts.
        client.back_at = Clock::now() + std::chrono::milliseconds(random() % 1000);
    }

    void Take(Client& client, const std::string& text, soak::Tally& tally) {
        // The end text carries the server's last numbers. Comers ignore it, as their streams are
        // not checked for gaps; a staying client settles its losses and no longer keeps its thread
        // waiting.
        if (text.rfind("E|", 0) == 0) {
            if (!client.staying) return;
            client.received.End(text, tally);
            client.ended = true;
            return;
        }
        client.received.Take(text, tally);
    }

    // Whole frames off the front of the inbox.
    void ReadFrames(Client& client, soak::Tally& tally) {
        char chunk[65536];
        // The socket itself is blocking; MSG_DONTWAIT keeps a wake-up without data from stalling
        // the other clients on this thread.
        const ssize_t n = ::recv(client.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n <= 0) {
            // 0 means the server closed the connection. EAGAIN and EINTR only mean nothing could
            // be read this time, so the client is kept.
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                ::close(client.fd);
                client.fd = -1;
                client.back_at = Clock::now() + 100ms;
                if (client.staying) ++tally.cut;  // a staying client is never dropped
            }
            return;
        }
        client.inbox.append(chunk, static_cast<std::size_t>(n));
        for (;;) {
            // One read can bring several frames and the start of another. Whole ones are taken in
            // turn, and the rest waits in the inbox for the next read.
            const auto cut = relaynet::CutFrame(
                std::as_bytes(std::span(client.inbox.data(), client.inbox.size())), kMaxPayload);
            if (cut.status == relaynet::CutStatus::kNeedMore) return;
            // A zero length has to be caught here, because the text's size is taken below as
            // length - 1, which would wrap around. After a bad frame the next boundary is unknown,
            // so the whole inbox goes and counts as one cut.
            if (cut.status != relaynet::CutStatus::kFrame || cut.length == 0) {
                ++tally.cut;
                client.inbox.clear();
                return;
            }
            // The payload is the text and its NUL.
            Take(client, client.inbox.substr(28, cut.length - 1), tally);
            client.inbox.erase(0, cut.frame_size);
        }
    }

    // The loop of one client thread. Each pass connects the clients that are due, lets comers
    // leave, sends what is due and reads what has come. After the stop time it sends the last
    // numbers once, then only reads until its staying clients have their end texts or the deadline
    // passes.
    void Serve(int thread) {
        // A fixed seed per thread, so each thread draws the same sequence of delays in every run.
        std::mt19937 random(static_cast<unsigned>(thread) * 7919u + 17u);
        std::vector<Client*> mine;
        // Every tenth client: thread 3 serves 3, 13, 23 and so on to 293, which gives each thread
        // 15 staying clients and 15 comers.
        for (std::size_t i = thread; i < clients_.size(); i += kClientThreads)
            mine.push_back(clients_[i].get());
        const auto give_up = stop_traffic_at_ + kFinishDeadline;
        bool finals_sent = false;
        soak::Tally tally;
        std::int64_t connects = 0;
        std::vector<pollfd> polls;
        std::vector<Client*> polled;
        for (;;) {
            const auto now = Clock::now();
            const bool traffic = now < stop_traffic_at_;
            // Runs in the first pass after the stop time. Nothing numbered is sent after it, so
            // the number given here is final.
            if (!traffic && !finals_sent) {
                // Comers go for good; each staying client says its last number.
                for (Client* client : mine) {
                    if (!client->staying && client->fd >= 0) Leave(*client, random);
                    if (client->staying && client->fd >= 0) {
                        // Numbers start at 0: after 12 texts in generation 1 this is "F|1|11". It
                        // follows the numbered texts on the same connection, so the server's side
                        // can tell whether the tail is missing.
                        SendText(*client, "F|" + std::to_string(client->generation) + "|" +
                                              std::to_string(client->sent - 1));
                    }
                }
                finals_sent = true;
            }
            bool waiting = false;
            // A staying client without a connection counts as waiting too, so its thread runs on
            // until the deadline.
            for (Client* client : mine) waiting = waiting || (client->staying && !client->ended);
            if (!traffic && !waiting) break;
            if (now > give_up) break;
            polls.clear();
            polled.clear();
            for (Client* client : mine) {
                // A staying client connects once, and retries only until that succeeds; after a
                // drop it stays away. A comer returns each time its pause is over.
                if (client->fd < 0 && traffic && now >= client->back_at &&
                    (client->staying ? client->generation == 0 : true)) {
                    Connect(*client, random, connects);
                }
                if (client->fd < 0) continue;
                if (traffic && !client->staying && now >= client->leave_at) {
                    Leave(*client, random);
                    continue;
                }
                if (traffic && now >= client->next_send) {
                    // The number moves on only after a successful send, so a failed one leaves no
                    // gap for the server's side to count as lost.
                    if (SendText(*client, soak::NumberedText('C', client->generation, client->sent,
                                                             kClientFiller[0], kClientFiller[1]))) {
                        ++client->sent;
                        ++tally.sent;
                    }
                    client->next_send = now + kClientSendEvery;
                }
                polls.push_back({client->fd, POLLIN, 0});
                polled.push_back(client);
            }
            // The 10 ms limit brings the loop back to due sends, leaves and reconnects even when
            // nothing arrives.
            if (::poll(polls.data(), polls.size(), 10) <= 0) continue;
            for (std::size_t i = 0; i < polls.size(); ++i) {
                // Errors and hang-ups go to ReadFrames as well, where recv tells what happened.
                if (polls[i].revents != 0 && polled[i]->fd >= 0) ReadFrames(*polled[i], tally);
            }
        }
        // Merged once at the end, so the threads do not contend for the lock while traffic runs.
        std::lock_guard lock(mutex_);
        for (Client* client : mine) {
            if (client->fd >= 0) ::close(client->fd);
            client->fd = -1;
            ended_ += client->ended;
        }
        report_.tally.Add(tally);
        report_.connects += connects;
    }

    const int port_;
    const int seconds_;
    Clock::time_point stop_traffic_at_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::mutex mutex_;  // guards report_ and ended_
    soak::ClientReport report_;
    int ended_ = 0;
};

// ---- the server's side --------------------------------------------------------

class CountingSink : public relaynet::HostSink {
  public:
    // Keeps only a reference, so the counts must outlive the sink.
    explicit CountingSink(soak::SentTexts& texts) : texts_(texts) {}
    void Deliver(int k, std::uintptr_t, std::string payload, std::string sender) override {
        if (k == 0 && counting_) {
            // Cuts the payload at its first NUL; without one, find gives npos and the whole
            // payload is taken.
            texts_.Take(sender, IsStaying(sender), payload.substr(0, payload.find('\0')));
        }
    }
    // The warm-up's texts are not counted.
    void StartCounting() { counting_ = true; }

  private:
    soak::SentTexts& texts_;
    // Atomic because main sets it while the server is already running.
    std::atomic<bool> counting_{false};
};

}  // namespace

int main(int argc, char** argv) {
    const int seconds = soak::SecondsFromArguments(argc, argv);
    if (seconds == 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    // Made ahead of the server because fork carries only the calling thread into the child: a lock
    // held by any other thread would stay locked there.
    soak::ClientProcess clients(WarmUp,
                                [seconds](int port) { return ClientRun(port, seconds).Run(); });
    if (!clients.ok()) return 2;

    relaynet::Settings settings;
    // First and last port are the same, so the server has just this one to listen on.
    settings.port_first = settings.port_last = crest::harness::FreeLoopbackPort();
    settings.bind_address = "127.0.0.1";
    settings.listen_backlog = 1024;
    // Declared before the server, so it is destroyed after it and after the sink that refers to
    // it.
    soak::SentTexts counts;
    auto sink = std::make_unique<CountingSink>(counts);
    // Start takes ownership of the sink, so this reference is kept to switch counting on later.
    CountingSink& counting = *sink;
    relaynet::MessageServer server(settings);
    int port = 0;
    if (server.Start("", 0, 0, &port, std::move(sink)) != 0) {
        std::fprintf(stderr, "relaynet_soak: the server did not start\n");
        return 2;
    }
    const soak::ProcessFigures first = soak::ReadProcessFigures();
    if (!clients.WarmUp(port)) return 2;
    // The server talks to the warm-up's clients as it will in the run.
    for (std::int64_t i = 0; !clients.WarmedUp(kBroadcastEvery); ++i) {
        // WarmedUp in the loop's condition waits up to 20 ms, which also sets the pace of these
        // sends. The "W" tag is not one the run's checks accept; the warm-up's clients discard
        // what they read.
        const std::string text =
            soak::NumberedText('W', 0, i, kBroadcastFiller[0], kBroadcastFiller[1]);
        server.Send(text.c_str(), "", relaynet::kSendToAll);
        server.Send(text.c_str(), WarmUpName(static_cast<int>(i % kWarmingUp)).c_str(),
                    relaynet::kSendToName);
    }
    const auto table_empty = [&] {
        // The local handle is held for as long as the table is in use, and the count is read under
        // the table's own lock.
        auto running = server.server();
        std::lock_guard lock(running->table().mutex());
        return running->table().connected_count() == 0;
    };
    soak::WaitFor(table_empty, 60s);
    std::this_thread::sleep_for(2s);
    // Switched on after the wait for the warm-up's clients to leave, and before Go, so that no
    // text of the run is missed.
    counting.StartCounting();
    const soak::ProcessFigures at_start = soak::ReadProcessFigures();
    // Starts from the start figures, so the maximum is never below them.
    soak::ProcessFigures highest = at_start;
    if (!clients.Go()) return 2;

    std::int64_t broadcasts = 0, directs = 0, refused_to_all = 0, refused_direct = 0;
    // The next number for each staying client, which has a direct stream of its own.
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
            // The number is used up even when a client refused, because the others received it.
            ++broadcasts;
            // Counted from the planned time, not from now, so a late pass is made up for and the
            // average stays near 50 broadcasts a second.
            next_broadcast += kBroadcastEvery;
            // Sampled once per broadcast, so a peak between two samples does not show.
            highest = soak::Highest(highest, soak::ReadProcessFigures());
        }
        const int i = next_direct++ % kStaying;
        const std::string text =
            soak::NumberedText('D', i, direct_seq[i], kDirectFiller[0], kDirectFiller[1]);
        // Before its registration a staying client is not there yet.
        if (server.Send(text.c_str(), StayingName(i).c_str(), relaynet::kSendToName) == 0) {
            // A refused direct text keeps its number for the next try. The client therefore sees
            // no gap, and refusals are only counted.
            ++direct_seq[i];
            ++directs;
        } else {
            ++refused_direct;
        }
        std::this_thread::sleep_for(kDirectEvery);
    }
    // Every staying client's last text, then the server's last numbers.
    const bool finals = soak::WaitFor([&] { return counts.finals() == kStaying; }, kFinishDeadline);
    for (int i = 0; i < kStaying; ++i) {
        // Last numbers, not counts: 500 broadcasts and 40 direct texts give "E|499|39". Sent after
        // all numbered texts, so whatever a client still lacks when it arrives counts as lost.
        const std::string end =
            "E|" + std::to_string(broadcasts - 1) + "|" + std::to_string(direct_seq[i] - 1);
        server.Send(end.c_str(), StayingName(i).c_str(), relaynet::kSendToName);
    }
    // Blocks until the child has reported and ended, by which time its connections are closed.
    const auto report = clients.Finish();

    // Gone clients leave the table; the figures settle.
    soak::WaitFor(table_empty, 60s);
    std::this_thread::sleep_for(2s);
    soak::RunResult run;
    // Taken before the server stops, so that its threads and listening socket are in this figure
    // as they were at the start.
    run.end = soak::ReadProcessFigures();
    run.first = first;
    run.start = at_start;
    run.highest = highest;
    run.server = counts.tally();
    run.server_finals = finals;
    run.clients = report;
    server.Stop();
    run.title = "relaynet soak: " + std::to_string(seconds) + " s, " + std::to_string(kStaying) +
                " staying and " + std::to_string(kComing) + " coming and going clients";
    run.sent = "server sent     broadcasts " + std::to_string(broadcasts) +
               " (refused for some client " + std::to_string(refused_to_all) + "), direct " +
               std::to_string(directs) + " (refused " + std::to_string(refused_direct) + ")";
    return soak::Report(run);
}
