#pragma once
// Waiting for sockets to take bytes again, for a sending thread whose
// frames found their connections' output full.

#include <chrono>
#include <vector>

namespace crest::comm {

// Waits until one of `sockets` can be written to, or has ended, or the
// deadline passes; false at the deadline.
bool WaitWritable(const std::vector<int>& sockets, std::chrono::steady_clock::time_point deadline);

}  // namespace crest::comm
