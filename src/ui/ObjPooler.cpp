// Showing and hiding pooled views.
#include "ui/ObjPooler.h"

#include "platform/core/SceneObject.h"

namespace Packs::PoolerPack {

Platform::SceneObject& ObjPooler::GetSceneObject() { return Owner(); }

void ObjPooler::Active() {
    Owner().SetActive(true);
    PoolerStatus = ObjPoolerStatus::Active;
}

void ObjPooler::Inactive() {
    Owner().SetActive(false);
    PoolerStatus = ObjPoolerStatus::Inactive;
}

Platform::ScopedConnection ObjPooler::SubscribeOnBlockDecreaseHealth(std::function<void()> callback) {
    return Platform::Connect(OnBlockDecreaseHealth, std::move(callback));
}

}  // namespace Packs::PoolerPack
