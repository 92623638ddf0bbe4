#pragma once
// Buffers for the bytes the server moves in bulk (the frames it sends, each
// connection's receive buffer), kept by size class and reused. A frame sent
// to many clients is let go of on whichever worker wrote it out last; freed
// there, its memory would stay in that worker's allocator cache, thirty
// workers over, long after the clients went. Kept here it serves the next
// send, and Trim gives what is kept back to the system once the clients that
// needed it have gone.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace relaynet {

class BufferPool;

// One block of bytes, shared by the references to it; the last reference
// hands it back to its pool (or frees it, for one made apart from a pool).
class Buffer {
  public:
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {data(), size_}; }

  private:
    friend class BufferPool;
    friend class BufferRef;
    Buffer(BufferPool* pool, int size_class, std::size_t capacity)
        : pool_(pool), size_class_(size_class), capacity_(capacity) {}

    BufferPool* const pool_;  // null: not kept by a pool
    const int size_class_;
    const std::size_t capacity_;
    std::size_t size_ = 0;
    std::atomic<int> refs_{0};
};

class BufferRef {
  public:
    BufferRef() = default;
    // A buffer of its own holding `bytes`, for the rare sends no pool serves.
    static BufferRef Copy(std::string_view bytes);
    BufferRef(const BufferRef& other) : buffer_(other.buffer_) { Hold(); }
    BufferRef(BufferRef&& other) noexcept : buffer_(other.buffer_) { other.buffer_ = nullptr; }
    BufferRef& operator=(BufferRef other) noexcept {
        std::swap(buffer_, other.buffer_);
        return *this;
    }
    ~BufferRef() { reset(); }

    explicit operator bool() const { return buffer_ != nullptr; }
    Buffer* operator->() const { return buffer_; }
    Buffer& operator*() const { return *buffer_; }
    void reset();

  private:
    friend class BufferPool;
    explicit BufferRef(Buffer* buffer) : buffer_(buffer) { Hold(); }
    void Hold() {
        if (buffer_) buffer_->refs_.fetch_add(1, std::memory_order_relaxed);
    }

    Buffer* buffer_ = nullptr;
};

class BufferPool {
  public:
    BufferPool() = default;
    // Every buffer must have come back by then.
    ~BufferPool();
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // A buffer of `size` bytes (their contents undefined), from the kept ones
    // when one of its class is there. Buffers larger than the largest class
    // are not kept.
    BufferRef Get(std::size_t size);
    // A buffer holding a copy of `bytes`.
    BufferRef Copy(std::string_view bytes);
    // Frees every kept buffer and hands the freed heap back to the system.
    void Trim();
    std::size_t kept_bytes() const;

    static constexpr std::size_t kSmallest = 64;
    static constexpr int kClasses = 11;  // 64 bytes to 64 KiB

  private:
    friend class BufferRef;
    void Return(Buffer* buffer);

    mutable std::mutex mutex_;  // guards kept_ and kept_bytes_; innermost
    std::array<std::vector<Buffer*>, kClasses> kept_;
    std::size_t kept_bytes_ = 0;
};

}  // namespace relaynet
