// 300 loopback clients send framed texts to the message server; the figures
// are messages per second and the 99th-percentile latency from the client's
// send to the host window's handler (and to a sink on the delivery thread,
// without the window), beside a plain Boost.Asio server that cuts the same
// frames and echoes them, in alternating rounds of the same run.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio.hpp>

#include "median.h"
#include "platform/win/win.h"
#include "relaynet/message_server.h"
#include "relaynet/net_event.h"

namespace {

namespace asio = boost::asio;
namespace win = crest::win;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 300;
constexpr int kSenderThreads = 30;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

std::string Frame(const std::string& text) {
    std::string frame(28, '\0');
    frame[0] = 4;
    std::memcpy(frame.data() + 1, "HEAD", 4);
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    std::memcpy(frame.data() + 12, &length, 4);
    frame += text;
    frame.push_back('\0');
    return frame;
}

// Latency samples of one run, in nanoseconds.
class Samples {
  public:
    void Add(std::int64_t sent_at) {
        const std::int64_t latency = Now() - sent_at;
        std::lock_guard lock(mutex_);
        samples_.push_back(latency);
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }
    double P99Microseconds() {
        std::lock_guard lock(mutex_);
        if (samples_.empty()) return 0;
        std::sort(samples_.begin(), samples_.end());
        return samples_[samples_.size() * 99 / 100] / 1000.0;
    }

