// Pooled views: shown and hidden again instead of being destroyed and made anew.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class SceneObject;
}

namespace Packs::PoolerPack {

enum class ObjPoolerStatus {
    DontKnow = 0,  // just made by the pool; neither shown through the pool nor hidden
    Active = 1,    // in use
    Inactive = 2,  // hidden and free for reuse
};

// What a pool needs of a view.
class IObjPooler {
public:
    virtual ~IObjPooler() = default;
    virtual void Active() = 0;
    virtual void Inactive() = 0;
    virtual Platform::SceneObject& GetSceneObject() = 0;
    virtual ObjPoolerStatus GetPoolerStatus() const = 0;
    virtual void SetPoolerStatus(ObjPoolerStatus status) = 0;
    // The count of its store's Active views, which the view keeps from now on as its status
    // changes (whoever changes it: the store, game code, the view itself), and leaves when it goes.
    virtual void CountActiveIn(std::shared_ptr<int> activeCount) = 0;
};

class ObjPooler : public Platform::Component, public IObjPooler {
public:
    ~ObjPooler() override;
    Platform::SceneObject& GetSceneObject() override;
    ObjPoolerStatus GetPoolerStatus() const override { return _poolerStatus; }
    void SetPoolerStatus(ObjPoolerStatus status) override;
    void CountActiveIn(std::shared_ptr<int> activeCount) override;
    // Derived views add their own hiding and showing work and call these.
    void Inactive() override;
    void Active() override;
    // Only block views raise it; the base keeps the list.
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnBlockDecreaseHealth(std::function<void()> callback);

    Platform::Event<> OnBlockDecreaseHealth;                   // a block view lost health

private:
    ObjPoolerStatus _poolerStatus = ObjPoolerStatus::DontKnow;  // see ObjPoolerStatus
    std::shared_ptr<int> _activeCount;                         // its store's, or null outside a store
};

}  // namespace Packs::PoolerPack
