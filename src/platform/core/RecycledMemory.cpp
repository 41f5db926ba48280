// Free lists by size class, one set per thread.
#include "platform/core/RecycledMemory.h"

#include <array>
#include <new>

namespace Platform::RecycledMemory {

namespace {
constexpr std::size_t kGranule = 32;
constexpr std::size_t kClassCount = 64;  // blocks up to 2 KB are kept

// The address sanitizer must see every block freed, to catch a use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
std::size_t ClassSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

class FreeLists {
public:
    FreeLists() { alive = true; }
    ~FreeLists() {
        alive = false;
        for (FreeBlock*& head : _heads) {
            while (FreeBlock* block = head) {
                head = block->next;
                ::operator delete(block);
            }
        }
    }
    FreeBlock*& Head(std::size_t sizeClass) { return _heads[sizeClass]; }

    // False before the thread's lists are made and after they are gone (blocks freed by late
    // destructors at exit go straight back to the heap).
    static thread_local bool alive;

private:
    std::array<FreeBlock*, kClassCount> _heads{};
};

thread_local bool FreeLists::alive = false;

FreeLists* ThreadLists() {
    thread_local FreeLists lists;
    return FreeLists::alive ? &lists : nullptr;
}
}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (!kRecycle || sizeClass >= kClassCount) return ::operator new(size);
    if (FreeLists* lists = ThreadLists()) {
        if (FreeBlock* block = lists->Head(sizeClass)) {
            lists->Head(sizeClass) = block->next;
            return block;
        }
    }
    return ::operator new(ClassSize(sizeClass));
}

void Free(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    const std::size_t sizeClass = ClassOf(size);
    if (!kRecycle || sizeClass >= kClassCount) {
        ::operator delete(memory);
        return;
    }
    FreeLists* lists = FreeLists::alive ? ThreadLists() : nullptr;
    if (!lists) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = lists->Head(sizeClass);
    lists->Head(sizeClass) = block;
}

}  // namespace Platform::RecycledMemory
