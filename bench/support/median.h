#pragma once
// The median of a benchmark's rounds: a loaded machine's stray stall then
// shows in one round rather than in the figure.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace crest::bench {

// The middle value, or the mean of the two middle ones; 0 for no rounds.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace crest::bench
