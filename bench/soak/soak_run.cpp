/*
 * Runs the clients in a forked child and judges the finished run. Two pipes join the processes:
 * the port goes down, a byte comes back after the warm-up, a second byte down starts the run, and
 * the report comes back last. The parent must therefore call WarmUp, WarmedUp until it is true, Go
 * and Finish in that order. Report then turns the counts and figures into printed lines and an
 * exit code.
 */
#include "soak_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace soak {

ClientProcess::ClientProcess(const std::function<void(int port)>& warm_up,
                             const std::function<ClientReport(int port)>& clients) {
    int start[2];
    int report[2];
    // On either early return child_ stays -1, so ok() is false.
    if (::pipe(start) != 0) return;
    if (::pipe(report) != 0) {
        ::close(start[0]);
        ::close(start[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(start[1]);
        ::close(report[0]);
        int port = 0;
        // The child has closed its copy of the write end, so if the parent ends early this read
        // sees end of file and the child exits instead of waiting on.
        if (::read(start[0], &port, sizeof(port)) != sizeof(port)) ::_exit(2);
        warm_up(port);
        const char warmed = 'w';
        char go = 0;
        if (::write(report[1], &warmed, 1) != 1 || ::read(start[0], &go, 1) != 1) ::_exit(2);
        const ClientReport result = clients(port);
        // The report crosses as raw bytes, which works because both processes are the same
        // program; it must stay free of pointers and owning members. _exit skips the exit handlers
        // and stdio buffers inherited from the parent.
        const bool sent = ::write(report[1], &result, sizeof(result)) == sizeof(result);
        ::_exit(sent ? 0 : 2);
    }
    ::close(start[0]);
    ::close(report[1]);
    // With the child's ends closed here, a child that dies shows up as end of file on the report
    // pipe.
    start_ = start[1];
    report_ = report[0];
}

bool ClientProcess::WarmUp(int port) {
    return start_ >= 0 && ::write(start_, &port, sizeof(port)) == sizeof(port);
}

// Call it only until it returns true: the bytes after the one read here belong to the report.
bool ClientProcess::WarmedUp(std::chrono::milliseconds wait) {
    pollfd watched{report_, POLLIN, 0};
    if (::poll(&watched, 1, static_cast<int>(wait.count())) != 1) return false;
    char warmed = 0;
    return ::read(report_, &warmed, 1) == 1 && warmed == 'w';
}

bool ClientProcess::Go() {
    const char go = 'g';
    return start_ >= 0 && ::write(start_, &go, 1) == 1;
}

std::optional<ClientReport> ClientProcess::Finish() {
    if (child_ <= 0) return std::nullopt;
    ClientReport result;
    const bool got = ::read(report_, &result, sizeof(result)) == sizeof(result);
    ::waitpid(child_, nullptr, 0);
    ::close(start_);
    ::close(report_);
    // A second call then returns nullopt instead of using closed descriptors.
    child_ = -1;
    if (!got) return std::nullopt;
    return result;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it is tried at least once, then about every 50
    // ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

int Report(const RunResult& run) {
    // Matches %lld whatever type int64_t is on the platform.
    const auto n = [](std::int64_t value) { return static_cast<long long>(value); };
    std::printf("%s\n%s\n", run.title.c_str(), run.sent.c_str());
    if (run.clients) {
        const Tally& c = run.clients->tally;
        std::printf(
            "clients got     %lld texts; lost %lld, cut %lld, out of order %lld; "
            "connections %lld\n",
            n(c.received), n(c.lost), n(c.cut), n(c.out_of_order), n(run.clients->connects));
        if (run.server_counts)
            std::printf(
                "server got      %lld texts (%lld sent, and each staying one's last "
                "number); lost %lld, cut %lld, out of order %lld\n",
                n(run.server.received), n(c.sent), n(run.server.lost), n(run.server.cut),
                n(run.server.out_of_order));
    } else {
        std::printf("clients sent no report\n");
    }
    std::printf("%s\n%s\n%s\n%s\n", Describe("first", run.first).c_str(),
                Describe("start", run.start).c_str(), Describe("highest", run.highest).c_str(),
                Describe("end", run.end).c_str());
    // The check for a report comes first, as the later terms read through the optional.
    const bool clean = run.clients && run.clients->ended && run.server_finals &&
                       run.clients->tally.lost == 0 && run.clients->tally.cut == 0 &&
                       run.clients->tally.out_of_order == 0 && run.server.lost == 0 &&
                       run.server.cut == 0 && run.server.out_of_order == 0;
    // Judged against the figure after the warm-up; the earlier one is only printed.
    const bool settled = BackNearStart(run.start, run.end, 0.10);
    if (!clean) std::printf("FAILED: texts lost, cut or out of order, or the run did not end\n");
    if (!settled) std::printf("FAILED: the figures did not come back within 10 %% of the start\n");
    return clean && settled ? 0 : 1;
}

}  // namespace soak
