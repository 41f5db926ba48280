// Short-lived lists for the engine's walks that keep their memory from one use to the next.
#pragma once

#include <utility>
#include <vector>

namespace Platform {

// A vector borrowed for one scope, handed back empty with its capacity at the end of it, so that
// work done every frame allocates nothing once the lists have grown. Scopes may nest (a callback
// inside a walk starting another walk): each one borrows its own. One pool per thread.
template <class T>
class ScratchList {
public:
    ScratchList() : _items(Borrow()) {}
    ~ScratchList() {
        _items.clear();
        Pool().push_back(std::move(_items));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    static std::vector<std::vector<T>>& Pool() {
        thread_local std::vector<std::vector<T>> pool;
        return pool;
    }
    static std::vector<T> Borrow() {
        std::vector<std::vector<T>>& pool = Pool();
        if (pool.empty()) return {};
        std::vector<T> items = std::move(pool.back());
        pool.pop_back();
        return items;
    }

    std::vector<T> _items;  // empty when borrowed
};

}  // namespace Platform
