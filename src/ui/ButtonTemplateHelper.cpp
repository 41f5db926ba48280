// Forwarding pointer events to the template elements.
#include "ui/ButtonTemplateHelper.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "ui/ButtonTemplateElement.h"

namespace Packs::Popup::ButtonTemplateHelper {

// Fans a button's pointer events out to shared elements and gives them access to the control
// beside it. The event-system handlers drop their data and call the matching Trigger method, so
// wired events and pointer input take the same route through ForEachElement. The elements receive
// this helper as their argument and can query or switch the control through it. While no control
// is cached, the lookup is repeated on each call.
Platform::Selectable* ButtonTemplateHelper::Selectable() {
    if (!_selectable) _selectable = Owner().GetComponent<Platform::Selectable>();
    return _selectable.Get();
}

bool ButtonTemplateHelper::Interactable() {
    const Platform::Selectable* control = Selectable();
    return !control || control->IsInteractable();
}

void ButtonTemplateHelper::SetInteractable(bool on) {
    if (Platform::Selectable* control = Selectable()) control->SetInteractable(on);
}

// Calls run in list order on the copy, so an entry added or removed during a pass takes effect
// from the next event. withContext decides whether the log entry for an empty slot names this
// helper.
template <class Call>
void ButtonTemplateHelper::ForEachElement(Call call, bool withContext) {
    // A copy: an element may edit the list from its call.
    const std::vector<ButtonTemplateElement*> list = elements;
    for (ButtonTemplateElement* element : list) {
        if (!element) {
            Platform::Log::Error("Element Null!", withContext ? this : nullptr);
            continue;
        }
        call(*element);
    }
}

void ButtonTemplateHelper::OnPointerDown(Platform::PointerEventData&) { TriggerOnPointDown(); }

void ButtonTemplateHelper::OnPointerUp(Platform::PointerEventData&) { TriggerOnPointUp(); }

void ButtonTemplateHelper::OnPointerClick(Platform::PointerEventData&) { TriggerOnPointClick(); }

void ButtonTemplateHelper::TriggerOnPointDown() {
    ForEachElement([this](ButtonTemplateElement& e) { e.OnPointerDown(*this); }, false);
}

void ButtonTemplateHelper::TriggerOnPointUp() {
    ForEachElement([this](ButtonTemplateElement& e) { e.OnPointerUp(*this); }, false);
}

void ButtonTemplateHelper::TriggerOnPointClick() {
    ForEachElement([this](ButtonTemplateElement& e) { e.OnPointerClick(*this); }, false);
}

// Runs through the same list as the pointer events, so an element can undo a press that never got
// its release.
void ButtonTemplateHelper::OnDisable() {
    ForEachElement([this](ButtonTemplateElement& e) { e.OnViewDisable(*this); }, true);
}

}  // namespace Packs::Popup::ButtonTemplateHelper
