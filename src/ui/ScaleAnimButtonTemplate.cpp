// The press zoom.
#include "ui/ScaleAnimButtonTemplate.h"

#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "ui/ButtonTemplateHelper.h"

namespace Packs::Popup::ButtonTemplateHelper {

// A press starts a routine that sets the button's scale, frame by frame, to its recorded resting
// scale times the curve. The resting scales are kept per button, while one handle, shared by all
// buttons using this asset, names the latest zoom. Release and disable return to rest through the
// same SetScale.
Platform::Vector3 ScaleAnimButtonTemplate::GetDefaultScale(ButtonTemplateHelper& helper) {
    const auto [it, added] = _dictDefaultScale.try_emplace(helper.InstanceId(), helper.GetTransform().LocalScale());
    return it->second;
}

void ScaleAnimButtonTemplate::SetScale(ButtonTemplateHelper& helper, float factor) {
    // Multiplies the recorded scale, not the current one, so repeated calls never compound and a
    // factor of 1 is exactly rest.
    helper.GetTransform().SetLocalScale(GetDefaultScale(helper) * factor);
}

void ScaleAnimButtonTemplate::StopZoomOn(ButtonTemplateHelper& helper) {
    // Stopping works per button: the field may name a zoom that runs on another button.
    const auto record = _coZoom.Record().lock();
    if (record && !record->ended && record->owner == &helper) helper.StopRoutine(_coZoom);
}

void ScaleAnimButtonTemplate::OnPointerDown(ButtonTemplateHelper& helper) {
    if (!helper.Interactable()) return;
    // Stopped first, or two routines would write the same button's scale in each frame.
    StopZoomOn(helper);
    _coZoom = helper.StartRoutine(IeZoom(helper));
}

void ScaleAnimButtonTemplate::OnPointerUp(ButtonTemplateHelper& helper) {
    if (!resetWhenPointerUp) return;
    StopZoomOn(helper);
    SetScale(helper, 1);
}

void ScaleAnimButtonTemplate::OnViewDisable(ButtonTemplateHelper& helper) { SetScale(helper, 1); }

Platform::FrameRoutine ScaleAnimButtonTemplate::IeZoom(ButtonTemplateHelper& helper) {
    GetDefaultScale(helper);
    // A curve without keys would scale the button to nothing.
    if (curve.Empty()) co_return;
    // With a length of 0.25 and frames of 0.1 seconds, the loop samples 0, 0.1 and 0.2.
    const float length = curve.Duration();
    float t = 0;
    while (t < length) {
        SetScale(helper, curve.Evaluate(t));
        co_await Platform::NextFrame();
        t += Platform::Time::DeltaTime();
    }
    // The loop rarely lands on the end exactly, so the final key is applied here.
    SetScale(helper, curve.Evaluate(length));
}

}  // namespace Packs::Popup::ButtonTemplateHelper
