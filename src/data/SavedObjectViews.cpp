// Saved value views: what each kind of view shows for its values.
#include "data/SavedObjectViews.h"

#include "platform/core/Log.h"

namespace Packs {

namespace {
// The general format of the invariant culture: shortest round-trip digits, a point.
std::string InvariantNumber(double value) { return DataManager::ValueText(DataManager::DataValue(value)); }
}  // namespace

namespace SavedIntObjectView {

void SavedIntObjectView::UpdateView() {
    std::vector<int32_t> values;
    std::vector<std::string> texts;
    for (auto* target : targets) {
        const int32_t value = (target ? target->Value() : 0) + delta;
        values.push_back(value);
        texts.push_back(std::to_string(value));
    }
    updateIntCallBack.Invoke(values);
    updateStringCallBack.Invoke(texts);
    updateFirstIntCallBack.Invoke(values.empty() ? 0 : values.front());
    updateFirstStringCallBack.Invoke(texts.empty() ? std::string() : texts.front());
}

}  // namespace SavedIntObjectView

namespace SavedFloatObjectView {

void SavedFloatObjectView::UpdateView() {
    std::vector<float> values;
    for (auto* target : targets) values.push_back(target ? target->Value() : 0.0f);
    updateCallBackFirstFloat.Invoke(values.empty() ? 0.0f : values.front());
    updateCallBackFloats.Invoke(values);
}

}  // namespace SavedFloatObjectView

namespace SavedDoubleObjectView {

void SavedDoubleObjectView::UpdateView(double value) {
    actionChangedString.Invoke(InvariantNumber(value));
    actionChangedDouble.Invoke(value);
}

}  // namespace SavedDoubleObjectView

namespace SavedStringObjectView {

void SavedStringObjectView::UpdateView(std::string value) { updateCallBack.Invoke(value); }

}  // namespace SavedStringObjectView

namespace SavedColorObjectView {

void SavedColorObjectView::UpdateView(std::shared_ptr<DataManager::SerializedColor> value) {
    updateColorCallback.Invoke(value ? value->ToColor() : Platform::Color(0, 0, 0, 0));
}

}  // namespace SavedColorObjectView

namespace SavedBoolObjectView {

void SavedBoolObjectView::UpdateView(bool value) {
    Platform::Log::Info("UpdateView: " + (target ? target->Name() : std::string()) + (value ? "True" : "False"));
    if (value) onActive.Invoke();
    else onInactive.Invoke();
}

}  // namespace SavedBoolObjectView

}  // namespace Packs
