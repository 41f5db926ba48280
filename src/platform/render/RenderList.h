// The renderers of one scene in drawing order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Scene.h"

namespace Platform {

class Renderer;

class RenderList : public SceneExtension {
public:
    explicit RenderList(Scene& scene) : _scene(scene) {}
    // Renderers of objects that moved to another scene (kept across loads) join that scene's list.
    ~RenderList() override;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void MarkUnsorted() { _unsorted = true; }
    size_t Count() const { return _count; }

    // By queue, then sorting order, then the order they were added; renderers whose object has
    // moved to another scene are handed to that scene's list first.
    const std::vector<Renderer*>& Sorted();

private:
    // Drawing order: queue, then sorting order, then the order added.
    struct Key {
        int queue;
        int order;
        uint64_t sequence;
        bool operator<(const Key& other) const;
    };
    struct Entry {
        Renderer* renderer;  // null once removed
        Key key;             // as it was when last sorted or added
    };

    // Arrivals or holes beyond this (and a share of the list) are settled without waiting.
    static constexpr size_t kSettleAfter = 64;

    void Rebuild();
    // Folds the frame's arrivals in and drops the removed, in one pass.
    void Settle();
    void CompactEntries();
    // Hands renderers whose object has moved to another scene to that scene's list.
    void HandOverLeavers();

    Scene& _scene;
    std::vector<Entry> _entries;     // in the order added, with holes
    // See Sorted. Renderers come and go by the dozen a frame (balls, effects): a removed one
    // leaves a hole and an added one waits among the arrivals, both settled once when asked.
    std::vector<Renderer*> _sorted;  // null where one was removed
    std::vector<Key> _sortedKeys;    // beside _sorted: each one's key, holes too
    std::vector<Entry> _arrivals;    // added since the last settle, in the order added
    size_t _holes = 0;               // nulls in _sorted
    std::vector<Renderer*> _settledSorted;  // reused by Settle
    std::vector<Key> _settledKeys;          // reused by Settle
    uint64_t _nextSequence = 0;
    uint64_t _departuresSeen = 0;    // the scene's Departures when leavers were last handed over
    size_t _count = 0;               // live entries
    bool _unsorted = false;          // an order changed: _sorted is sorted anew
};

}  // namespace Platform
