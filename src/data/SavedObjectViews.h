// Views that hand saved values to wired events: on enable, and on every change.
//
// A view owns its subscriptions (one connection per target), so it may go before or after the
// values it watches. Retarget an enabled view with SetTargets/SetTarget: the subscriptions move
// to the new targets at once.
#pragma once

#include <string>
#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::SavedIntObjectView {

class SavedIntObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Re-reads every target and raises the four events in order.
    void UpdateView();
    // Watches these from now on (at once when enabled) and shows them.
    void SetTargets(std::vector<DataManager::SavedDataIntObject*> newTargets);

    std::vector<DataManager::SavedDataIntObject*> targets;           // shown in order
    int32_t delta = 0;                                               // added before showing
    Platform::BoundEvent<int32_t> updateFirstIntCallBack;
    Platform::BoundEvent<const std::vector<int32_t>&> updateIntCallBack;
    Platform::BoundEvent<const std::string&> updateFirstStringCallBack;
    Platform::BoundEvent<const std::vector<std::string>&> updateStringCallBack;

private:
    void Subscribe();

    std::vector<Platform::ScopedConnection> _connections;  // one per target while enabled
};

}  // namespace Packs::SavedIntObjectView

namespace Packs::SavedFloatObjectView {

class SavedFloatObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();
    void SetTargets(std::vector<DataManager::SavedDataFloatObject*> newTargets);

    std::vector<DataManager::SavedDataFloatObject*> targets;
    Platform::BoundEvent<float> updateCallBackFirstFloat;
    Platform::BoundEvent<const std::vector<float>&> updateCallBackFloats;

private:
    void Subscribe();

    std::vector<Platform::ScopedConnection> _connections;  // one per target while enabled
};

}  // namespace Packs::SavedFloatObjectView

namespace Packs::SavedDoubleObjectView {

class SavedDoubleObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView(double value);
    // Watches this one from now on (at once when enabled) and shows it.
    void SetTarget(DataManager::SavedDataDoubleObject* newTarget);

    DataManager::SavedDataDoubleObject* target = nullptr;
    Platform::BoundEvent<const std::string&> actionChangedString;  // invariant: a point, no grouping
    Platform::BoundEvent<double> actionChangedDouble;

private:
    void Subscribe();

    Platform::ScopedConnection _connection;  // on the target while enabled
};

}  // namespace Packs::SavedDoubleObjectView

namespace Packs::SavedStringObjectView {

class SavedStringObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();
    // Watches this one from now on (at once when enabled) and shows it.
    void SetTarget(DataManager::SavedDataStringObject* newTarget);

    DataManager::SavedDataStringObject* target = nullptr;
    Platform::BoundEvent<const std::string&> updateCallBack;

private:
    void Subscribe();

    Platform::ScopedConnection _connection;  // on the target while enabled
};

}  // namespace Packs::SavedStringObjectView

namespace Packs::SavedColorObjectView {

class SavedColorObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();
    // Watches this one from now on (at once when enabled) and shows it.
    void SetTarget(DataManager::SavedDataColorObject* newTarget);

    DataManager::SavedDataColorObject* target = nullptr;
    Platform::BoundEvent<const Platform::Color&> updateColorCallback;

private:
    void Subscribe();

    Platform::ScopedConnection _connection;  // on the target while enabled
};

}  // namespace Packs::SavedColorObjectView

namespace Packs::SavedBoolObjectView {

class SavedBoolObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView(bool value);
    // Watches this one from now on (at once when enabled) and shows it.
    void SetTarget(DataManager::SavedDataBoolObject* newTarget);

    DataManager::SavedDataBoolObject* target = nullptr;
    Platform::BoundEvent<> onActive;
    Platform::BoundEvent<> onInactive;

private:
    void Subscribe();

    Platform::ScopedConnection _connection;  // on the target while enabled
};

}  // namespace Packs::SavedBoolObjectView
