#include "relaynet/pending_bytes.h"

namespace relaynet {

void PendingBytes::Append(std::span<const std::byte> bytes) {
    // Moving the live bytes to the front keeps the buffer near the size of
    // one frame however long the client streams.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::span<const std::byte> PendingBytes::view() const {
    return std::span<const std::byte>(buffer_).subspan(start_);
}

void PendingBytes::Consume(std::size_t count) {
    start_ += count < size() ? count : size();
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
}

void PendingBytes::Clear() {
    std::vector<std::byte>().swap(buffer_);
    start_ = 0;
}

}  // namespace relaynet
