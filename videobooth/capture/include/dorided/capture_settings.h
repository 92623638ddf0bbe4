#pragma once
// The camera pipeline's waits and seams, as settings so tests and
// benchmarks can change them.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace crest::booth {

struct CaptureSettings {
    using Clock = std::chrono::steady_clock;

    // The shown pictures are paced to at most one per interval on average
    // (never two closer than half of it), while every camera picture is
    // still read and decoded, so the newest one is shown; zero shows them all.
    std::chrono::microseconds pacing_interval{20000};
    // How long TakePhoto waits for the next picture to be written.
    std::chrono::milliseconds photo_timeout{5000};
    // Decoding failures in a row that end the decoding thread.
    int decode_error_limit = 5;
    // The camera list used to number cameras that share a name; the
    // enumerator's list when empty.
    std::function<std::vector<std::string>()> list_devices;
    // Called on the decoding thread for each picture shown: when its packet
    // was read and when the sink had drawn it (for latency measurements).
    std::function<void(Clock::time_point read, Clock::time_point shown)> on_shown;
};

}  // namespace crest::booth
