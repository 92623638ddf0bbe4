#pragma once
// The state the board reports to the session that opened it: 1 when its
// page content is ready, 0 when it closed. Both hold the cell, so either
// may go first and the other still reads and writes live memory.

#include <atomic>
#include <cstdint>
#include <memory>

namespace crest::ink {

class OwnerState {
  public:
    std::uint8_t Get() const { return value_.load(); }
    void Set(std::uint8_t v) { value_.store(v); }

  private:
    std::atomic<std::uint8_t> value_{0};
};

using OwnerStateCell = std::shared_ptr<OwnerState>;

}  // namespace crest::ink
