// Memory for what the engine makes and drops all the time (frame routines and their records):
// blocks kept by size when freed and handed out again, so that a steady game allocates nothing.
#pragma once

#include <cstddef>

namespace Platform::RecycledMemory {

// A block of at least size bytes, aligned as operator new aligns. Blocks too big to keep come
// from operator new every time.
void* Allocate(std::size_t size);
// Takes back a block of Allocate with the same size, on any thread.
void Free(void* memory, std::size_t size) noexcept;

// For std::allocate_shared and the containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { Free(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Platform::RecycledMemory
