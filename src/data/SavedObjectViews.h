// Views that hand saved values to wired events: on enable, and on every change.
//
// A view owns its subscriptions (one connection per target), so it may go before or after the
// values it watches. Retarget an enabled view with SetTargets/SetTarget: the subscriptions move
// to the new targets at once.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::SavedObjectViews {

// The one shape of every saved value view: while enabled it owns a connection to each value it
// watches, and it shows them on enabling and on every change. The two below only say what is
// watched: a list of values, or one value the view cannot do without.
template <class Target>
class AbstractSavedObjectView : public Platform::Component {
public:
    using Value = decltype(std::declval<Target&>().Value());  // what a target holds

    void OnEnable() override {
        _connections.clear();
        if (!CanShow()) return;
        for (Target* each : Watched()) {
            _connections.push_back(each ? Platform::Connect(each->OnDataChanged, [this](Value value) { Changed(std::move(value)); })
                                        : Platform::ScopedConnection());
        }
        Show();
    }
    void OnDisable() override { _connections.clear(); }

protected:
    // The values watched, in order; a null one is shown as the type's zero by the list views.
    virtual std::span<Target* const> Watched() const = 0;
    // False when something the view needs is not wired (said by Require).
    virtual bool CanShow() { return true; }
    // Shows the current values.
    virtual void Show() = 0;
    // Shows after a change to one of them, which carries its new value.
    virtual void Changed(Value value) = 0;
    // After the targets changed: an enabled view is switched off and on again.
    void Reconnect() {
        if (!this->IsActiveAndEnabled()) return;
        OnDisable();
        OnEnable();
    }

private:
    std::vector<Platform::ScopedConnection> _connections;  // one per watched value while enabled
};

// A view of a list of values, shown together: every change shows them all again.
template <class Target>
class AbstractSavedListView : public AbstractSavedObjectView<Target> {
public:
    using typename AbstractSavedObjectView<Target>::Value;

    // Re-reads every target and raises the events.
    virtual void UpdateView() = 0;
    // Watches these from now on (at once when enabled) and shows them.
    void SetTargets(std::vector<Target*> newTargets) {
        targets = std::move(newTargets);
        this->Reconnect();
    }

    std::vector<Target*> targets;  // shown in order

protected:
    std::span<Target* const> Watched() const override { return targets; }
    void Show() override { UpdateView(); }
    void Changed(Value) override { UpdateView(); }
};

// A view of one value, which it cannot do without; a change shows the value it carries.
template <class Target>
class AbstractSavedValueView : public AbstractSavedObjectView<Target> {
public:
    using typename AbstractSavedObjectView<Target>::Value;

    // Raises the events for this value of the target.
    virtual void UpdateView(Value value) = 0;
    // Watches this one from now on (at once when enabled) and shows it.
    void SetTarget(Target* newTarget) {
        target = newTarget;
        this->Reconnect();
    }

    Target* target = nullptr;

protected:
    std::span<Target* const> Watched() const override { return {&target, 1}; }
    bool CanShow() override { return this->Require(target != nullptr, "a target"); }
    void Show() override { UpdateView(target->Value()); }
    void Changed(Value value) override { UpdateView(std::move(value)); }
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
