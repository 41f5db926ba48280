// Orthographic projection between world, viewport and screen pixels.
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"

namespace Platform {

namespace {
// Converts points between world, viewport and screen pixels for an orthographic view centred on
// the camera's transform. The screen conversions go through the viewport ones, which is where y
// flips direction. A main camera set here takes precedence over a search of the current engine.
ObjectPtr<Camera> g_main;
}

float Camera::Aspect() const {
    if (_fixedAspect > 0) return _fixedAspect;
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
}

// On a screen 1080 pixels high, size 5 shows 10 units, so one unit covers 108 pixels.
float Camera::PixelsPerUnit() const {
    return _orthographicSize > 0 ? static_cast<float>(Screen::Height()) / (2 * _orthographicSize) : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector2 viewport) const {
    const Vector3 center = GetTransform().Position();
    const float height = 2 * _orthographicSize;
    const float width = height * Aspect();
    // At size 5 and aspect 2 the view is 20 by 10 units, so viewport (1, 1) lies 10 right of and 5
    // above the centre.
    return {center.x + (viewport.x - 0.5f) * width, center.y + (viewport.y - 0.5f) * height, 0};
}

Vector2 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 center = GetTransform().Position();
    const float height = 2 * _orthographicSize;
    const float width = height * Aspect();
    // A view without extent would divide by zero below.
    if (height <= 0 || width <= 0) return {};
    return {(world.x - center.x) / width + 0.5f, (world.y - center.y) / height + 0.5f};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0) return {};
    // On a screen 1080 high, pixel row 270 becomes viewport y 0.75.
    return ViewportToWorldPoint({screen.x / w, 1.0f - screen.y / h});
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(Screen::Width()), (1.0f - viewport.y) * static_cast<float>(Screen::Height())};
}

Camera* Camera::Main() {
    if (Camera* set = g_main.Get()) return set;
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindObjectOfType<Camera>() : nullptr;
}

void Camera::SetMain(Camera* camera) { g_main = camera; }

}  // namespace Platform
