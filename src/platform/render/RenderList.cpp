// Adding, removing and ordering the renderers of a scene.
#include "platform/render/RenderList.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace Platform {

RenderList::~RenderList() {
    for (Entry& entry : _entries) {
        Renderer* renderer = entry.renderer;
        if (!renderer) continue;
        renderer->_list = nullptr;
        renderer->_slot = -1;
        Scene& now = renderer->Owner().GetScene();
        if (&now != &_scene && renderer->IsActiveAndEnabled()) now.Extension<RenderList>().Add(*renderer);
    }
}

void RenderList::Add(Renderer& renderer) {
    if (renderer._list == this) return;
    if (renderer._list) renderer._list->Remove(renderer);
    renderer._list = this;
    renderer._slot = static_cast<int>(_entries.size());
    _entries.push_back({&renderer, _nextSequence++});
    ++_count;
    _unsorted = true;
}

void RenderList::Remove(Renderer& renderer) {
    if (renderer._list != this) return;
    const int slot = renderer._slot;
    if (slot >= 0 && slot < static_cast<int>(_entries.size()) && _entries[slot].renderer == &renderer) {
        _entries[slot].renderer = nullptr;
        --_count;
    }
    renderer._list = nullptr;
    renderer._slot = -1;
    _unsorted = true;
}

const std::vector<Renderer*>& RenderList::Sorted() {
    for (Entry& entry : _entries) {
        Renderer* renderer = entry.renderer;
        if (renderer && &renderer->Owner().GetScene() != &_scene) {
            Remove(*renderer);
            renderer->Owner().GetScene().Extension<RenderList>().Add(*renderer);
        }
    }
    if (_unsorted) Rebuild();
    return _sorted;
}

void RenderList::Rebuild() {
    std::erase_if(_entries, [](const Entry& e) { return e.renderer == nullptr; });
    for (size_t i = 0; i < _entries.size(); ++i) _entries[i].renderer->_slot = static_cast<int>(i);
    std::vector<Entry> order = _entries;
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        const int qa = static_cast<int>(a.renderer->Queue());
        const int qb = static_cast<int>(b.renderer->Queue());
        if (qa != qb) return qa < qb;
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
            return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.sequence < b.sequence;
    });
    _sorted.clear();
    for (const Entry& e : order) _sorted.push_back(e.renderer);
    _unsorted = false;
}

}  // namespace Platform
