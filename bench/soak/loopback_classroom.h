#pragma once
// The classroom server of a soak run: listening on loopback, its loop on a
// thread of its own, stopped when the run ends.

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "comm/comm_log.h"
#include "comm/server_events.h"
#include "comm/tcp_server.h"
#include "process_figures.h"
#include "soak_run.h"

namespace soak {

class LoopbackClassroom {
  public:
    LoopbackClassroom() : server_(log_, Options()) {}
    ~LoopbackClassroom() { Stop(); }
    LoopbackClassroom(const LoopbackClassroom&) = delete;
    LoopbackClassroom& operator=(const LoopbackClassroom&) = delete;

    crest::comm::CTcpServer& server() { return server_; }

    // Runs the loop with `events`; the port it listens on, or nullopt (said
    // on stderr as `program`'s) when it does not.
    std::optional<int> Start(crest::comm::ServerEvents& events, const char* program) {
        server_.SetEvents(&events);
        loop_ = std::thread([this] { server_.RunEventLoop(0); });
        const auto bound = server_.WaitUntilListening(std::chrono::seconds(60));
        if (!bound) {
            std::fprintf(stderr, "%s: the server did not listen\n", program);
            Stop();
        }
        return bound;
    }

    // Once the gone students have left the table and the figures settled.
    ProcessFigures SettledFigures() {
        WaitFor([this] { return server_.ClientCount() == 0; }, std::chrono::seconds(60));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return ReadProcessFigures();
    }

    void Stop() {
        if (!loop_.joinable()) return;
        server_.Stop();
        loop_.join();
    }

  private:
    static crest::comm::ServerOptions Options() {
        crest::comm::ServerOptions options;
        options.listen_address = "127.0.0.1";
        options.backlog = 128;
        return options;
    }

    crest::comm::CommLog log_{nullptr};
    crest::comm::CTcpServer server_;
    std::thread loop_;
};

}  // namespace soak
