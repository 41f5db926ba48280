// Counts the program's heap allocations (operator new) between two points, for the benchmarks.
#pragma once

#include <cstdint>

namespace Bench {

class AllocationCounter {
public:
    // False in sanitizer builds, whose allocator is not replaced: the counts then stay 0.
    static bool IsAvailable();
    // Allocations made by any thread since the program started.
    static uint64_t Total();
    // While on, and with BRICKVOLLEY_TRACE_ALLOCATIONS set, each allocation prints its call stack
    // on stderr (for `addr2line -f -C -e brickvolley`), to find what still allocates.
    static void SetTracing(bool on);
};

}  // namespace Bench
