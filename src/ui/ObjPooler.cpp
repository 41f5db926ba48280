// Showing and hiding pooled views.
#include "ui/ObjPooler.h"

#include "platform/core/SceneObject.h"

namespace Packs::PoolerPack {

ObjPooler::~ObjPooler() {
    // A view destroyed while Active takes itself out of the count; holding a share of the count
    // keeps this write valid even after the store has gone.
    if (_activeCount && _poolerStatus == ObjPoolerStatus::Active) --*_activeCount;
}

Platform::SceneObject& ObjPooler::GetSceneObject() { return Owner(); }

void ObjPooler::SetPoolerStatus(ObjPoolerStatus status) {
    // The two tests differ by 1, 0 or -1: Inactive to Active adds 1, Active to Active adds 0. This
    // must run before the old status is overwritten.
    if (_activeCount) *_activeCount += (status == ObjPoolerStatus::Active) - (_poolerStatus == ObjPoolerStatus::Active);
    _poolerStatus = status;
}

void ObjPooler::CountActiveIn(std::shared_ptr<int> activeCount) {
    // Leave the old count before joining the new one, so an Active view is counted once.
    if (_activeCount && _poolerStatus == ObjPoolerStatus::Active) --*_activeCount;
    _activeCount = std::move(activeCount);
    if (_activeCount && _poolerStatus == ObjPoolerStatus::Active) ++*_activeCount;
}

void ObjPooler::Active() {
    Owner().SetActive(true);
    SetPoolerStatus(ObjPoolerStatus::Active);
}

void ObjPooler::Inactive() {
    Owner().SetActive(false);
    SetPoolerStatus(ObjPoolerStatus::Inactive);
}

Platform::ScopedConnection ObjPooler::SubscribeOnBlockDecreaseHealth(std::function<void()> callback) {
    return Platform::Connect(OnBlockDecreaseHealth, std::move(callback));
}

}  // namespace Packs::PoolerPack
