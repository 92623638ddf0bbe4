/*
 * Takes one snapshot of the process's memory, descriptors and threads from /proc and the
 * allocator, and offers the steps to merge, judge and print snapshots. A caller folds each new
 * snapshot into a running maximum, then tests the last one against an earlier start. A key absent
 * from /proc reads as 0. The parser for a run's length is here as well.
 */
#include "process_figures.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace soak {
namespace {

std::size_t StatusNumber(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The key must open the line, so callers pass the colon too. "Threads:  12" gives 12.
        if (line.rfind(key, 0) != 0) continue;
        const std::size_t at = line.find_first_of("0123456789");
        return at == std::string::npos ? 0 : std::stoul(line.substr(at));
    }
    return 0;
}

}  // namespace

ProcessFigures ReadProcessFigures() {
    ProcessFigures figures;
    figures.resident_kib = StatusNumber("VmRSS:");
    figures.anonymous_kib = StatusNumber("RssAnon:");
    figures.file_kib = StatusNumber("RssFile:");
    figures.threads = StatusNumber("Threads:");
    // The allocator counts in bytes; the figures are in KiB.
    const struct mallinfo2 heap = ::mallinfo2();
    figures.heap_used_kib = heap.uordblks / 1024;
    figures.heap_free_kib = heap.fordblks / 1024;
    std::error_code error;
    // The error_code forms end the walk instead of throwing. The walk's own open directory is
    // counted too, alike in each snapshot.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++figures.descriptors;
    }
    return figures;
}

// Taken field by field, so the result can mix peaks from different moments.
ProcessFigures Highest(const ProcessFigures& a, const ProcessFigures& b) {
    ProcessFigures highest;
    highest.resident_kib = std::max(a.resident_kib, b.resident_kib);
    highest.anonymous_kib = std::max(a.anonymous_kib, b.anonymous_kib);
    highest.file_kib = std::max(a.file_kib, b.file_kib);
    highest.heap_used_kib = std::max(a.heap_used_kib, b.heap_used_kib);
    highest.heap_free_kib = std::max(a.heap_free_kib, b.heap_free_kib);
    highest.descriptors = std::max(a.descriptors, b.descriptors);
    highest.threads = std::max(a.threads, b.threads);
    return highest;
}

bool BackNearStart(const ProcessFigures& start, const ProcessFigures& end, double share) {
    // Only growth is limited: at 0.10, a start of 20 passes with 21 and fails with 23.
    const auto within = [share](std::size_t first, std::size_t last) {
        return static_cast<double>(last) <= static_cast<double>(first) * (1 + share);
    };
    // The heap, anonymous and file figures are reported but not judged.
    return within(start.resident_kib, end.resident_kib) &&
           within(start.descriptors, end.descriptors) && within(start.threads, end.threads);
}

std::string Describe(const char* when, const ProcessFigures& figures) {
    char line[240];
    std::snprintf(line, sizeof(line),
                  "%-8s resident %8zu KiB (own %8zu, files %8zu; heap used %6zu, free %6zu)  "
                  "descriptors %5zu  threads %4zu",
                  when, figures.resident_kib, figures.anonymous_kib, figures.file_kib,
                  figures.heap_used_kib, figures.heap_free_kib, figures.descriptors,
                  figures.threads);
    return line;
}

int SecondsFromArguments(int argc, char** argv) {
    if (argc < 2) return 600;
    const std::string_view text(argv[1]);
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole argument must be a positive number: "60s" stops at the "s" and gives 0.
    if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) return 0;
    return seconds;
}

}  // namespace soak
