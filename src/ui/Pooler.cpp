// First-fit reuse of pooled views; a pool grows by one view when none is free.
#include "ui/Pooler.h"

#include "platform/core/Prefab.h"

namespace Packs::PoolerPack {

IObjPooler* PoolerStore::GetObj(IObjPooler* objTemplate) {
    if (!objTemplate) return nullptr;
    // Views marked DontKnow are passed over, so one handed out but never shown is not reused until
    // it is hidden. A reused view stays Inactive until shown, so asking again before that returns
    // the same view.
    for (IObjPooler* view : _listObj) {
        if (view->GetPoolerStatus() == ObjPoolerStatus::Inactive) return view;
    }
    return MakeCopy(*objTemplate);
}

IObjPooler* PoolerStore::MakeCopy(IObjPooler& objTemplate) {
    Platform::SceneObject* copy = Platform::Instantiate(objTemplate.GetSceneObject());
    if (!copy) return nullptr;
    auto* view = copy->GetComponent<IObjPooler>();
    if (!view) {
        Platform::Log::Error("The pooled template " + copy->Name() + " carries no pooled view", copy);
        copy->Destroy();
        return nullptr;
    }
    // Joining first keeps the count right whatever status the copy starts with: one already Active
    // adds 1 here, and the next line takes it off.
    view->CountActiveIn(_activeCount);
    view->SetPoolerStatus(ObjPoolerStatus::DontKnow);
    _listObj.push_back(view);
    return view;
}

IObjPooler* PoolerStore::GetObj(IObjPooler* objTemplate, Platform::SceneObject* parent) {
    IObjPooler* view = GetObj(objTemplate);
    if (view) view->GetSceneObject().SetParent(parent, true);
    return view;
}

void PoolerStore::Reserve(IObjPooler* objTemplate, size_t count, Platform::SceneObject* parent) {
    if (!objTemplate) return;
    // Views in use count too: with 3 held and a count of 5, two are made. A failed copy must end
    // the loop, since the size would never grow.
    while (_listObj.size() < count) {
        IObjPooler* view = MakeCopy(*objTemplate);
        if (!view) return;
        view->GetSceneObject().SetParent(parent, true);
        view->Inactive();
    }
}

void PoolerStore::InactiveAll() {
    for (IObjPooler* view : _listObj) {
        // Views already hidden are skipped, so their hiding work does not run twice.
        if (view->GetPoolerStatus() != ObjPoolerStatus::Inactive) view->Inactive();
    }
}

std::vector<IObjPooler*> PoolerStore::ListActive() const {
    std::vector<IObjPooler*> active;
    for (IObjPooler* view : _listObj) {
        if (view->GetPoolerStatus() == ObjPoolerStatus::Active) active.push_back(view);
    }
    return active;
}

PoolerStore& Pooler::GetPooler(int id) {
    if (auto it = _index.find(id); it != _index.end()) return *it->second;
    auto store = std::make_unique<PoolerStore>();
    PoolerStore& ref = *store;
    // The vector may move its entries as it grows, but each store stays at its own heap address,
    // so the pointers in _index and references returned earlier remain valid.
    _dict.emplace_back(id, std::move(store));
    _index[id] = &ref;
    return ref;
}

void Pooler::InActiveAll() {
    for (auto& [id, store] : _dict) store->InactiveAll();
}

std::vector<PoolerStore*> Pooler::GetListPoolerStore() {
    std::vector<PoolerStore*> stores;
    stores.reserve(_dict.size());
    for (auto& [id, store] : _dict) stores.push_back(store.get());
    return stores;
}

}  // namespace Packs::PoolerPack
