// Bursts of pooled icons from one viewport point to another, with one callback per burst.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "ui/Pooler.h"

namespace Packs::IconFly {

class IconFlyView;

class IconFlyGenerator : public Platform::Component {
public:
    // Flies iconCountPerCall icons from startViewPort to targetViewPort (viewport points of any
    // camera, placed through targetCamera). actionDone (may be empty) runs once, when the last
    // icon of this burst has arrived; with no icons to fly it never runs. Without a camera or a
    // template nothing flies and actionDone runs at once.
    void Generate(IconFlyView* iconTemplate, Platform::Vector3 startViewPort, Platform::Vector3 targetViewPort,
                  std::function<void()> actionDone);

    // The burst direction of icon i of n: up for icon 0, then clockwise at equal angles.
    static Platform::Vector2 BurstDirection(int i, int n);
    // Screen pixels (an overlay canvas's world, y up) to viewport points and back.
    static Platform::Vector2 ScreenToViewport(Platform::Vector3 screen);
    static Platform::Vector3 ViewportToScreen(Platform::Vector2 viewport);

    Platform::ObjectPtr<Platform::Camera> targetCamera;  // editor: places the icons
    int iconCountPerCall = 8;                            // editor: icons per burst
    bool screenSpace = false;  // editor: on an overlay canvas, placed in screen pixels without a camera

protected:
    Packs::PoolerPack::Pooler _pooler;  // the icons, reused across bursts
};

}  // namespace Packs::IconFly
