#pragma once
// What a receiver is set up with; the waits are settings so tests run fast.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screencast/frame_joiner.h"

namespace crest::cast {

inline constexpr std::uint16_t kDefaultScreenCastPort = 30000;
inline constexpr std::size_t kMaxClientFilter = 22;

struct ReceiverSettings {
    std::uint16_t port = kDefaultScreenCastPort;
    std::string bind_address = "0.0.0.0";
    std::string client_filter;  // dotted IPv4 the sender must have; empty: any
    std::size_t read_size = 15000;
    std::size_t chunk_queue_chunks = 256;
    std::size_t frame_queue_frames = 8;
    std::size_t frame_queue_bytes = 64u << 20;
    std::size_t max_frame_bytes = kDefaultMaxFrameBytes;
    std::chrono::milliseconds poll_interval{100};  // how often idle threads look at stop
    std::chrono::milliseconds no_connection_wait{10};
    std::chrono::milliseconds decode_pause{5};  // after each decoded frame
    // Frames decoded in parallel. More than four gain little on a stream of
    // predicted pictures (each waits for the rows of the one before), and
    // every thread more costs an empty unit per frame to settle.
    int decoder_threads = 4;
    std::string dump_path = "Titanic.ts";  // show mode 1 appends every frame here
};

}  // namespace crest::cast
