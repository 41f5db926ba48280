// List shuffling and swapping on one generator shared by the whole program.
#pragma once

#include <random>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace Packs {

class ListUtilities {
public:
    // Made at first use, seeded once from the shared engine generator (the clock, or --seed).
    static std::mt19937_64& Rnd();

    // Fisher-Yates from the end; every order equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            const size_t k = pick(Rnd());
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Equal indexes do nothing, without a range check; a bad index is logged and changes nothing.
    template <class T>
    static void Swap(std::vector<T>& list, int index1, int index2) {
        if (index1 == index2) return;
        const int count = static_cast<int>(list.size());
        if (index1 < 0 || index2 < 0 || index1 >= count || index2 >= count) {
            Platform::Log::Error("Cannot Swap With Wrong Index");
            return;
        }
        std::swap(list[index1], list[index2]);
    }
};

}  // namespace Packs
