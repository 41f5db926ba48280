// The drawing phase: every loaded scene's renderers in order, through the main camera.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderDevice.h"

namespace Platform {

class Renderer;

class RenderSystem : public EngineSystem {
public:
    // Becomes the current render system while it lives. The device must outlive it.
    explicit RenderSystem(RenderDevice& device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();

    // One frame: screen size from the device, clear with the camera's background, draw, present.
    void Draw() override;
    // Draws the scenes without clearing or presenting (captures and benchmarks).
    void DrawScenes();
    // The current state of the scenes as a picture (the last frame, on an offscreen device).
    PixelImage Capture();
    // Capture written as a PNG file.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

    RenderDevice& Device() { return _device; }
    uint64_t FramesDrawn() const { return _framesDrawn; }

    static constexpr Color kDefaultBackground{0, 0, 0, 1};  // without a camera; scenes set their own

private:
    RenderDevice& _device;
    uint64_t _framesDrawn = 0;      // Draw calls so far
    RenderSystem* _previous;        // restored as current when this one ends
    std::vector<Renderer*> _order;  // this frame's drawing order, kept for its memory
    std::vector<Renderer*> _merging;  // the same while a scene's list is merged in
};

}  // namespace Platform
