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
};

}  // namespace Bench
