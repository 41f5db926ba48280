// Saved value views: subscribe when enabled, update once, unsubscribe when disabled.
#include "data/SavedObjectViews.h"

#include "platform/core/Log.h"

namespace Packs {

namespace {
template <class Target, class Handler>
std::vector<Platform::EventToken> SubscribeAll(const std::vector<Target*>& targets, Handler handler) {
    std::vector<Platform::EventToken> tokens;
    for (Target* target : targets) tokens.push_back(target ? target->SubscribeOnDataChanged(handler) : 0);
    return tokens;
}

template <class Target>
void UnsubscribeAll(const std::vector<Target*>& targets, std::vector<Platform::EventToken>& tokens) {
    for (size_t i = 0; i < targets.size() && i < tokens.size(); ++i) {
        if (targets[i]) targets[i]->UnsubscribeOnDataChanged(tokens[i]);
    }
    tokens.clear();
}

// The general format of the invariant culture: shortest round-trip digits, a point.
std::string InvariantNumber(double value) { return DataManager::ValueText(DataManager::DataValue(value)); }
}  // namespace

namespace SavedIntObjectView {

void SavedIntObjectView::OnEnable() {
    _tokens = SubscribeAll(targets, [this](int32_t) { UpdateView(); });
    UpdateView();
}

void SavedIntObjectView::OnDisable() { UnsubscribeAll(targets, _tokens); }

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

void SavedFloatObjectView::OnEnable() {
    _tokens = SubscribeAll(targets, [this](float) { UpdateView(); });
    UpdateView();
}

void SavedFloatObjectView::OnDisable() { UnsubscribeAll(targets, _tokens); }

void SavedFloatObjectView::UpdateView() {
    std::vector<float> values;
    for (auto* target : targets) values.push_back(target ? target->Value() : 0.0f);
    updateCallBackFirstFloat.Invoke(values.empty() ? 0.0f : values.front());
    updateCallBackFloats.Invoke(values);
}

}  // namespace SavedFloatObjectView

namespace SavedDoubleObjectView {

void SavedDoubleObjectView::OnEnable() {
    if (!target) return;
    _token = target->SubscribeOnDataChanged([this](double value) { UpdateView(value); });
    UpdateView(target->Value());
}

void SavedDoubleObjectView::OnDisable() {
    if (target) target->UnsubscribeOnDataChanged(_token);
}

void SavedDoubleObjectView::UpdateView(double value) {
    actionChangedString.Invoke(InvariantNumber(value));
    actionChangedDouble.Invoke(value);
}

}  // namespace SavedDoubleObjectView

namespace SavedStringObjectView {

void SavedStringObjectView::OnEnable() {
    if (!target) return;
    _token = target->SubscribeOnDataChanged([this](const std::string&) { UpdateView(); });
    UpdateView();
}

void SavedStringObjectView::OnDisable() {
    if (target) target->UnsubscribeOnDataChanged(_token);
}

void SavedStringObjectView::UpdateView() { updateCallBack.Invoke(target ? target->Value() : std::string()); }

}  // namespace SavedStringObjectView

namespace SavedColorObjectView {

void SavedColorObjectView::OnEnable() {
    if (!target) return;
    _token = target->SubscribeOnDataChanged([this](const std::shared_ptr<DataManager::SerializedColor>&) { UpdateView(); });
    UpdateView();
}

void SavedColorObjectView::OnDisable() {
    if (target) target->UnsubscribeOnDataChanged(_token);
}

void SavedColorObjectView::UpdateView() {
    const auto color = target ? target->Value() : nullptr;
    updateColorCallback.Invoke(color ? color->ToColor() : Platform::Color(0, 0, 0, 0));
}

}  // namespace SavedColorObjectView

namespace SavedBoolObjectView {

void SavedBoolObjectView::OnEnable() {
    if (!target) return;
    _token = target->SubscribeOnDataChanged([this](bool value) { UpdateView(value); });
    UpdateView(target->Value());
}

void SavedBoolObjectView::OnDisable() {
    if (target) target->UnsubscribeOnDataChanged(_token);
}

void SavedBoolObjectView::UpdateView(bool value) {
    Platform::Log::Info("UpdateView: " + (target ? target->Name() : std::string()) + (value ? "True" : "False"));
    if (value) onActive.Invoke();
    else onInactive.Invoke();
}

}  // namespace SavedBoolObjectView

}  // namespace Packs
