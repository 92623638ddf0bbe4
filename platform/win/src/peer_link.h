#pragma once
// This process's socket for messages from the suite's other processes, and
// the sending side towards theirs.

#include <atomic>
#include <mutex>

#include "peer_wire.h"

namespace crest::win::detail {

class PeerLink {
  public:
    static PeerLink& Instance();

    // Binds "<pid>.sock", starts the listening thread and publishes the
    // window table. Once per process, at its first window; later calls do
    // nothing.
    void Start();
    // Rewrites the published table (after the process started listening).
    void Publish();
    // The same for a window that moved: at once, or at the end of the
    // calling thread's loop turn when a move of this turn was written.
    void PublishSoon();
    // One datagram to the socket of process `pid`; false when it could not
    // be handed over (no such socket, queue full).
    bool Send(int pid, const WireMessage& message);

  private:
    void Listen(int fd);
    void Write();
    void EndOfTurn();

    std::once_flag start_once_;
    std::atomic<bool> started_{false};
    std::mutex send_mutex_;  // guards send_fd_
    int send_fd_ = -1;
    std::mutex publish_mutex_;  // serialises rewrites of the table
};

}  // namespace crest::win::detail
