// Per-owner pools: one store of views per template object, reused first-fit, never shrunk.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"
#include "ui/ObjPooler.h"

namespace Packs::PoolerPack {

class Pooler;

class PoolerStore {
public:
    // The oldest view marked Inactive, returned as it is (hidden, Inactive); else a new copy of the
    // template at the root of the scene, marked DontKnow. Null for a null template, or when the
    // copy carries no pooled view.
    IObjPooler* GetObj(IObjPooler* objTemplate);
    // The same, then moved under parent keeping its world position.
    IObjPooler* GetObj(IObjPooler* objTemplate, Platform::SceneObject* parent);
    // Makes hidden copies (marked Inactive) under parent until the store holds count views, so
    // that handing them out later makes nothing.
    void Reserve(IObjPooler* objTemplate, size_t count, Platform::SceneObject* parent);
    // Hides every view not marked Inactive, those never shown included.
    void InactiveAll();
    // The views marked Active, in the order they were made.
    std::vector<IObjPooler*> ListActive() const;
    // How many ListActive would give, kept by the views as they come and go, not counted.
    int CountActive() const { return *_activeCount; }
    const std::vector<IObjPooler*>& Views() const { return _listObj; }

private:
    IObjPooler* MakeCopy(IObjPooler& objTemplate);

    std::vector<IObjPooler*> _listObj;  // in the order made; owned by the scene
    // Shared with the views, which may outlive the store (or it them) when a scene goes.
    std::shared_ptr<int> _activeCount = std::make_shared<int>(0);
};

class IPooler {
public:
    virtual ~IPooler() = default;
    virtual void InActiveAll() = 0;
    virtual std::vector<PoolerStore*> GetListPoolerStore() = 0;
};

class Pooler : public IPooler {
public:
    // An empty template gives null; a view of another class than T is logged as an error.
    template <class T>
    T* GetObj(T* objTemplate) {
        return GetObj<T>(objTemplate, nullptr, false);
    }
    template <class T>
    T* GetObj(T* objTemplate, Platform::SceneObject* parent) {
        return GetObj<T>(objTemplate, parent, true);
    }
    template <class T>
    PoolerStore& GetPooler(T* objTemplate) {
        return GetPooler(static_cast<IObjPooler*>(objTemplate)->GetSceneObject().InstanceId());
    }
    // The store of a template object's instance number, made empty on first use.
    PoolerStore& GetPooler(int id);
    void InActiveAll() override;
    std::vector<PoolerStore*> GetListPoolerStore() override;
    // Visits every store in the order first asked, without making a list; the visit must not
    // ask for a store of a new template.
    template <class F>
    void ForEachStore(F&& visit) const {
        for (const auto& entry : _dict) visit(*entry.second);
    }

private:
    template <class T>
    T* GetObj(T* objTemplate, Platform::SceneObject* parent, bool withParent) {
        if (!objTemplate) return nullptr;
        IObjPooler* asPooler = objTemplate;
        PoolerStore& store = GetPooler(asPooler->GetSceneObject().InstanceId());
        IObjPooler* view = withParent ? store.GetObj(asPooler, parent) : store.GetObj(asPooler);
        if (!view) return nullptr;
        T* typed = dynamic_cast<T*>(view);
        if (!typed)
            Platform::Log::Error("Pooled view is not a " + Platform::FullTypeName<T>(), &view->GetSceneObject());
        return typed;
    }

    std::vector<std::pair<int, std::unique_ptr<PoolerStore>>> _dict;  // in the order first asked
    std::unordered_map<int, PoolerStore*> _index;                     // lookup into _dict
};

}  // namespace Packs::PoolerPack
