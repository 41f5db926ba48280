// Views that hand saved values to wired events: on enable, and on every change.
//
// A view owns its subscriptions (one connection per target), so it may go before or after the
// values it watches. Retarget an enabled view with SetTargets/SetTarget: the subscriptions move
// to the new targets at once.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::SavedObjectViews {

// What every view does with its connections: made on enable, dropped on disable.
class AbstractSavedObjectView : public Platform::Component {
protected:
    // After the targets changed: an enabled view is switched off and on again.
    void Reconnect() {
        if (!IsActiveAndEnabled()) return;
        OnDisable();
        OnEnable();
    }
};

// A view of a list of values, shown together; an empty slot shows as the type's zero.
template <class Target>
class AbstractSavedListView : public AbstractSavedObjectView {
public:
    using Value = decltype(std::declval<Target&>().Value());  // what the target holds

    void OnEnable() override {
        _connections.clear();
        for (Target* each : targets) {
            _connections.push_back(each ? Platform::Connect(each->OnDataChanged, [this](Value) { UpdateView(); })
                                        : Platform::ScopedConnection());
        }
        UpdateView();
    }
    void OnDisable() override { _connections.clear(); }
    // Re-reads every target and raises the events.
    virtual void UpdateView() = 0;
    // Watches these from now on (at once when enabled) and shows them.
    void SetTargets(std::vector<Target*> newTargets) {
        targets = std::move(newTargets);
        Reconnect();
    }

    std::vector<Target*> targets;  // shown in order

private:
    std::vector<Platform::ScopedConnection> _connections;  // one per target while enabled
};

// A view of one value, which it cannot do without.
template <class Target>
class AbstractSavedValueView : public AbstractSavedObjectView {
public:
    using Value = decltype(std::declval<Target&>().Value());  // what the target holds

    void OnEnable() override {
        if (!Require(target != nullptr, "a target")) return;
        _connection = Platform::Connect(target->OnDataChanged, [this](Value value) { UpdateView(std::move(value)); });
        UpdateView(target->Value());
    }
    void OnDisable() override { _connection.Reset(); }
    // Raises the events for this value of the target.
    virtual void UpdateView(Value value) = 0;
    // Watches this one from now on (at once when enabled) and shows it.
    void SetTarget(Target* newTarget) {
        target = newTarget;
        Reconnect();
    }

    Target* target = nullptr;

private:
    Platform::ScopedConnection _connection;  // on the target while enabled
};

}  // namespace Packs::SavedObjectViews

namespace Packs::SavedIntObjectView {

class SavedIntObjectView : public SavedObjectViews::AbstractSavedListView<DataManager::SavedDataIntObject> {
public:
    // Raises the four events in order: all values, all texts, the first value, the first text.
    void UpdateView() override;

    int32_t delta = 0;  // added before showing
    Platform::BoundEvent<int32_t> updateFirstIntCallBack;
    Platform::BoundEvent<const std::vector<int32_t>&> updateIntCallBack;
    Platform::BoundEvent<const std::string&> updateFirstStringCallBack;
    Platform::BoundEvent<const std::vector<std::string>&> updateStringCallBack;

private:
    // Kept between updates so that an update during play allocates nothing.
    std::vector<int32_t> _values;
    std::vector<std::string> _texts;
};

}  // namespace Packs::SavedIntObjectView

namespace Packs::SavedFloatObjectView {

class SavedFloatObjectView : public SavedObjectViews::AbstractSavedListView<DataManager::SavedDataFloatObject> {
public:
    void UpdateView() override;

    Platform::BoundEvent<float> updateCallBackFirstFloat;
    Platform::BoundEvent<const std::vector<float>&> updateCallBackFloats;

private:
    std::vector<float> _values;  // kept between updates, as the int view's
};

}  // namespace Packs::SavedFloatObjectView

namespace Packs::SavedDoubleObjectView {

class SavedDoubleObjectView : public SavedObjectViews::AbstractSavedValueView<DataManager::SavedDataDoubleObject> {
public:
    void UpdateView(double value) override;

    Platform::BoundEvent<const std::string&> actionChangedString;  // invariant: a point, no grouping
    Platform::BoundEvent<double> actionChangedDouble;
};

}  // namespace Packs::SavedDoubleObjectView

namespace Packs::SavedStringObjectView {

class SavedStringObjectView : public SavedObjectViews::AbstractSavedValueView<DataManager::SavedDataStringObject> {
public:
    void UpdateView(std::string value) override;

    Platform::BoundEvent<const std::string&> updateCallBack;
};

}  // namespace Packs::SavedStringObjectView

namespace Packs::SavedColorObjectView {

class SavedColorObjectView : public SavedObjectViews::AbstractSavedValueView<DataManager::SavedDataColorObject> {
public:
    // No colour record shows as clear black.
    void UpdateView(std::shared_ptr<DataManager::SerializedColor> value) override;

    Platform::BoundEvent<const Platform::Color&> updateColorCallback;
};

}  // namespace Packs::SavedColorObjectView

namespace Packs::SavedBoolObjectView {

class SavedBoolObjectView : public SavedObjectViews::AbstractSavedValueView<DataManager::SavedDataBoolObject> {
public:
    void UpdateView(bool value) override;

    Platform::BoundEvent<> onActive;
    Platform::BoundEvent<> onInactive;
};

}  // namespace Packs::SavedBoolObjectView
