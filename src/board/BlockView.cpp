// Block placement geometry, health display and the break sequence.
#include "board/BlockView.h"

namespace Tolvaris::GameComponents::MapGenerator {

Platform::ScopedConnection BlockView::SubscribeOnBlockDecreaseHealth(std::function<void()> callback) {
    return Platform::Connect(OnBlockDecreaseHealth, std::move(callback));
}

// With a block size of 2 by 1, cell (3, 4) lands at local (6, 4) and is scaled to 2 by 1. Without
// a config a cell is 1 by 1.
void BlockView::SetPosition(int blockDataPositionX, int blockDataPositionY) {
    _gridPosition = {blockDataPositionX, blockDataPositionY};
    const Platform::Vector2 size = blockViewConfig ? blockViewConfig->BlockSize() : Platform::Vector2{1, 1};
    Platform::Transform& transform = GetTransform();
    transform.SetLocalPosition({blockDataPositionX * size.x, blockDataPositionY * size.y, 0});
    transform.SetLocalScale({size.x, size.y, 0});
}

Platform::Vector3 BlockView::LocalPosition() const { return GetTransform().LocalPosition(); }
Platform::Vector3 BlockView::WorldPosition() const { return GetTransform().Position(); }

void BlockView::SetHealth(int value) {
    // Raised before the new value is stored, so a listener calling Health() still reads the old
    // one. A drop from 5 to 3 raises it once, not once per point; an equal or higher value raises
    // nothing but is still sent to the display.
    if (value < _health) OnBlockDecreaseHealth.Invoke();
    _health = value;
    actionSetNumberString.Invoke(std::to_string(value));
    actionSetNumber.Invoke(value);
}

// Marks are compared by address, not by content. A null mark is never carried, even if the list
// holds a null entry.
bool BlockView::HasAttribute(const BlockAttribute* attribute) const {
    if (!attribute) return false;
    for (const BlockAttribute* own : attributes) {
        if (own == attribute) return true;
    }
    return false;
}

Platform::ScopedConnection BlockView::SubscribeOnBlockExplode(std::function<void()> callback) {
    return Platform::Connect(OnBlockExplode, std::move(callback));
}

void BlockView::TriggerBlockExplode() {
    Inactive();
    OnBlockExplode.Invoke();
}

void BlockView::TriggerBlockDecreaseHealth() { OnBlockDecreaseHealth.Invoke(); }

// Replaces rather than adds, so a reused view that is set up again does not call back twice. It
// also drops the listeners added through SubscribeOnBlockExplode, which therefore have to
// subscribe after this call.
void BlockView::SetEventBlockExplode(std::function<void()> callback) {
    OnBlockExplode.Clear();
    OnBlockExplode.Subscribe(std::move(callback));
}

void BlockView::SetEventBlockDecreaseHealth(std::function<void()> callback) {
    OnBlockDecreaseHealth.Clear();
    OnBlockDecreaseHealth.Subscribe(std::move(callback));
}

// Switches only the drawn object; the block's own object keeps its active state. Without a
// viewStore this does nothing, and IsVisible reports false.
void BlockView::SetVisible(bool shouldVisible) {
    if (Platform::SceneObject* store = viewStore.Get()) store->SetActive(shouldVisible);
}

bool BlockView::IsVisible() const {
    const Platform::SceneObject* store = viewStore.Get();
    return store && store->ActiveSelf();
}

}  // namespace Tolvaris::GameComponents::MapGenerator
