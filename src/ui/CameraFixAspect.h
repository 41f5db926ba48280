// Sizes a camera so that a chosen width or height of the world fills the window at any window shape.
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
    // At match 0 the view is exactly referenceTarget.x wide, at 1 exactly referenceTarget.y tall;
    // between, the size is blended.
    void UpdateView() override;
    void SetReferenceTarget(Platform::Vector2 v, float newMatch);

    void OnEnable() override { UpdateView(); }

    Platform::ObjectPtr<Platform::Camera> cam;  // the camera fitted
    Platform::BoundEvent<> onFit;               // raised after OnFit
    float match = 0;                            // 0 keeps the width, 1 the height (clamped)
    Platform::Vector2 referenceTarget;          // the world width and height (or view angles) to keep
    Platform::Event<> OnFit;                    // raised each time the camera is resized
};

}  // namespace Packs
