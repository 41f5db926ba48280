// Drawing on a window's renderer or on an offscreen software surface: pictures, rectangles,
// rounded panels, text and triangles, with the textures they need made and kept on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;

namespace Platform {

class Sprite;

// Screen pixels: origin at the top left, y down.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const ScreenRect& o) const { return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom(); }
    ScreenRect Intersect(const ScreenRect& o) const;
    bool operator==(const ScreenRect&) const = default;
};

struct RenderVertex {
    Vector2 position;  // screen pixels
    Color color;
    Vector2 uv;        // 0..1 over the texture
};

// One call the device made to SDL, kept while recording: the bare-SDL benchmark loop replays
// these to draw the same picture with nothing of the engine around it.
struct NativeDrawCall {
    enum class Kind { Clear, Copy, Fill, Geometry, Clip };
    struct IntRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;  // Copy, Geometry (may be null)
    bool wholeSource = true;         // Copy: src is unused
    IntRect src;                     // Copy
    IntRect dst;                     // Copy, Fill; Clip (w < 0: no clip)
    int flip = 0;                    // Copy: SDL_RendererFlip bits
    uint8_t rgba[4] = {255, 255, 255, 255};  // tint, fill or clear colour
    bool blend = true;               // Fill: blended, else a plain store
    std::vector<float> vertices;     // Geometry: x, y, r, g, b, a (0..255), u, v per vertex
    std::vector<int> indices;        // Geometry
};

struct RenderStats {
    int drawCalls = 0;       // this frame
    int textureUploads = 0;  // this frame
    int cachedTextures = 0;  // pictures and text lines kept on the device
    int shortcuts = 0;       // this frame: calls drawn a faster way to the same pixels (see SetShortcuts)
};

class RenderDevice {
public:
    // A software renderer over a surface of its own: the same drawing without a display.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height, std::string* error = nullptr);
    // The window's renderer: accelerated when available, software otherwise. The window must
    // outlive the device.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Output size in pixels (the window's drawable size on high-DPI screens).
    int Width() const;
    int Height() const;
    bool IsOffscreen() const;
    bool IsSoftware() const;
    const std::string& Name() const;

    // Frame: clear, draw, present (shows a window frame; offscreen keeps the surface as it is).
    void BeginFrame(Color clear);
    void Present();

    // Draws a picture into dst, tinted (multiplied) by tint; src in picture pixels, whole when null.
    void DrawImage(const PixelImage& image, const ScreenRect& dst, Color tint, const ScreenRect* src = nullptr,
                   bool flipX = false, bool flipY = false);
    // A sprite at dst: shapes are made at dst's pixel size, so they are copied one to one.
    void DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color tint, bool flipX = false, bool flipY = false);
    // A sprite with nine-slice borders; borderScale turns sprite pixels into screen pixels.
    void DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dst, Color tint, float borderScale);
    void FillRect(const ScreenRect& dst, Color color);
    void FillRoundedRect(const ScreenRect& dst, float radius, Color color);
    void DrawRoundedOutline(const ScreenRect& dst, float radius, float thickness, Color color);
    // Triangles; texture null draws plain colours.
    void DrawGeometry(const std::vector<RenderVertex>& vertices, const std::vector<int>& indices,
                      const PixelImage* texture = nullptr);
    // One line of text with its top-left corner at topLeft; the line's picture is kept for reuse.
    void DrawTextLine(std::string_view text, int pixelSize, bool bold, Vector2 topLeft, Color color);

    // Drawing is limited to the intersection of the clips pushed.
    void PushClip(const ScreenRect& clip);
    void PopClip();

    // The frame drawn so far. On a window call it before Present; see BeginCapture.
    PixelImage ReadPixels();
    // On a window, draws into a picture of its own until EndCapture, which returns it.
    void BeginCapture();
    PixelImage EndCapture();

    const RenderStats& Stats() const;
    // For the bare-SDL benchmark loop: the native renderer and the texture of a picture.
    SDL_Renderer* NativeRenderer() const;
    SDL_Texture* TextureFor(const PixelImage& image);
    // Appends every SDL call of the frames to come to calls, until called with null.
    void RecordCalls(std::vector<NativeDrawCall>* calls);
    // On by default: where the software renderer takes a slow way, the device reaches the very
    // same pixels a faster one (a picture drawn stretched is stretched once per size and tint
    // and kept; translucent fills of the offscreen picture are blended four pixels at a time).
    // Off sends every call to SDL as it comes: the reference picture of tests and benchmarks.
    void SetShortcuts(bool on);

private:
    struct Impl;
    explicit RenderDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
