#pragma once
// An allocator that maps each object on pages of its own and unmaps them
// when it goes. For the connection objects: they are made by the accept
// thread among blocks that stay for the server's life (client slots, the
// sockets' reactor entries), and freed there they would leave holes the
// allocator keeps resident after the clients went.

#include <sys/mman.h>

#include <cstddef>
#include <new>

namespace relaynet {

template <class T>
class MappedAllocator {
  public:
    using value_type = T;
    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) {}

    T* allocate(std::size_t n) {
        void* block = ::mmap(nullptr, sizeof(T) * n, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) { ::munmap(block, sizeof(T) * n); }

    template <class U>
    bool operator==(const MappedAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const MappedAllocator<U>&) const {
        return false;
    }
};

}  // namespace relaynet
