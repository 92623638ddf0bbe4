/*
 * Polls several sockets for output room, recomputing the time left each round so that
 * interruptions don't extend the deadline.
 */
#include "writable_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace crest::comm {

bool WaitWritable(const std::vector<int>& sockets, std::chrono::steady_clock::time_point deadline) {
    std::vector<pollfd> watched;
    watched.reserve(sockets.size());
    for (int socket : sockets) watched.push_back({socket, POLLOUT, 0});
    for (;;) {
        // Rounded up: 0.4 ms left waits 1 ms instead of giving up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const int ready = ::poll(watched.data(), watched.size(),
                                 static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        // poll() also reports errors and hang-ups unasked, so an ended socket counts here.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace crest::comm
