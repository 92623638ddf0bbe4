/*
 * Hands out reference-counted byte buffers and recycles them in lists by power-of-two size class.
 * Get takes a kept buffer of the fitting class or allocates one; when the last BufferRef lets go,
 * reset passes the buffer to Return, which keeps it for a later Get. A buffer made by
 * BufferRef::Copy has no pool and is freed directly. A pool must outlive the buffers taken from
 * it, since each points back to it.
 */
#include "relaynet/buffer_pool.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstring>
#include <new>

namespace relaynet {
namespace {

// The class whose buffers hold `size` bytes; kClasses when none does.
int ClassOf(std::size_t size) {
    int size_class = 0;
    for (std::size_t capacity = BufferPool::kSmallest; capacity < size; capacity <<= 1) {
        // Size kSmallest gives class 0 and kSmallest + 1 gives class 1. Stopping at kClasses also
        // ends the doubling before a huge size could overflow it.
        if (++size_class == BufferPool::kClasses) break;
    }
    return size_class;
}

// Buffers this large (receive buffers, long frames) are mapped on their own,
// so they never grow a worker's heap arena, whose top part the allocator
// keeps resident after the blocks in it are freed.
constexpr std::size_t kMapFrom = 16u << 10;

void* AllocateBlock(std::size_t bytes) {
    if (bytes < kMapFrom) return ::operator new(bytes);
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
}

void Free(Buffer* buffer) {
    // Read before the destructor runs. The sum must equal the one given to AllocateBlock, since it
    // decides between delete and munmap.
    const std::size_t bytes = sizeof(Buffer) + buffer->capacity();
    buffer->~Buffer();
    if (bytes < kMapFrom) {
        ::operator delete(static_cast<void*>(buffer));
    } else {
        ::munmap(buffer, bytes);
    }
}

}  // namespace

BufferRef BufferRef::Copy(std::string_view bytes) {
    void* block = AllocateBlock(sizeof(Buffer) + bytes.size());
    // The null pool makes reset free this buffer instead of returning it.
    auto* buffer = new (block) Buffer(nullptr, BufferPool::kClasses, bytes.size());
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    buffer->size_ = bytes.size();
    return BufferRef(buffer);
}

void BufferRef::reset() {
    Buffer* buffer = std::exchange(buffer_, nullptr);
    // The thread that drops the last reference must see what the others wrote before they let go,
    // hence acquire and release.
    if (buffer == nullptr || buffer->refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (buffer->pool_ != nullptr) {
        buffer->pool_->Return(buffer);
    } else {
        Free(buffer);
    }
}

BufferPool::~BufferPool() {
    for (auto& kept : kept_) {
        for (Buffer* buffer : kept) Free(buffer);
    }
}

BufferRef BufferPool::Get(std::size_t size) {
    const int size_class = ClassOf(size);
    Buffer* buffer = nullptr;
    if (size_class < kClasses) {
        std::lock_guard lock(mutex_);
        auto& kept = kept_[size_class];
        if (!kept.empty()) {
            buffer = kept.back();
            kept.pop_back();
            kept_bytes_ -= buffer->capacity();
        }
    }
    if (buffer == nullptr) {
        // Class 2 gives four times kSmallest. A size beyond the classes gets exactly its own
        // capacity, and Return frees it instead of keeping it.
        const std::size_t capacity = size_class < kClasses ? kSmallest << size_class : size;
        void* block = AllocateBlock(sizeof(Buffer) + capacity);
        buffer = new (block) Buffer(this, size_class, capacity);
    }
    // A recycled buffer still holds its former bytes; only the size is set anew.
    buffer->size_ = size;
    return BufferRef(buffer);
}

BufferRef BufferPool::Copy(std::string_view bytes) {
    BufferRef buffer = Get(bytes.size());
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    return buffer;
}

void BufferPool::Return(Buffer* buffer) {
    if (buffer->size_class_ >= kClasses) {
        Free(buffer);
        return;
    }
    std::lock_guard lock(mutex_);
    kept_[buffer->size_class_].push_back(buffer);
    kept_bytes_ += buffer->capacity();
}

void BufferPool::Trim() {
    std::array<std::vector<Buffer*>, kClasses> kept;
    {
        std::lock_guard lock(mutex_);
        // Taking the lists out lets the buffers be freed without blocking Get and Return.
        kept.swap(kept_);
        kept_bytes_ = 0;
    }
    for (auto& buffers : kept) {
        for (Buffer* buffer : buffers) Free(buffer);
    }
    // Frees the lists' own storage too, before the heap is trimmed.
    kept = {};
    // The buffers came from many threads' arenas, amid other blocks: without
    // this glibc keeps their pages.
    ::malloc_trim(0);
}

std::size_t BufferPool::kept_bytes() const {
    std::lock_guard lock(mutex_);
    return kept_bytes_;
}

}  // namespace relaynet