  private:
    std::mutex mutex_;  // guards samples_
    std::vector<std::int64_t> samples_;
};

// Reads "T<nanoseconds> ..." texts.
void Sample(Samples& samples, const char* text) {
    if (text[0] == 'T') samples.Add(std::strtoll(text + 1, nullptr, 10));
}

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Every client sends `per_client` texts, one per client per round; `pace` > 0
// spaces the rounds. Echoed bytes are read and dropped.
void RunClients(int port, int per_client, std::chrono::microseconds pace) {
    std::vector<std::thread> threads;
    std::atomic<int> connected{0};
    for (int t = 0; t < kSenderThreads; ++t) {
        threads.emplace_back([=, &connected] {
            std::vector<int> fds;
            for (int i = t; i < kClients; i += kSenderThreads) {
                const int fd = Connect(port);
                if (fd < 0) continue;
                const std::string name = "****CLIENTIPIS****,c" + std::to_string(i);
                const std::string reg = Frame(name);
                ::send(fd, reg.data(), reg.size(), MSG_NOSIGNAL);
                fds.push_back(fd);
            }
            // Every client is connected and registered before the first text.
            ++connected;
            while (connected.load() < kSenderThreads) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string padding(40, 'p');
            auto next = Clock::now();
            char drain[65536];
            for (int round = 0; round < per_client; ++round) {
                for (int fd : fds) {
                    const std::string frame = Frame("T" + std::to_string(Now()) + " " + padding);
                    ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
                    while (::recv(fd, drain, sizeof(drain), MSG_DONTWAIT) > 0) {
                    }
                }
                if (pace.count() > 0) {
                    next += pace;
                    std::this_thread::sleep_until(next);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (int fd : fds) ::close(fd);
        });
    }
    for (auto& thread : threads) thread.join();
}

// The host window of the message server, on a thread with a message loop.
class Host {
  public:
    explicit Host(Samples& samples) {
        std::promise<win::Hwnd> ready;
        thread_ = std::thread([&] {
            win::MessageWindow window(win::WindowSpec::Of("BenchHost", "BenchHost"),
                                      [&](win::Message& m) -> win::Lresult {
                                          if (m.id == relaynet::kWmNetEventMsg)
                                              Sample(samples,
                                                     reinterpret_cast<const char*>(m.lparam));
                                          if (m.id == win::kWmUser + 1) win::PostQuitMessage(0);
                                          return 0;
                                      });
            ready.set_value(window.hwnd());
            win::Message m;
            while (win::GetMessage(m)) win::DispatchMessage(m);
        });
        hwnd_ = ready.get_future().get();
    }
    ~Host() {
        win::PostMessage(hwnd_, win::kWmUser + 1);
        thread_.join();
    }
    win::Hwnd hwnd() const { return hwnd_; }

  private:
    std::thread thread_;
    win::Hwnd hwnd_ = 0;
};

// A plain Boost.Asio server: cuts frames, samples their latency, echoes them.
class EchoServer {
  public:
    explicit EchoServer(Samples& samples)
        : samples_(samples),
          acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        acceptor_.listen(512);
        Accept();
        const unsigned threads = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
    }
    ~EchoServer() {
        io_.stop();
        for (auto& thread : threads_) thread.join();
    }
    int port() const { return acceptor_.local_endpoint().port(); }

  private:
    struct Session : std::enable_shared_from_this<Session> {
        Session(asio::ip::tcp::socket s, Samples& samples)
            : socket(std::move(s)), samples(samples) {}
        void Read() {
            socket.async_read_some(
                asio::buffer(buffer), [self = shared_from_this()](auto error, std::size_t n) {
                    if (error) return;
                    self->pending.append(self->buffer, n);
                    self->Cut();
                    auto out = std::make_shared<std::string>(self->buffer, n);
                    asio::async_write(self->socket, asio::buffer(*out),
                                      [self, out](auto write_error, std::size_t) {
                                          if (!write_error) self->Read();
                                      });
                });
        }
        void Cut() {
            std::size_t at = 0;
            while (pending.size() - at >= 28) {
                std::uint32_t length = 0;
                std::memcpy(&length, pending.data() + at + 12, 4);
                if (pending.size() - at < 28 + length) break;
                Sample(samples, pending.c_str() + at + 28);
                at += 28 + length;
            }
            pending.erase(0, at);
        }
        asio::ip::tcp::socket socket;
        Samples& samples;
        char buffer[65536];
        std::string pending;
    };

    void Accept() {
        acceptor_.async_accept(asio::make_strand(io_),
                               [this](auto error, asio::ip::tcp::socket socket) {
                                   if (error) return;
                                   std::make_shared<Session>(std::move(socket), samples_)->Read();
                                   Accept();
                               });
    }

    Samples& samples_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
};

// Events handed to a function on the delivery thread instead of a window:
// what the engine costs without the window layer's synchronous send.
class DirectSink final : public relaynet::HostSink {
  public:
    explicit DirectSink(Samples& samples) : samples_(samples) {}
    void Deliver(int k, std::uintptr_t, std::string payload, std::string) override {
        if (k == 0) Sample(samples_, payload.c_str());
    }

  private:
    Samples& samples_;
};

struct Figures {
    double messages_per_second = 0;
    double p99_us = 0;
};

template <class WaitDone>
Figures Measure(int port, int per_client, std::chrono::microseconds pace, Samples& samples,
                WaitDone wait_done) {
    const auto start = Clock::now();
    RunClients(port, per_client, pace);
    wait_done();
    // Less the pauses of the clients before the first and after the last text.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() - 0.3;
    return {static_cast<double>(samples.count()) / seconds, samples.P99Microseconds()};
}

void WaitFor(Samples& samples, std::size_t count) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (samples.count() < count && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The message server, its events sent to a host window or handed to a sink.
std::optional<Figures> MeasureRelay(int per_client, std::chrono::microseconds pace, bool window) {
    const std::size_t total = static_cast<std::size_t>(kClients) * per_client;
    Samples samples;
    Host host(samples);
    relaynet::Settings settings;
    settings.port_first = 0;  // any free port
    settings.port_last = 0;
    settings.bind_address = "127.0.0.1";
    settings.listen_backlog = 512;
    relaynet::MessageServer server(settings);
    int port = 0;
    std::unique_ptr<relaynet::HostSink> sink;
    if (!window) sink = std::make_unique<DirectSink>(samples);
    if (server.Start("127.0.0.1", 0, host.hwnd(), &port, std::move(sink)) != 0) return std::nullopt;
    const Figures figures =
        Measure(port, per_client, pace, samples, [&] { WaitFor(samples, total); });
    server.Stop();
    return figures;
}

std::optional<Figures> MeasureEcho(int per_client, std::chrono::microseconds pace) {
    const std::size_t total = static_cast<std::size_t>(kClients) * per_client;
    Samples samples;
    EchoServer server(samples);
    return Measure(server.port(), per_client, pace, samples, [&] { WaitFor(samples, total); });
}

using crest::bench::Median;

// Rounds of the three, one after the other, so all see the same machine; the
// figures are the medians of the rounds (a loaded machine's stray stall
// then shows in one round, not in the ratio).
void BM_RelaynetBesideAsioEcho(benchmark::State& state) {
    constexpr int kRounds = 5;
    const int per_client = static_cast<int>(state.range(0));
    const std::chrono::microseconds pace(state.range(1));
    for (auto _ : state) {
        std::vector<double> relay_rate, relay_p99, sink_rate, sink_p99, echo_rate, echo_p99;
        for (int round = 0; round < kRounds; ++round) {
            const auto relay = MeasureRelay(per_client, pace, true);
            const auto echo = MeasureEcho(per_client, pace);
            const auto sink = MeasureRelay(per_client, pace, false);
            if (!relay || !echo || !sink) {
                state.SkipWithError("the message server did not start");
                return;
            }
            relay_rate.push_back(relay->messages_per_second);
            relay_p99.push_back(relay->p99_us);
            echo_rate.push_back(echo->messages_per_second);
            echo_p99.push_back(echo->p99_us);
            sink_rate.push_back(sink->messages_per_second);
            sink_p99.push_back(sink->p99_us);
        }
        state.SetIterationTime(1);
        state.counters["relay_msgs_per_s"] = Median(relay_rate);
        state.counters["relay_p99_us"] = Median(relay_p99);
        state.counters["echo_msgs_per_s"] = Median(echo_rate);
        state.counters["echo_p99_us"] = Median(echo_p99);
        state.counters["sink_msgs_per_s"] = Median(sink_rate);
        state.counters["sink_p99_us"] = Median(sink_p99);
        state.counters["throughput_ratio"] = Median(relay_rate) / Median(echo_rate);
        state.counters["p99_ratio"] = Median(relay_p99) / Median(echo_p99);
    }
}

// (texts per client, pause between rounds in microseconds): full speed, and
// paced at about 6,000 texts per second offered (20 a second per client).
BENCHMARK(BM_RelaynetBesideAsioEcho)
    ->Args({200, 0})
    ->Args({60, 50000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
