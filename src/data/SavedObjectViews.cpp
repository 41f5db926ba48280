// Saved value views: connect when enabled, show once, disconnect when disabled.
#include "data/SavedObjectViews.h"

#include "platform/core/Log.h"

namespace Packs {

namespace {
// One connection per target, in order; none for an empty slot.
template <class Target, class Handler>
std::vector<Platform::ScopedConnection> ConnectAll(const std::vector<Target*>& targets, Handler handler) {
    std::vector<Platform::ScopedConnection> connections;
    // An empty slot still adds an empty connection, so the result has the same length and order as
    // the targets.
    for (Target* target : targets) {
        connections.push_back(target ? Platform::Connect(target->OnDataChanged, handler) : Platform::ScopedConnection());
    }
    return connections;
}

// The general format of the invariant culture: shortest round-trip digits, a point.
std::string InvariantNumber(double value) { return DataManager::ValueText(DataManager::DataValue(value)); }
}  // namespace

namespace SavedIntObjectView {

void SavedIntObjectView::OnEnable() {
    // Connects before showing, so a change raised by a handler during the first showing is already
    // listened for.
    Subscribe();
    UpdateView();
}

// Dropping the connections ends the listening; targets stays as it is, so the next OnEnable can
// connect to the same list.
void SavedIntObjectView::OnDisable() { _connections.clear(); }

void SavedIntObjectView::Subscribe() {
    // The changed value is ignored, because the events carry the whole list and UpdateView has to
    // read every target again. Assigning the new vector releases the previous connections.
    _connections = ConnectAll(targets, [this](int32_t) { UpdateView(); });
}

void SavedIntObjectView::SetTargets(std::vector<DataManager::SavedDataIntObject*> newTargets) {
    targets = std::move(newTargets);
    // A disabled view only stores the list; OnEnable connects and shows it later.
    if (!IsActiveAndEnabled()) return;
    Subscribe();
    UpdateView();
}

void SavedIntObjectView::UpdateView() {
    std::vector<int32_t> values;
    std::vector<std::string> texts;
    for (auto* target : targets) {
        // A missing target counts as 0 before delta is added, so later values keep their
        // positions: with delta 1, a stored 4, an empty slot and a stored 7 give 5, 1 and 8.
        const int32_t value = (target ? target->Value() : 0) + delta;
        values.push_back(value);
        texts.push_back(std::to_string(value));
    }
    // Both lists are complete before the first event, so a handler that changes targets doesn't
    // alter what the remaining events of this call carry.
    updateIntCallBack.Invoke(values);
    updateStringCallBack.Invoke(texts);
    // With no targets the first value is a plain 0, without delta, and the first text below is
    // empty rather than "0".
    updateFirstIntCallBack.Invoke(values.empty() ? 0 : values.front());
    updateFirstStringCallBack.Invoke(texts.empty() ? std::string() : texts.front());
}

}  // namespace SavedIntObjectView

namespace SavedFloatObjectView {

void SavedFloatObjectView::OnEnable() {
    Subscribe();
    UpdateView();
}

void SavedFloatObjectView::OnDisable() { _connections.clear(); }

void SavedFloatObjectView::Subscribe() {
    // As in the int view, one change makes the whole list be read again, whichever target raised
    // it.
    _connections = ConnectAll(targets, [this](float) { UpdateView(); });
}

void SavedFloatObjectView::SetTargets(std::vector<DataManager::SavedDataFloatObject*> newTargets) {
    targets = std::move(newTargets);
    if (!IsActiveAndEnabled()) return;
    Subscribe();
    UpdateView();
}

void SavedFloatObjectView::UpdateView() {
    std::vector<float> values;
    // An empty slot shows 0 and keeps its place in the list.
    for (auto* target : targets) values.push_back(target ? target->Value() : 0.0f);
    // The first value goes out before the list here, the reverse of the int view; handlers wired
    // to both events see them in this order.
    updateCallBackFirstFloat.Invoke(values.empty() ? 0.0f : values.front());
    updateCallBackFloats.Invoke(values);
}

}  // namespace SavedFloatObjectView

namespace SavedDoubleObjectView {

void SavedDoubleObjectView::OnEnable() {
    // Subscribe and the Value() call below dereference target, so a null one must stop here,
    // before any connection is made.
    if (!Require(target != nullptr, "a target")) return;
    Subscribe();
    UpdateView(target->Value());
}

void SavedDoubleObjectView::OnDisable() { _connection.Reset(); }

void SavedDoubleObjectView::Subscribe() {
    // The event brings the new value, so it is passed straight on and target isn't read again.
    _connection = Platform::Connect(target->OnDataChanged, [this](double value) { UpdateView(value); });
}

void SavedDoubleObjectView::SetTarget(DataManager::SavedDataDoubleObject* newTarget) {
    target = newTarget;
    if (!IsActiveAndEnabled()) return;
    // Retargeted while enabled: the same as being switched off and on again.
    OnDisable();
    // The old connection is already gone at this point, so a null newTarget, which makes OnEnable
    // return early, leaves the view listening to nothing.
    OnEnable();
}

void SavedDoubleObjectView::UpdateView(double value) {
    // The text is raised before the number, both from the same value; 0.1 goes out as "0.1".
    actionChangedString.Invoke(InvariantNumber(value));
    actionChangedDouble.Invoke(value);
}

}  // namespace SavedDoubleObjectView

namespace SavedStringObjectView {

void SavedStringObjectView::OnEnable() {
    if (!Require(target != nullptr, "a target")) return;
    Subscribe();
    UpdateView();
}

void SavedStringObjectView::OnDisable() { _connection.Reset(); }

void SavedStringObjectView::Subscribe() {
    // The text passed by the event is ignored; UpdateView reads the target itself, so it can also
    // be called without an argument.
    _connection = Platform::Connect(target->OnDataChanged, [this](const std::string&) { UpdateView(); });
}

void SavedStringObjectView::SetTarget(DataManager::SavedDataStringObject* newTarget) {
    target = newTarget;
    if (!IsActiveAndEnabled()) return;
    // Retargeted while enabled: the same as being switched off and on again.
    OnDisable();
    OnEnable();
}

// Callable without a target, in which case it hands out an empty string.
void SavedStringObjectView::UpdateView() { updateCallBack.Invoke(target ? target->Value() : std::string()); }

}  // namespace SavedStringObjectView

namespace SavedColorObjectView {

void SavedColorObjectView::OnEnable() {
    if (!Require(target != nullptr, "a target")) return;
    Subscribe();
    UpdateView();
}

void SavedColorObjectView::OnDisable() { _connection.Reset(); }

void SavedColorObjectView::Subscribe() {
    _connection = Platform::Connect(target->OnDataChanged,
                                    [this](const std::shared_ptr<DataManager::SerializedColor>&) { UpdateView(); });
}

void SavedColorObjectView::SetTarget(DataManager::SavedDataColorObject* newTarget) {
    target = newTarget;
    if (!IsActiveAndEnabled()) return;
    // Retargeted while enabled: the same as being switched off and on again.
    OnDisable();
    OnEnable();
}

void SavedColorObjectView::UpdateView() {
    // Holds its own reference to the colour for the length of the call. A missing target and a
    // target with no colour both end as null, shown below as fully transparent black.
    const auto color = target ? target->Value() : nullptr;
    updateColorCallback.Invoke(color ? color->ToColor() : Platform::Color(0, 0, 0, 0));
}

}  // namespace SavedColorObjectView

namespace SavedBoolObjectView {

void SavedBoolObjectView::OnEnable() {
    if (!Require(target != nullptr, "a target")) return;
    Subscribe();
    // The stored value is shown at once, so one of the two events is raised on each enabling that
    // has a target, not only on a change.
    UpdateView(target->Value());
}

void SavedBoolObjectView::OnDisable() { _connection.Reset(); }

void SavedBoolObjectView::Subscribe() {
    _connection = Platform::Connect(target->OnDataChanged, [this](bool value) { UpdateView(value); });
}

void SavedBoolObjectView::SetTarget(DataManager::SavedDataBoolObject* newTarget) {
    target = newTarget;
    if (!IsActiveAndEnabled()) return;
    // Retargeted while enabled: the same as being switched off and on again.
    OnDisable();
    OnEnable();
}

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
