// Saved value views: what each kind of view shows for its values.
#include "data/SavedObjectViews.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/core/Log.h"

namespace Packs {

namespace {
const std::string kNoText;  // the first text of a view without targets

// The general format of the invariant culture: shortest round-trip digits, a point.
std::string InvariantNumber(double value) { return DataManager::ValueText(DataManager::DataValue(value)); }

// The value's decimal digits, written in place: every int32 fits a string's own short buffer,
// so this allocates nothing.
void WriteNumber(int32_t value, std::string& text) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.assign(digits, end);
}
}  // namespace

namespace SavedIntObjectView {

void SavedIntObjectView::UpdateView() {
    _values.resize(targets.size());
    _texts.resize(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        // A number shown one up (a level's) must not wrap at the end of the range.
        const int64_t shown = int64_t{targets[i] ? targets[i]->Value() : 0} + delta;
        _values[i] = static_cast<int>(std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX));
        WriteNumber(_values[i], _texts[i]);
    }
    updateIntCallBack.Invoke(_values);
    updateStringCallBack.Invoke(_texts);
    updateFirstIntCallBack.Invoke(_values.empty() ? 0 : _values.front());
    updateFirstStringCallBack.Invoke(_texts.empty() ? kNoText : _texts.front());
}

}  // namespace SavedIntObjectView

namespace SavedFloatObjectView {

void SavedFloatObjectView::UpdateView() {
    _values.resize(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) _values[i] = targets[i] ? targets[i]->Value() : 0.0f;
    updateCallBackFirstFloat.Invoke(_values.empty() ? 0.0f : _values.front());
    updateCallBackFloats.Invoke(_values);
}

}  // namespace SavedFloatObjectView

namespace SavedDoubleObjectView {

void SavedDoubleObjectView::UpdateView(double value) {
    // The text is raised before the number, both from the same value; 0.1 goes out as "0.1".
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
    // The name needs the null check because UpdateView is public and may be called with no target
    // set.
    Platform::Log::Info("UpdateView: " + (target ? target->Name() : std::string()) + (value ? "True" : "False"));
    // Exactly one of the two events is raised per call, even when the value is the same as last
    // time.
    if (value) onActive.Invoke();
    else onInactive.Invoke();
}

}  // namespace SavedBoolObjectView

}  // namespace Packs
