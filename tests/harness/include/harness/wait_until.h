#pragma once

#include <chrono>
#include <functional>

namespace crest::harness {

// Polls `pred` every `poll` until it holds or `timeout` passes; returns the
// last answer of `pred`.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout,
               std::chrono::milliseconds poll = std::chrono::milliseconds(10));

}  // namespace crest::harness
