// Adding, removing and ordering the renderers of a scene.
#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace Platform {

// Keeps one scene's renderers twice: _entries in the order added, and _sorted with its keys in
// drawing order. Add and Remove change both cheaply, through waiting arrivals and null holes, and
// Sorted settles what has piled up, or rebuilds everything once an order has changed. A renderer's
// _list and _slot point back at its entry, so whatever moves entries must renumber the slots. When
// the list ends it unlinks its renderers and passes the enabled ones whose object is now in
// another scene to that scene's list.
RenderList::~RenderList() {
    for (Entry& entry : _entries) {
        Renderer* renderer = entry.renderer;
        if (!renderer) continue;
        // Unlinked before the Add below, which would otherwise call Remove on this list while it
        // is being destroyed.
        renderer->_list = nullptr;
        renderer->_slot = -1;
        Scene& now = renderer->Owner().GetScene();
        if (&now != &_scene && renderer->IsActiveAndEnabled()) now.Extension<RenderList>().Add(*renderer);
    }
}

// A World renderer (queue 0) of order 9 comes before an Overlay one (queue 1) of order -5.
// Sequences are not reused within a list, so no two keys tie and the binary search in Remove finds
// exactly one place.
bool RenderList::Key::operator<(const Key& other) const {
    if (queue != other.queue) return queue < other.queue;
    if (order != other.order) return order < other.order;
    return sequence < other.sequence;
}

void RenderList::Add(Renderer& renderer) {
    if (renderer._list == this) return;
    if (renderer._list) renderer._list->Remove(renderer);
    renderer._list = this;
    renderer._slot = static_cast<int>(_entries.size());
    // A renderer that is removed and added again gets a new sequence and so goes behind its
    // equals.
    const Key key{static_cast<int>(renderer.Queue()), renderer.SortingOrder(), _nextSequence++};
    _entries.push_back({&renderer, key});
    ++_count;
    // Rebuild reads _entries alone, so an arrival noted now would only be thrown away.
    if (_unsorted) return;
    _arrivals.push_back({&renderer, key});
    // Frames that are not drawn (headless play) never ask for the list: settle now and then.
    if (_arrivals.size() > kSettleAfter + _sorted.size() / 4) Settle();
}

void RenderList::Remove(Renderer& renderer) {
    if (renderer._list != this) return;
    const int slot = renderer._slot;
    if (slot >= 0 && slot < static_cast<int>(_entries.size()) && _entries[slot].renderer == &renderer) {
        const Key key = _entries[slot].key;
        _entries[slot].renderer = nullptr;
        --_count;
        if (!_unsorted) {
            // The stored key is searched for, not the renderer's present order, which may have
            // changed since. Holes keep their keys, so the search still works among them.
            const auto at = std::lower_bound(_sortedKeys.begin(), _sortedKeys.end(), key);
            const auto index = at - _sortedKeys.begin();
            if (at != _sortedKeys.end() && _sorted[index] == &renderer) {
                _sorted[index] = nullptr;
                // With 400 places in _sorted, the 265th hole settles the list (64 + 400 / 2 =
                // 264).
                if (++_holes > kSettleAfter + _sorted.size() / 2) Settle();
            } else if (const auto arrival = std::find_if(_arrivals.begin(), _arrivals.end(),
                                                         [&renderer](const Entry& e) { return e.renderer == &renderer; });
                       arrival != _arrivals.end()) {
                _arrivals.erase(arrival);
            } else {
                _unsorted = true;
            }
        }
    }
    renderer._list = nullptr;
    renderer._slot = -1;
    // With 10 live renderers, entries are compacted once there are more than 56 of them, so long
    // play does not pile up nulls.
    if (_entries.size() > 4 * _count + 16) CompactEntries();
}

const std::vector<Renderer*>& RenderList::Sorted() {
    if (_scene.Departures() != _departuresSeen) {
        _departuresSeen = _scene.Departures();
        HandOverLeavers();
    }
    if (_unsorted) Rebuild();
    else if (_holes > 0 || !_arrivals.empty()) Settle();
    // This is the live list, without nulls at this point; a later Add or Remove may change it
    // under the caller.
    return _sorted;
}

void RenderList::Settle() {
    // Arrivals come in sequence order, but their queues and sorting orders may differ. Keys are
    // unique, and a plain sort needs no buffer from the heap as a stable one does.
    std::sort(_arrivals.begin(), _arrivals.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    _settledSorted.clear();
    _settledKeys.clear();
    size_t next = 0;
    for (size_t i = 0; i < _sorted.size(); ++i) {
        if (!_sorted[i]) continue;
        // Arrivals with smaller keys go in before the next live renderer: order 3 lands between
        // orders 0 and 5, while a new order 0 goes after the old one by its higher sequence.
        for (; next < _arrivals.size() && _arrivals[next].key < _sortedKeys[i]; ++next) {
            _settledSorted.push_back(_arrivals[next].renderer);
            _settledKeys.push_back(_arrivals[next].key);
        }
        _settledSorted.push_back(_sorted[i]);
        _settledKeys.push_back(_sortedKeys[i]);
    }
    for (; next < _arrivals.size(); ++next) {
        _settledSorted.push_back(_arrivals[next].renderer);
        _settledKeys.push_back(_arrivals[next].key);
    }
    _sorted.swap(_settledSorted);
    _sortedKeys.swap(_settledKeys);
    // The spare lists get the room the live ones grew to, so a turn played again needs nothing
    // from the heap whichever list it settles into.
    _settledSorted.reserve(_sorted.capacity());
    _settledKeys.reserve(_sortedKeys.capacity());
    _arrivals.clear();
    _holes = 0;
}

void RenderList::HandOverLeavers() {
    // Collected first: removing may compact the entries.
    std::vector<Renderer*> leavers;
    for (const Entry& entry : _entries) {
        if (entry.renderer && &entry.renderer->Owner().GetScene() != &_scene) leavers.push_back(entry.renderer);
    }
    for (Renderer* renderer : leavers) {
        Remove(*renderer);
        renderer->Owner().GetScene().Extension<RenderList>().Add(*renderer);
    }
}

void RenderList::CompactEntries() {
    std::erase_if(_entries, [](const Entry& e) { return e.renderer == nullptr; });
    // Erasing shifted the entries, and Remove finds a renderer by its slot.
    for (size_t i = 0; i < _entries.size(); ++i) _entries[i].renderer->_slot = static_cast<int>(i);
}

void RenderList::Rebuild() {
    // Comes first because the loop below reads through every entry's renderer, which must not be
    // null.
    CompactEntries();
    // The sequence is kept, so equals stay in the order added.
    for (Entry& e : _entries) e.key = {static_cast<int>(e.renderer->Queue()), e.renderer->SortingOrder(), e.key.sequence};
    // A copy is sorted, so that _entries keeps its order and the slots stay right.
    std::vector<Entry> order = _entries;
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    _sorted.clear();
    _sortedKeys.clear();
    _arrivals.clear();
    _holes = 0;
    for (const Entry& e : order) {
        _sorted.push_back(e.renderer);
        _sortedKeys.push_back(e.key);
    }
    _unsorted = false;
}

}  // namespace Platform
