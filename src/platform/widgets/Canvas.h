// The root of a UI tree: scales the 1080 x 1920 portrait reference to the screen and draws
// its objects in tree order (parents first, then children in sibling order).
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace Platform {

class SceneObject;

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // over everything, in screen pixels
    ScreenSpaceCamera,   // fills its camera's view and sorts with world renderers
};

class Canvas : public Renderer {
public:
    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    // With ScreenSpaceCamera: the camera whose view the canvas fills; world positions of its
    // objects are then that camera's world units.
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    // How far in front of the camera the canvas stands (z).
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }

    RenderQueue Queue() const override;
    void Render(RenderContext& context) override;
    void Awake() override;

    // Gives the canvas object's rectangle the whole canvas and its transform the mapping from
    // canvas units to world units (or to screen pixels for overlays). The UI layout phase does it.
    void PlaceRoot();
    bool IsRootCanvas() const;

    // Reference scaling: the reference resolution always fits; the canvas grows along the
    // screen's longer side. Screen pixels per canvas unit now.
    static float ScaleFactor();
    static Vector2 CanvasSizeFor(int screenWidth, int screenHeight);
    // Sets RectTransform's canvas size from the screen.
    static void UpdateCanvasSize();
    // Screen pixels (top left, y down) and canvas units (bottom left, y up).
    static Vector2 ScreenToCanvasPoint(Vector2 screen);
    static Vector2 CanvasToScreenPoint(Vector2 canvas);
    // The root canvas above (or on) object; null outside any canvas.
    static Canvas* FindRootCanvas(const SceneObject& object);

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    ObjectPtr<Camera> _worldCamera;  // see WorldCamera
    float _planeDistance = 10;
};

}  // namespace Platform
