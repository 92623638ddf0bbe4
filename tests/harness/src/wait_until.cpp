/*
 * Polls a condition until it holds or time runs out.
 */
#include "harness/wait_until.h"

#include <thread>

namespace crest::harness {

bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout,
               std::chrono::milliseconds poll) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred()) return true;
        // Asked once more, so a condition that became true around the deadline still counts.
        if (std::chrono::steady_clock::now() >= deadline) return pred();
        std::this_thread::sleep_for(poll);
    }
}

}  // namespace crest::harness
