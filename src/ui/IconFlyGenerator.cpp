// Starting a burst and counting its icons home.
#include "ui/IconFlyGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "ui/IconFlyView.h"

namespace Packs::IconFly {

using Platform::Vector2;
using Platform::Vector3;

// Launches bursts of pooled icons and reports once when a whole burst is home. Generate maps the
// viewport points into the icons' space, gives each icon its own direction from BurstDirection,
// and shares one countdown among them. Bursts may overlap, since each has its own counter while
// the pool serves them all. For n = 8, icon 2 has an angle of 90 degrees and flies to the right,
// (1, 0).
Vector2 IconFlyGenerator::BurstDirection(int i, int n) {
    if (n <= 0) return {0, 1};
    const float theta = 360.0f * static_cast<float>(i) / static_cast<float>(n) * Platform::Mathf::kDeg2Rad;
    return {std::sin(theta), std::cos(theta)};
}

Vector2 IconFlyGenerator::ScreenToViewport(Vector3 screen) {
    // At least 1, so a screen reporting no size cannot cause a division by zero.
    const float w = static_cast<float>(std::max(1, Platform::Screen::Width()));
    const float h = static_cast<float>(std::max(1, Platform::Screen::Height()));
    return {screen.x / w, screen.y / h};
}

Vector3 IconFlyGenerator::ViewportToScreen(Vector2 viewport) {
    return {viewport.x * static_cast<float>(Platform::Screen::Width()), viewport.y * static_cast<float>(Platform::Screen::Height()), 0};
}

void IconFlyGenerator::Generate(IconFlyView* iconTemplate, Vector3 startViewPort, Vector3 targetViewPort,
                                std::function<void()> actionDone) {
    const int n = iconCountPerCall;
    if (n <= 0) return;
    const Platform::Camera* camera = targetCamera.Get();
    if ((!camera && !screenSpace) || !iconTemplate) {
        Platform::Log::Error(camera ? "IconFlyGenerator has no icon template" : "IconFlyGenerator has no target camera",
                             this);
        if (actionDone) actionDone();
        return;
    }
    // The whole burst is counted before any icon starts: an icon whose legs take no time arrives
    // inside its own Setup, and must not find the counter at zero.
    auto inFlight = std::make_shared<int>(n);
    // Every icon gets a copy of this callback, but the copies share the counter through the
    // pointer, so only the last arrival calls actionDone.
    auto arrived = [inFlight, actionDone = std::move(actionDone)] {
        if (--*inFlight > 0) return;
        if (actionDone) actionDone();
        Platform::Log::Warning("Done!");
    };
    for (int i = 0; i < n; ++i) {
        // Only x and y are used; the z of the viewport points is dropped.
        const Vector3 start = camera ? camera->ViewportToWorldPoint(startViewPort.XY()) : ViewportToScreen(startViewPort.XY());
        const Vector3 target = camera ? camera->ViewportToWorldPoint(targetViewPort.XY()) : ViewportToScreen(targetViewPort.XY());
        IconFlyView* icon = _pooler.GetObj(iconTemplate, &Owner());
        if (!icon) {
            // An icon the pool could not supply counts as arrived; otherwise the counter would
            // never reach zero and actionDone would not run.
            arrived();
            continue;
        }
        icon->Setup(start, BurstDirection(i, n), target, arrived);
    }
}

}  // namespace Packs::IconFly
