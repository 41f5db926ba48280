// Base of everything drawn from a scene: registered in its scene's render list while enabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"

namespace Platform {

class Camera;
class RenderList;

// World renderers are drawn first, through the camera; overlay ones (screen canvases) on top.
enum class RenderQueue { World = 0, Overlay = 1 };

// What a renderer needs while it draws one frame.
struct RenderContext {
    explicit RenderContext(RenderDevice& target) : device(target) {}

    RenderDevice& device;
    const Camera* camera = nullptr;  // null: world renderers have nothing to draw through
    int width = 0;                   // output pixels
    int height = 0;
    float pixelsPerUnit = 1;         // screen pixels per world unit
    Vector2 cameraCenter;            // world position at the middle of the screen

    // World to screen pixels (origin top left, y down).
    Vector2 WorldToScreen(Vector3 world) const {
        return {(world.x - cameraCenter.x) * pixelsPerUnit + width * 0.5f,
                height * 0.5f - (world.y - cameraCenter.y) * pixelsPerUnit};
    }
    ScreenRect Viewport() const { return {0, 0, static_cast<float>(width), static_cast<float>(height)}; }
};

class Renderer : public Component {
public:
    ~Renderer() override;

    // Lower orders are drawn first; equal orders in the order the renderers were enabled.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    virtual RenderQueue Queue() const { return RenderQueue::World; }
    // Draws this renderer; called in order by the render system.
    virtual void Render(RenderContext& context) = 0;

    // Derived classes that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Re-sorts the list after a change that moves this renderer (its queue).
    void MarkOrderChanged();

private:
    friend class RenderList;

    int _sortingOrder = 0;        // see SortingOrder
    RenderList* _list = nullptr;  // the list holding this renderer while enabled
    int _slot = -1;               // index in that list
};

}  // namespace Platform
