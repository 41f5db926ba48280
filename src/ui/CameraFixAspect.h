// Fits a camera to a reference area whatever the screen's aspect ratio.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

namespace Packs {

class ICameraFixAspect {
public:
    virtual ~ICameraFixAspect() = default;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnFit(std::function<void()> callback) = 0;
    virtual Platform::Camera* Camera() const = 0;
    virtual float Height() const = 0;
    virtual float Width() const = 0;
    virtual void UpdateView() = 0;
};

class CameraFixAspect : public Platform::Component, public ICameraFixAspect {
public:
    [[nodiscard]] Platform::ScopedConnection SubscribeOnFit(std::function<void()> callback) override;
    Platform::Camera* Camera() const override { return cam.Get(); }
    // 2 x the orthographic size.
    float Height() const override;
    // Height x the camera's aspect.
    float Width() const override;
    // match 0 shows exactly referenceTarget.x in width, 1 exactly referenceTarget.y in height.
    void UpdateView() override;
    void SetReferenceTarget(Platform::Vector2 v, float newMatch);

    void OnEnable() override { UpdateView(); }

    Platform::ObjectPtr<Platform::Camera> cam;  // the camera fitted
    Platform::BoundEvent<> onFit;               // raised after OnFit
    float match = 0;                            // used clamped to 0..1
    Platform::Vector2 referenceTarget;          // width and height (or fields of view) to show
    Platform::Event<> OnFit;                    // the camera was fitted
};

}  // namespace Packs
