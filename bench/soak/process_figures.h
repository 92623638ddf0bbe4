#pragma once
// What a soak run watches in the server's process: resident memory, open
// descriptors and threads, read from /proc, and the heap's own count of used
// and freed-but-kept bytes, at the start, at their highest, and at the end;
// and the line that reports them.

#include <cstddef>
#include <string>

namespace soak {

struct ProcessFigures {
    std::size_t resident_kib = 0;
    // Of the resident memory: the process's own (heap, stacks) and mapped
    // files (code and data of the program and its libraries, paged in as
    // they are first used).
    std::size_t anonymous_kib = 0;
    std::size_t file_kib = 0;
    // Of the heap: what live blocks take, and what freed blocks hold that the
    // allocator has not given back (all its arenas together).
    std::size_t heap_used_kib = 0;
    std::size_t heap_free_kib = 0;
    std::size_t descriptors = 0;
    std::size_t threads = 0;
};

ProcessFigures ReadProcessFigures();
// The larger of each figure.
ProcessFigures Highest(const ProcessFigures& a, const ProcessFigures& b);
// True when each end figure is within `share` (0.10: 10 %) above its start.
bool BackNearStart(const ProcessFigures& start, const ProcessFigures& end, double share);
std::string Describe(const char* when, const ProcessFigures& figures);

// The run's length in seconds from argv[1] (default 600); 0 for a bad one.
int SecondsFromArguments(int argc, char** argv);

}  // namespace soak
