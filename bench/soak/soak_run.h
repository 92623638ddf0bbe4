#pragma once
// What the two soak runs share: the clients' process, made before the
// server's threads so the server's figures are its own, and the report that
// prints and judges a run.
//
// A run begins with a short warm-up: a few clients come, talk and go, so the
// code the run executes is paged in and every thread has made its first
// allocations before the start figure is taken. The run's figures are then
// judged against that start; the figure before the warm-up is printed too.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "process_figures.h"
#include "soak_texts.h"

namespace soak {

struct ClientReport {
    Tally tally;
    std::int64_t connects = 0;
    bool ended = false;  // every staying client had the server's end text
};

// Forks the clients' process at once (call it before any thread is made):
// the child waits for the server's port, runs `warm_up`, says so, waits for
// the word to go on, runs `clients` and sends back its report; the parent
// carries on.
class ClientProcess {
  public:
    ClientProcess(const std::function<void(int port)>& warm_up,
                  const std::function<ClientReport(int port)>& clients);
    bool ok() const { return child_ > 0; }
    // Tells the clients the port: the warm-up starts.
    bool WarmUp(int port);
    // True once the warm-up's clients have gone; waits at most `wait`.
    bool WarmedUp(std::chrono::milliseconds wait);
    // The clients' run starts.
    bool Go();
    // Waits for the report and the child's end; nullopt when none came.
    std::optional<ClientReport> Finish();

  private:
    pid_t child_ = -1;
    int start_ = -1;
    int report_ = -1;
};

// Polls `done` until it holds or `limit` passes.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit);

struct RunResult {
    std::string title;           // the first line
    std::string sent;            // what the server sent, one line
    Tally server;                // what the server saw of the clients' texts
    bool server_counts = true;   // false: the clients send nothing to count
    bool server_finals = false;  // every staying client's last number came
    std::optional<ClientReport> clients;
    ProcessFigures first;  // before the warm-up
    ProcessFigures start, highest, end;
};

// Prints the run; 0 when nothing was lost, cut or out of order and the
// figures came back within 10 % of the start, else 1.
int Report(const RunResult& run);

}  // namespace soak
