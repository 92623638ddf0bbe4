#pragma once
// Room for the one receive and the one write a connection has outstanding:
// Boost.Asio builds each operation there instead of on the heap of whichever
// worker starts it. Started on one worker and finished on another, every
// operation would otherwise be allocated in one worker's arena and freed
// into another's cache, and the arenas of thirty workers grow with it.
//
// A memory serves one operation at a time (a connection starts its next
// receive, or its next write, only after the last one completed); an
// operation that does not fit goes to the heap.

#include <cstddef>
#include <new>
#include <utility>

namespace relaynet {

class HandlerMemory {
  public:
    HandlerMemory() = default;
    HandlerMemory(const HandlerMemory&) = delete;
    HandlerMemory& operator=(const HandlerMemory&) = delete;

    void* Allocate(std::size_t size) {
        if (!in_use_ && size <= sizeof(storage_)) {
            in_use_ = true;
            return &storage_;
        }
        return ::operator new(size);
    }
    void Deallocate(void* block) {
        if (block == &storage_) {
            in_use_ = false;
        } else {
            ::operator delete(block);
        }
    }

  private:
    alignas(std::max_align_t) unsigned char storage_[512];
    bool in_use_ = false;
};

// The allocator Boost.Asio finds on a handler wrapped by WithMemory.
template <class T>
class HandlerAllocator {
  public:
    using value_type = T;
    explicit HandlerAllocator(HandlerMemory& memory) : memory_(&memory) {}
    template <class U>
    HandlerAllocator(const HandlerAllocator<U>& other) : memory_(other.memory_) {}
    T* allocate(std::size_t n) { return static_cast<T*>(memory_->Allocate(sizeof(T) * n)); }
    void deallocate(T* block, std::size_t) { memory_->Deallocate(block); }
    bool operator==(const HandlerAllocator& other) const { return memory_ == other.memory_; }
    bool operator!=(const HandlerAllocator& other) const { return memory_ != other.memory_; }

  private:
    template <class>
    friend class HandlerAllocator;
    HandlerMemory* memory_;
};

template <class Handler>
class WithMemory {
  public:
    using allocator_type = HandlerAllocator<Handler>;
    WithMemory(HandlerMemory& memory, Handler handler)
        : memory_(memory), handler_(std::move(handler)) {}
    allocator_type get_allocator() const noexcept { return allocator_type(memory_); }
    template <class... Args>
    void operator()(Args&&... args) {
        handler_(std::forward<Args>(args)...);
    }

  private:
    HandlerMemory& memory_;
    Handler handler_;
};

}  // namespace relaynet
