#pragma once
// The bytes a client sent that do not yet form a whole frame. Grown as the
// client's frames need it, not allocated up front.

#include <cstddef>
#include <span>
#include <vector>

namespace relaynet {

class PendingBytes {
  public:
    void Append(std::span<const std::byte> bytes);
    std::span<const std::byte> view() const;
    std::size_t size() const { return buffer_.size() - start_; }
    bool empty() const { return size() == 0; }
    // Drops `count` bytes from the front.
    void Consume(std::size_t count);
    // Drops everything and gives the memory back.
    void Clear();

  private:
    std::vector<std::byte> buffer_;
    std::size_t start_ = 0;  // bytes before this are consumed
};

}  // namespace relaynet
