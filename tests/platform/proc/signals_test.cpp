#include "platform/proc/signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "helper.h"
#include "platform/proc/process.h"

namespace {

using namespace std::chrono_literals;

int RunHelper(const std::vector<std::string>& args) {
    auto child = crest::proc::StartHidden(proc_test::HelperPath(), args);
    if (!child || !child->Wait(120s)) return -1;
    return child->exit_code();
}

// A program ends on a broken pipe unless it asked first; what it asked for
// does not reach the programs it starts.
TEST(BrokenPipes, IgnoredForTheProgramThatAsks) {
    crest::proc::IgnoreBrokenPipes();  // this program asks; its child does not
    EXPECT_EQ(RunHelper({"broken-pipe"}), 128 + SIGPIPE);
    EXPECT_EQ(RunHelper({"broken-pipe", "ignore"}), 0);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &action, nullptr);
}

bool PipeSignalPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

bool PipeSignalBlocked() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGPIPE) == 1;
}

// In a process that leaves SIGPIPE at its default (this one), a thread under
// the block writes to a socket whose peer is gone and lives; afterwards no
// signal is left pending and the thread's mask is as before, nested or not.
TEST(BrokenPipes, ABlockedThreadLivesThroughABrokenSocket) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &action, nullptr);
    bool wrote_epipe = false, pending_inside = false, blocked_after_inner = false;
    bool blocked_after = true, pending_after = true;
    std::thread([&] {
        {
            crest::proc::ThreadBrokenPipeBlock outer;
            {
                crest::proc::ThreadBrokenPipeBlock inner;
                int fds[2];
                ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
                ::close(fds[1]);
                wrote_epipe = ::send(fds[0], "x", 1, 0) < 0 && errno == EPIPE;
                ::close(fds[0]);
                pending_inside = PipeSignalPending();
            }
            blocked_after_inner = PipeSignalBlocked();
        }
        blocked_after = PipeSignalBlocked();
        pending_after = PipeSignalPending();
    }).join();
    EXPECT_TRUE(wrote_epipe);
    EXPECT_TRUE(pending_inside) << "the write did raise the signal";
    EXPECT_TRUE(blocked_after_inner) << "the outer block still holds";
    EXPECT_FALSE(blocked_after);
    EXPECT_FALSE(pending_after);
}

}  // namespace
