/*
 * Passes trace lines to one process-wide sink, created on first use, and drops them while no sink
 * is set.
 */
#include "drawing/board/debug_trace.h"

#include <utility>

namespace crest::ink {
namespace {
std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}
}  // namespace

void DebugTrace(std::string_view line) {
    if (auto& sink = Sink()) sink(line);
}

void SetDebugTraceSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace crest::ink
