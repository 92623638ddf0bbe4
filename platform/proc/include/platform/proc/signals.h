#pragma once
// Broken pipes: a peer that closes its end of a socket or pipe while this
// process writes to it must cost that write (EPIPE), never the process.

#include <signal.h>

namespace crest::proc {

// Every program of the suite calls this first in main: SIGPIPE is ignored
// for the whole process. Children started through StartHidden get every
// signal at its default again.
void IgnoreBrokenPipes();

// For a library's own thread that writes to sockets through code that cannot
// pass MSG_NOSIGNAL (libevent writes with writev), so that a host that left
// SIGPIPE at its default is safe too. While the object lives SIGPIPE is
// blocked on the calling thread: the signal a write raises is directed at
// that thread, so it stays pending there instead of ending the process. On
// the way out a pending one is taken off before the old mask returns. Nests.
class ThreadBrokenPipeBlock {
  public:
    ThreadBrokenPipeBlock();
    ~ThreadBrokenPipeBlock();
    ThreadBrokenPipeBlock(const ThreadBrokenPipeBlock&) = delete;
    ThreadBrokenPipeBlock& operator=(const ThreadBrokenPipeBlock&) = delete;

  private:
    sigset_t saved_;
    bool was_blocked_ = false;
};

}  // namespace crest::proc
