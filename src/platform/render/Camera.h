// A camera looking down the z axis: orthographic size or field of view, aspect, conversions.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class Camera : public Component {
public:
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool on) { _orthographic = on; }
    // Half the visible height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Vertical field of view in degrees (perspective cameras).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Width / height of the viewport: from the screen unless fixed.
    float Aspect() const;
    void SetAspect(float aspect) { _fixedAspect = aspect; }
    void ResetAspect() { _fixedAspect = 0; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // Screen pixels have their origin at the top left, y down; world y points up.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // Viewport: (0, 0) bottom left, (1, 1) top right.
    Vector3 ViewportToWorldPoint(Vector2 viewport) const;
    Vector2 WorldToViewportPoint(Vector3 world) const;
    float PixelsPerUnit() const;

    // The camera drawn with; the first enabled one unless set.
    static Camera* Main();
    static void SetMain(Camera* camera);

private:
    bool _orthographic = true;          // the game's cameras are all orthographic
    float _orthographicSize = 5;        // half height in world units
    float _fieldOfView = 60;            // degrees, perspective only
    float _fixedAspect = 0;             // 0: follow the screen
    Color _background{0, 0, 0, 1};  // clears the frame; the game sets its own
};

}  // namespace Platform
