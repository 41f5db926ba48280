// The replaced global operator new that feeds AllocationCounter.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// The sanitizers bring their own operator new; replacing it there would hide their checks.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define BV_COUNT_ALLOCATIONS 1
#endif

namespace Bench {

namespace {
// Constant-initialized, so allocations made by other files' static constructors are already
// counted correctly. Relaxed order is enough throughout: the counter guards no other data, so only
// the sum matters.
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};

#ifdef BV_COUNT_ALLOCATIONS
// Stops a trace from starting another on the same thread if something inside it allocates through
// operator new, which would otherwise recurse. Being thread-local, it leaves other threads free to
// trace meanwhile.
thread_local bool t_inTrace = false;

// Works from stack buffers and writes straight to the descriptor; backtrace_symbols_fd, unlike
// backtrace_symbols, returns no heap array.
void TraceAllocation(std::size_t size) {
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    char line[64];
    const int length = snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    // The longest text, with a 20-digit size, is 42 characters, so length never exceeds the
    // 64-byte buffer. The empty branch only consumes the result of write: a failed write is
    // ignored.
    if (length > 0 && write(STDERR_FILENO, line, static_cast<size_t>(length)) < 0) {}
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_inTrace = false;
}
#endif
}  // namespace

}  // namespace Bench

#ifdef BV_COUNT_ALLOCATIONS
namespace {
void* CountedAllocation(std::size_t size) {
    // Counted before the memory is obtained, so a request that ends in bad_alloc counts too.
    Bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    Bench::TraceAllocation(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
    Bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 give 163
    // / 64 * 64 = 128. A size of 0 rounds to 0, and the next line then asks for one whole
    // alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded ? rounded : align)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
// Goes through the throwing path, so it is counted and traced the same way, and turns the
// exception into the null that nothrow callers test for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAlignedAllocation(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAlignedAllocation(size, alignment); }
// Memory from malloc and from aligned_alloc is both released by free, so every form below can
// ignore size and alignment. Nothing is subtracted from the counter: it tells allocations made,
// not blocks still alive.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif

namespace Bench {

bool AllocationCounter::IsAvailable() {
#ifdef BV_COUNT_ALLOCATIONS
    return true;
#else
    return false;
#endif
}

uint64_t AllocationCounter::Total() { return g_allocations.load(std::memory_order_relaxed); }

void AllocationCounter::SetTracing(bool on) {
    // Read once, on the first call, so later changes to the environment have no effect. Only
    // presence is tested, not the value.
    static const bool wanted = std::getenv("BRICKVOLLEY_TRACE_ALLOCATIONS") != nullptr;
    g_tracing.store(on && wanted, std::memory_order_relaxed);
}

}  // namespace Bench
