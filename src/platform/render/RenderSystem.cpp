// Frame drawing across the loaded scenes and screenshots.
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderList.h"
#include "platform/render/Renderer.h"

namespace Platform {

namespace {
// Draws a frame by merging the sorted render lists of the loaded scenes into one order and
// rendering that through the main camera. Draw wraps this in a clear and a present, while Capture
// wraps it in a device capture or reads back the last offscreen frame. The newest system is the
// current one.
RenderSystem* g_current = nullptr;

// Sequences are left out because each list counts its own, so they mean nothing between scenes.
bool DrawsBefore(const Renderer* a, const Renderer* b) {
    if (a->Queue() != b->Queue()) return a->Queue() < b->Queue();
    return a->SortingOrder() < b->SortingOrder();
}
}  // namespace

// Systems nest: with A made and then B, Current gives B, and A again once B ends.
RenderSystem::RenderSystem(RenderDevice& device) : _device(device), _previous(g_current) { g_current = this; }

RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = _previous;
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::Draw() {
    Screen::SetSize(_device.Width(), _device.Height());
    const Camera* camera = Camera::Main();
    _device.BeginFrame(camera ? camera->BackgroundColor() : kDefaultBackground);
    DrawScenes();
    _device.Present();
    ++_framesDrawn;
}

void RenderSystem::DrawScenes() {
    Engine* engine = Engine::TryCurrent();
    // Without an engine, Draw still clears and presents an empty frame.
    if (!engine) return;
    RenderContext context(_device);
    context.width = _device.Width();
    context.height = _device.Height();
    if (const Camera* camera = Camera::Main(); camera && camera->IsActiveAndEnabled()) {
        context.camera = camera;
        context.cameraCenter = camera->GetTransform().Position().XY();
        // The orthographic size is half the view's height in world units: 1280 pixels at size 5
        // give 1280 / 10 = 128 pixels per unit. A size of zero or less falls back to 1 rather than
        // dividing by it.
        context.pixelsPerUnit =
            camera->OrthographicSize() > 0 ? context.height / (2 * camera->OrthographicSize()) : 1.0f;
    }
    // Each scene's list is in order; merging keeps the active scene first among equals.
    _order.clear();
    for (Scene* scene : engine->LoadedScenes()) {
        RenderList* list = scene->FindExtension<RenderList>();
        if (!list) continue;
        const std::vector<Renderer*>& sorted = list->Sorted();
        // Most frames have one scene with renderers: no comparisons then.
        if (sorted.empty()) continue;
        if (_order.empty()) {
            _order.assign(sorted.begin(), sorted.end());
            continue;
        }
        _merging.clear();
        // Both inputs must already be sorted, and the output must be a separate vector. On a tie
        // std::merge takes from _order first, so orders 0, 2 merged with 0, 1 give the earlier
        // scene's 0, then the other 0, 1 and 2.
        std::merge(_order.begin(), _order.end(), sorted.begin(), sorted.end(), std::back_inserter(_merging), DrawsBefore);
        _order.swap(_merging);
    }
    for (Renderer* renderer : _order) renderer->Render(context);
}

PixelImage RenderSystem::Capture() {
    // Changes made since that last Draw are not in this picture.
    if (_device.IsOffscreen() && _framesDrawn > 0) return _device.ReadPixels();
    Screen::SetSize(_device.Width(), _device.Height());
    const Camera* camera = Camera::Main();
    // Otherwise the scenes are drawn anew into the capture, with no present and no change to
    // _framesDrawn.
    _device.BeginCapture();
    _device.BeginFrame(camera ? camera->BackgroundColor() : kDefaultBackground);
    DrawScenes();
    return _device.EndCapture();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    return ImageCodec::SavePng(Capture(), path, error);
}

}  // namespace Platform
