// Control states and their tints.
#include "platform/widgets/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"

namespace Platform {

// Turns a control's own switch, the canvas groups above it and two pointer flags into one state,
// and shows that state as a tint on the target graphic. The state is not stored: each pointer
// event changes a flag and calls ApplyState, which asks CurrentState afresh, which in turn asks
// IsInteractable.
void Selectable::SetInteractable(bool on) {
    _interactable = on;
    ApplyState();
}

// The walk starts at the control's own object, so a group placed there counts too. A group that
// ignores its parents ends the walk only after its own answer was checked.
bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const SceneObject* at = &Owner(); at; at = at->Parent()) {
        const CanvasGroup* group = at->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->Interactable()) return false;
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The graphic being let go returns to white; otherwise it would keep the last tint.
    if (Graphic* old = _targetGraphic.Get(); old && old != graphic) old->SetStateTint({1, 1, 1, 1});
    _targetGraphic = graphic;
    ApplyState();
}

SelectionState Selectable::CurrentState() const {
    // The order is the priority: disabled hides a press, and a press hides hovering. A press held
    // while the pointer leaves stays Pressed, because leaving clears only the inside flag.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* target = _targetGraphic.Get();
    if (!target) return;
    switch (CurrentState()) {
        case SelectionState::Normal: target->SetStateTint(_colors.normal); break;
        case SelectionState::Highlighted: target->SetStateTint(_colors.highlighted); break;
        case SelectionState::Pressed: target->SetStateTint(_colors.pressed); break;
        case SelectionState::Disabled: target->SetStateTint(_colors.disabled); break;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Unlike the press, the release has no interactable check: a control disabled while held must
    // still drop the flag, or it would look pressed once enabled again.
    _pointerDown = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState();
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = Owner().GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    // Both flags are dropped so that no press or hover from before is left when the control is
    // enabled again.
    _pointerDown = false;
    _pointerInside = false;
    ApplyState();
}

// Canvas groups above may change at any time; the tint follows them each frame.
void Selectable::LateUpdate() { ApplyState(); }

}  // namespace Platform
