// Showing and hiding pooled views.
#include "ui/ObjPooler.h"

#include "platform/core/SceneObject.h"

namespace Packs::PoolerPack {

// Showing and hiding switch the owning scene object and record the matching status, which the pool
// reads to find a free view.
Platform::SceneObject& ObjPooler::GetSceneObject() { return Owner(); }

void ObjPooler::Active() {
    Owner().SetActive(true);
    PoolerStatus = ObjPoolerStatus::Active;
}

void ObjPooler::Inactive() {
    Owner().SetActive(false);
    // From here on PoolerStore::GetObj may hand this view out again.
    PoolerStatus = ObjPoolerStatus::Inactive;
}

// The returned token is what UnsubscribeOnBlockDecreaseHealth needs to remove the callback.
Platform::EventToken ObjPooler::SubscribeOnBlockDecreaseHealth(std::function<void()> callback) {
    return OnBlockDecreaseHealth.Subscribe(std::move(callback));
}

void ObjPooler::UnsubscribeOnBlockDecreaseHealth(Platform::EventToken token) {
    OnBlockDecreaseHealth.Unsubscribe(token);
}

}  // namespace Packs::PoolerPack
