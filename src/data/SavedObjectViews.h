// Views that hand saved values to wired events: on enable, and on every change.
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

    std::vector<DataManager::SavedDataIntObject*> targets;           // shown in order
    int32_t delta = 0;                                               // added before showing
    Platform::BoundEvent<int32_t> updateFirstIntCallBack;
    Platform::BoundEvent<const std::vector<int32_t>&> updateIntCallBack;
    Platform::BoundEvent<const std::string&> updateFirstStringCallBack;
    Platform::BoundEvent<const std::vector<std::string>&> updateStringCallBack;

private:
    std::vector<Platform::EventToken> _tokens;  // one per target, in order
};

}  // namespace Packs::SavedIntObjectView

namespace Packs::SavedFloatObjectView {

class SavedFloatObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();

    std::vector<DataManager::SavedDataFloatObject*> targets;
    Platform::BoundEvent<float> updateCallBackFirstFloat;
    Platform::BoundEvent<const std::vector<float>&> updateCallBackFloats;

private:
    std::vector<Platform::EventToken> _tokens;
};

}  // namespace Packs::SavedFloatObjectView

namespace Packs::SavedDoubleObjectView {

class SavedDoubleObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView(double value);

    DataManager::SavedDataDoubleObject* target = nullptr;
    Platform::BoundEvent<const std::string&> actionChangedString;  // invariant: a point, no grouping
    Platform::BoundEvent<double> actionChangedDouble;

private:
    Platform::EventToken _token = 0;
};

}  // namespace Packs::SavedDoubleObjectView

namespace Packs::SavedStringObjectView {

class SavedStringObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();

    DataManager::SavedDataStringObject* target = nullptr;
    Platform::BoundEvent<const std::string&> updateCallBack;

private:
    Platform::EventToken _token = 0;
};

}  // namespace Packs::SavedStringObjectView

namespace Packs::SavedColorObjectView {

class SavedColorObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();

    DataManager::SavedDataColorObject* target = nullptr;
    Platform::BoundEvent<const Platform::Color&> updateColorCallback;

private:
    Platform::EventToken _token = 0;
};

}  // namespace Packs::SavedColorObjectView

namespace Packs::SavedBoolObjectView {

class SavedBoolObjectView : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView(bool value);

    DataManager::SavedDataBoolObject* target = nullptr;
    Platform::BoundEvent<> onActive;
    Platform::BoundEvent<> onInactive;

private:
    Platform::EventToken _token = 0;
};

}  // namespace Packs::SavedBoolObjectView
