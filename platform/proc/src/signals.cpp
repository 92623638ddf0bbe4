/*
 * Keeps a write to a closed pipe or socket from ending the program through SIGPIPE, either
 * process-wide by ignoring the signal or for one thread while a ThreadBrokenPipeBlock lives.
 */
#include "platform/proc/signals.h"

#include <pthread.h>

#include <ctime>

namespace crest::proc {
namespace {

sigset_t BrokenPipeOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

}  // namespace

void IgnoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

ThreadBrokenPipeBlock::ThreadBrokenPipeBlock() {
    const sigset_t pipe = BrokenPipeOnly();
    ::pthread_sigmask(SIG_BLOCK, &pipe, &saved_);
    was_blocked_ = sigismember(&saved_, SIGPIPE) == 1;
}

ThreadBrokenPipeBlock::~ThreadBrokenPipeBlock() {
    if (was_blocked_) return;  // an outer block goes on
    const sigset_t pipe = BrokenPipeOnly();
    // A zero timeout only polls. Pending signals are consumed before the old mask returns, since
    // unblocking would deliver them.
    const timespec now{0, 0};
    while (::sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace crest::proc
