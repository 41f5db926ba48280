// The camera's size worked out from the window's aspect: the kept width and height mixed by match.
#include "ui/CameraFixAspect.h"

#include <cmath>

#include "platform/core/Log.h"

namespace Packs {

// Fits the camera to the reference size and tells the listeners afterwards. UpdateView writes the
// orthographic size or the field of view before it raises the events, so a listener that reads
// Height or Width gets the new values.
Platform::ScopedConnection CameraFixAspect::SubscribeOnFit(std::function<void()> callback) {
    return Platform::Connect(OnFit, std::move(callback));
}

float CameraFixAspect::Height() const {
    const Platform::Camera* camera = cam.Get();
    return camera ? 2 * camera->OrthographicSize() : 0;
}

float CameraFixAspect::Width() const {
    const Platform::Camera* camera = cam.Get();
    return camera ? Height() * camera->Aspect() : 0;
}

void CameraFixAspect::UpdateView() {
    Platform::Camera* camera = cam.Get();
    if (!camera) {
        Platform::Log::Error("Camera is Null!");
        return;
    }
    const float m = Platform::Mathf::Clamp01(match);
    const float a = camera->Aspect();
    if (camera->Orthographic()) {
        // The height at which the view is referenceTarget.x wide. With a reference of 16 by 10,
        // aspect 2 and match 0.5 it is 8, the blend gives 9 and the size becomes 4.5.
        const float widthHeight = referenceTarget.x / a;
        camera->SetOrthographicSize((widthHeight + m * (referenceTarget.y - widthHeight)) * 0.5f);
    } else {
        // The tangent of the half angle scales with the aspect, the angle itself does not.
        const float v = 2 * std::atan(std::tan(referenceTarget.x * 0.5f * 0.017453292f) / a) * 57.29578f;
        camera->SetFieldOfView(v + m * (referenceTarget.y - v));
    }
    OnFit.Invoke();
    onFit.Invoke();
}

void CameraFixAspect::SetReferenceTarget(Platform::Vector2 v, float newMatch) {
    match = newMatch;
    referenceTarget = v;
    UpdateView();
}

}  // namespace Packs
