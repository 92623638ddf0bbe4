/*
 * Gives the frame tests a sink that keeps what a Reassembler reports, and a byte view for feeding
 * it. Totals add up over the sink's whole life.
 */
#pragma once
// Collects what a reassembly delivers, as texts.

#include <string>
#include <vector>

#include "common/frame/frame_parser.h"
#include "common/frame/reassembler.h"

namespace crest::frame::testing {

struct RecordingSink : ReassemblySink {
    std::vector<std::string> texts;
    std::vector<std::size_t> sizes;
    std::size_t glue_steps = 0;
    std::size_t stray_bytes = 0;
    std::size_t dropped_partials = 0;

    void OnFrame(std::span<const std::byte> frame) override {
        // Stored as a string of its own, so it outlives the frame's bytes; texts and sizes share
        // their index.
        texts.emplace_back(PayloadText(frame));
        sizes.push_back(frame.size());
    }
    void OnGlueStep(const GlueStep&) override { ++glue_steps; }
    void OnStrayRead(std::size_t size) override { stray_bytes += size; }
    void OnPartialDropped(std::size_t) override { ++dropped_partials; }
};

// The view owns nothing: the string must outlive its use.
inline std::span<const std::byte> Bytes(const std::string& s) {
    return std::as_bytes(std::span(s.data(), s.size()));
}

}  // namespace crest::frame::testing
