// Keeps the in-game display on the part of the screen where the camera shows the board and the
// room of its bars, so that on any window shape the bars and buttons stay with the board.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"

namespace Screens {

// Canvas units (bottom left, y up) of a world point as the camera shows it now.
Platform::Vector2 WorldToCanvas(const Platform::Camera& camera, Platform::Vector3 world);

class PlayAreaView : public Platform::Component {
public:
    void OnEnable() override { LateUpdate(); }
    // The camera settles its view in the frame phases before the layout: following it here
    // places the display in the frame it is drawn.
    void LateUpdate() override;
    // The canvas rectangle the area takes on the screen now: the world area as shown, no wider
    // than maxWidth (kept in the middle), and never beyond the canvas.
    Platform::Rect AreaOnCanvas() const;

    Platform::ObjectPtr<Platform::Camera> camera;
    Platform::Rect worldArea;  // world units: the board, its margins and the bars' room
    float maxWidth = 1200;     // canvas units
};

}  // namespace Screens
