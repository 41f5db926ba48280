// The springy zoom of a button on press: its resting scale times a curve over time.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Math.h"
#include "platform/render/AnimationCurve.h"
#include "ui/ButtonTemplateElement.h"

namespace Packs::Popup::ButtonTemplateHelper {

class ScaleAnimButtonTemplate : public ButtonTemplateElement {
public:
    Platform::AnimationCurve curve;   // editor: scale factor over seconds of game time
    bool resetWhenPointerUp = false;  // editor: a release snaps the button back to rest

    // The scale the helper had when this asset first saw it; recorded once, never updated.
    Platform::Vector3 GetDefaultScale(ButtonTemplateHelper& helper);

    // Only while interactable: restarts the zoom (stopping the last one when it runs on this
    // helper; a zoom on another button plays on).
    void OnPointerDown(ButtonTemplateHelper& helper) override;
    // With resetWhenPointerUp: stops the zoom and puts the button at rest, interactable or not.
    void OnPointerUp(ButtonTemplateHelper& helper) override;
    void OnPointerClick(ButtonTemplateHelper&) override {}
    // Back at rest, so a button hidden in mid-zoom comes back at rest.
    void OnViewDisable(ButtonTemplateHelper& helper) override;

    // The zoom routine started last through this asset, on whichever button.
    const Platform::RoutineHandle& CoZoom() const { return _coZoom; }

private:
    Platform::FrameRoutine IeZoom(ButtonTemplateHelper& helper);
    void StopZoomOn(ButtonTemplateHelper& helper);
    void SetScale(ButtonTemplateHelper& helper, float factor);

    Platform::RoutineHandle _coZoom;  // see CoZoom
    // Resting scales by helper instance number (never reused, so a new button never inherits
    // the record of a destroyed one).
    std::unordered_map<int32_t, Platform::Vector3> _dictDefaultScale;
};

}  // namespace Packs::Popup::ButtonTemplateHelper
