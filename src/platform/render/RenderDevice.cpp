// SDL_Renderer drawing with texture and text-line caches keyed by picture identity.
#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/render/FontLibrary.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextKey.h"

namespace Platform {

namespace {
// Pictures not drawn for this many frames give their textures back.
constexpr uint64_t kImageIdleFrames = 600;
// A line last drawn in frame 10 survives the eviction of frame 130 and goes in frame 131, since
// the test is for more than this many frames.
constexpr uint64_t kTextIdleFrames = 120;
// A soft limit: beyond it Evict drops lines before their idle time is up, but never one drawn in
// the current frame, so a frame that shows more lines than this keeps them all.
constexpr size_t kMaxTextLines = 4096;
// Tinted copies serve effects that come and go; they are let go sooner.
constexpr uint64_t kTintedIdleFrames = 120;
// Alpha of tinted copies in steps of this many of 255, so that a fade makes a few copies.
constexpr int kTintAlphaStep = 4;

// A texture kept on the device, with its place in the order of last use: eviction looks at the
// least recently drawn only, never at the whole cache.
template <class Key>
struct TextureEntry {
    // Null until an upload succeeds; the entry and its place in the use order exist regardless.
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
    // Stays valid while the entry moves within its list, because splicing a std::list relinks
    // nodes without invalidating iterators.
    typename std::list<Key>::iterator useOrder;
};

using ImageEntry = TextureEntry<uint64_t>;

// A picture under one tint (colour and alpha, as bytes).
struct TintKey {
    // PixelImage::Id changes with every marked edit, so copies of the old pixels are no longer
    // found and simply age out.
    uint64_t image;
    uint32_t rgba;
    bool operator==(const TintKey&) const = default;
};

// The multiplication spreads neighbouring ids over all the bits before the tint is mixed in; a
// plain XOR of small ids and tints would collide often.
struct TintKeyHash {
    size_t operator()(const TintKey& k) const { return std::hash<uint64_t>()(k.image * 0x9E3779B97F4A7C15ull ^ k.rgba); }
};

// A picture under one tint, stretched to one size.
struct StretchKey {
    // The tint is part of the key because the stretched pixels already have it multiplied in.
    TintKey tinted;
    int width;
    int height;
    bool operator==(const StretchKey&) const = default;
};

struct StretchKeyHash {
    size_t operator()(const StretchKey& k) const {
        return TintKeyHash()(k.tinted) ^ (static_cast<size_t>(k.width) * 0x85EBCA6Bu + static_cast<size_t>(k.height) * 0xC2B2AE35u);
    }
};

// One cached line of text. The picture is shared by all colours; on the software renderer each
// other colour gets its own entry in the tinted cache under the picture's id, and the plain
// texture here may stay null. Its use order refers to the key by pointer rather than holding a
// second copy of the string.
struct TextEntry {
    PixelImage image;  // kept so that the texture can be made again after a device reset
    TextureEntry<const TextKey*> texture;
};

// Clamps first, so values outside 0 to 1 cannot wrap around, then rounds to nearest: 0.5 gives
// 127.5 and so 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); }

// One row of ARGB pixels under a colour blended at alpha a, with the software renderer's own
// integer steps (each product divided by 255, rounding down), four pixels at a time.
void BlendFillRow(Uint32* row, int count, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    // The colour's share is the same for each pixel, so it is worked out once. For red 200 at
    // alpha 128, keep is 127 and pr is 25600 / 255 = 100; over a target red of 100 the result is
    // 12700 / 255 = 49, plus 100, so 149.
    const unsigned keep = 255u - a;
    const unsigned pr = r * a / 255u;
    const unsigned pg = g * a / 255u;
    const unsigned pb = b * a / 255u;
    // _mm_set_epi16 lists the highest lane first, so blue ends up in lane 0. That matches ARGB
    // words in little-endian memory, where the bytes run B, G, R, A.
    const __m128i add = _mm_set_epi16(a, pr, pg, pb, a, pr, pg, pb);
    const __m128i scale = _mm_set1_epi16(static_cast<short>(keep));
    // x / 255 == (x * 0x8081) >> 23 for every x below 65536.
    const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        // Widening the bytes to 16 bits makes room for the product: 255 * 255 = 65025 still fits
        // an unsigned lane, which is also what the division below relies on.
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), scale);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), scale);
        // The high half of the product is already a shift by 16, and 7 more make the 23. It has to
        // be the unsigned multiply, because 0x8081 would be negative as a signed 16-bit number.
        // The sum cannot pass 255, since the two shares are at most 255 - a and a.
        low = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(low, by255), 7), add);
        high = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(high, by255), 7), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(low, high));
    }
    // The last 0 to 3 pixels, with the same rounding as above, so that no seam shows where the
    // vector loop stops.
    for (; i < count; ++i) {
        const Uint32 p = row[i];
        const Uint32 pa = keep * (p >> 24) / 255u + a;
        const Uint32 cr = keep * ((p >> 16) & 0xFF) / 255u + pr;
        const Uint32 cg = keep * ((p >> 8) & 0xFF) / 255u + pg;
        const Uint32 cb = keep * (p & 0xFF) / 255u + pb;
        row[i] = (pa << 24) | (cr << 16) | (cg << 8) | cb;
    }
}

// A row of ARGB picture pixels blended over ARGB pixels with the software renderer's own steps
// for an unmodulated blended copy: a clear pixel leaves the target, an opaque one replaces it,
// and the rest add (source * alpha) >> 8 to (target * (255 - alpha)) >> 8, the alpha channel's
// source taken at 255; four pixels at a time.
void BlendCopyRowSse2(Uint32* row, const Uint32* from, int count) {
    const __m128i zero = _mm_setzero_si128();
    // Set only in the alpha lane of each pixel. ORed into the source weights it turns them to 255
    // there, while the colour lanes keep the pixel's alpha.
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i all255 = _mm_set1_epi16(0xFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i alpha32 = _mm_srli_epi32(source, 24);
        // Most pixels of a small picture are wholly clear or wholly opaque.
        const __m128i isOpaque = _mm_cmpeq_epi32(_mm_and_si128(source, opaque), opaque);
        const __m128i isClear = _mm_cmpeq_epi32(alpha32, zero);
        const int opaqueMask = _mm_movemask_epi8(isOpaque);
        // Nothing to do for four clear pixels; the target is neither read nor written.
        if (_mm_movemask_epi8(isClear) == 0xFFFF) continue;
        if (opaqueMask == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), source);
            continue;
        }
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        // Spreads each alpha over its pixel's four lanes. For alphas A B C D the pack gives A B C
        // D A B C D, the first unpack A A B B C C D D, and the next two split that into A A A A B
        // B B B and C C C C D D D D.
        const __m128i alpha16 = _mm_packs_epi32(alpha32, alpha32);
        const __m128i pairs = _mm_unpacklo_epi16(alpha16, alpha16);
        const __m128i alphaLow = _mm_unpacklo_epi32(pairs, pairs);   // pixels 0 and 1, every lane
        const __m128i alphaHigh = _mm_unpackhi_epi32(pairs, pairs);  // pixels 2 and 3
        // XOR with 255 is 255 - alpha for values of one byte. Shifting by 8 instead of dividing by
        // 255 loses a little, and this is intended to match: alpha 128 over an opaque target gives
        // an alpha of 127 + 126 = 253.
        const __m128i low = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), _mm_or_si128(alphaLow, alphaLanes)), 8),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(target, zero), _mm_xor_si128(alphaLow, all255)), 8));
        const __m128i high = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), _mm_or_si128(alphaHigh, alphaLanes)), 8),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(target, zero), _mm_xor_si128(alphaHigh, all255)), 8));
        __m128i blended = _mm_packus_epi16(low, high);
        // Opaque and clear pixels in a mixed group take the source and the target unchanged. The
        // formula alone would darken them, as 255 * 255 >> 8 is 254.
        blended = _mm_or_si128(_mm_and_si128(isOpaque, source), _mm_andnot_si128(isOpaque, blended));
        blended = _mm_or_si128(_mm_and_si128(isClear, target), _mm_andnot_si128(isClear, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), blended);
    }
    // The remaining 0 to 3 pixels, with the same three cases as the vector loop.
    for (; i < count; ++i) {
        const Uint32 p = from[i];
        const Uint32 a = p >> 24;
        if (a == 0) continue;
        if (a == 255) {
            row[i] = p;
            continue;
        }
        const Uint32 d = row[i];
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // The alpha channel's source is weighted by 255, not by itself; otherwise a
            // half-transparent pixel would add only about a quarter to the target's alpha.
            const Uint32 weight = shift == 24 ? 255 : a;
            const Uint32 v = ((((p >> shift) & 0xFF) * weight) >> 8) + ((((d >> shift) & 0xFF) * (255 - a)) >> 8);
            out |= std::min<Uint32>(v, 255) << shift;
        }
        row[i] = out;
    }
}

// The same eight pixels at a time, where the processor has AVX2.
__attribute__((target("avx2"))) void BlendCopyRowAvx2(Uint32* row, const Uint32* from, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaLanes = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i all255 = _mm256_set1_epi16(0xFF);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i alpha32 = _mm256_srli_epi32(source, 24);
        const __m256i isOpaque = _mm256_cmpeq_epi32(_mm256_and_si256(source, opaque), opaque);
        const __m256i isClear = _mm256_cmpeq_epi32(alpha32, zero);
        // The mask has one bit per byte, here 32 of them, so all-clear fills the whole int; the
        // cast avoids comparing it as a negative number.
        if (static_cast<unsigned>(_mm256_movemask_epi8(isClear)) == 0xFFFFFFFFu) continue;
        if (static_cast<unsigned>(_mm256_movemask_epi8(isOpaque)) == 0xFFFFFFFFu) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), source);
            continue;
        }
        const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        // Within each half as the SSE2 version: pixels 0, 1 (4, 5) low, 2, 3 (6, 7) high.
        const __m256i alpha16 = _mm256_packs_epi32(alpha32, alpha32);
        const __m256i pairs = _mm256_unpacklo_epi16(alpha16, alpha16);
        const __m256i alphaLow = _mm256_unpacklo_epi32(pairs, pairs);
        const __m256i alphaHigh = _mm256_unpackhi_epi32(pairs, pairs);
        const __m256i low = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(source, zero), _mm256_or_si256(alphaLow, alphaLanes)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(target, zero), _mm256_xor_si256(alphaLow, all255)), 8));
        const __m256i high = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(source, zero), _mm256_or_si256(alphaHigh, alphaLanes)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(target, zero), _mm256_xor_si256(alphaHigh, all255)), 8));
        // The unpacks and this pack both work within each 128-bit half, so the pixels come back in
        // their original order without a permute.
        __m256i blended = _mm256_packus_epi16(low, high);
        // blendv takes its second operand where the mask is set. A pixel is never both opaque and
        // clear, so the order of these two lines does not matter.
        blended = _mm256_blendv_epi8(blended, source, isOpaque);
        blended = _mm256_blendv_epi8(blended, target, isClear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), blended);
    }
    // The last 0 to 7 pixels go through the SSE2 version, which takes four at once if it can and
    // the rest singly. With nothing left both its loops are skipped.
    BlendCopyRowSse2(row + i, from + i, count - i);
}

// The one entry point for blending a row. The AVX2 version is compiled for that instruction set
// whatever the build's target, so it may only be reached through this check; calling it on a
// processor without AVX2 would crash. The answer is looked up once per run.
void BlendCopyRow(Uint32* row, const Uint32* from, int count) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) BlendCopyRowAvx2(row, from, count);
    else BlendCopyRowSse2(row, from, count);
}

// Rounds the edges, not the size, so that rectangles that touch before rounding still touch after
// it. One from 0.4 with width 10.4 ends at 10.8 and becomes 0 to 11; its neighbour starts at 10.8,
// so also at 11. Rounding the width alone would give 10 and leave a gap. A negative size stays
// negative, and Copy and Fill ignore such rectangles.
SDL_Rect Snap(const ScreenRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// Rectangles that do not overlap give size 0 and never a negative one: 0 to 10 against 20 to 30
// gives left 20, width 0.
ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(Right(), o.Right());
    const float bottom = std::min(Bottom(), o.Bottom());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Everything the device holds: the SDL objects, four texture caches each with a list in order of
// last use, the clip stack and the recording. Two flags steer the drawing. software is set for any
// software renderer and selects tinted and stretched copies; surface is set only offscreen and
// allows blending straight into its pixels.
struct RenderDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;       // offscreen only
    SDL_Texture* captureTarget = nullptr; // while capturing on a window
    bool software = false;
    std::string name;
    // The clock for all cache ages; it advances in BeginFrame only, so draws between two calls
    // count as one frame.
    uint64_t frame = 1;
    RenderStats stats;
    std::unordered_map<uint64_t, ImageEntry> images;                   // by PixelImage id
    std::list<uint64_t> imageUse;                                      // images' ids, least recently drawn first
    std::unordered_map<TextKey, TextEntry, TextKeyHash, TextKeyEqual> texts;  // text lines
    std::list<const TextKey*> textUse;                                 // texts' keys, least recently drawn first
    std::unordered_map<TintKey, TextureEntry<TintKey>, TintKeyHash> tinted;  // software only: tinted copies
    std::list<TintKey> tintedUse;                                      // tinted's keys, least recently drawn first
    std::unordered_map<StretchKey, TextureEntry<StretchKey>, StretchKeyHash> stretched;  // software only
    std::list<StretchKey> stretchedUse;                                // stretched's keys, least recently drawn first
    bool shortcuts = true;                                             // see SetShortcuts
    // Rows are packed without gaps, so pixel (x, y) is at y * width + x whatever pitch the source
    // had.
    struct Shadow {
        std::vector<Uint32> pixels;  // ARGB, as the texture holds them
        int width = 0;
        int height = 0;
    };
    std::unordered_map<SDL_Texture*, Shadow> shadows;                  // offscreen: our textures' pixels
    std::vector<NativeDrawCall>* recording = nullptr;                  // see RecordCalls
    // Kept for the life of the device. References to these pictures are held while drawing, which
    // works because std::map never moves its elements.
    std::map<std::pair<int, int>, PixelImage> roundedPieces;           // (radius, thickness) in quarter pixels
    std::vector<SDL_Rect> clips;                                       // intersected, innermost last
    // Scratch space shared by all the uploads so that each does not allocate. Its contents hold
    // only until the next picture is converted.
    std::vector<Uint32> uploadPixels;                                  // a picture on its way to a texture

    // The order matters: textures belong to the renderer, and the offscreen renderer draws into
    // the surface, so each goes before what it depends on. The window is not destroyed here.
    ~Impl() {
        for (auto& [id, entry] : images) SDL_DestroyTexture(entry.texture);
        for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture.texture);
        for (auto& [key, entry] : tinted) SDL_DestroyTexture(entry.texture);
        for (auto& [key, entry] : stretched) SDL_DestroyTexture(entry.texture);
        if (captureTarget) SDL_DestroyTexture(captureTarget);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Offscreen, a texture's pixels are kept beside it, so that copies of it can be blended
    // straight into the picture.
    void KeepShadow(SDL_Texture* texture, const Uint32* pixels, int width, int height, int pitchPixels) {
        // On a window there is no surface to blend into, so no memory is spent on copies.
        if (!surface || !texture) return;
        Shadow& shadow = shadows[texture];
        shadow.width = width;
        shadow.height = height;
        shadow.pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + static_cast<size_t>(y) * pitchPixels, width, shadow.pixels.data() + static_cast<size_t>(y) * width);
    }

    // The way cached textures are let go during the run. The shadow must go with the texture: SDL
    // may give a later texture the same address, and BlendCopyDirectly would then draw the old
    // picture's pixels for it.
    void Destroy(SDL_Texture* texture) {
        shadows.erase(texture);
        SDL_DestroyTexture(texture);
    }

    // The untinted texture of a picture, or null when SDL cannot make one. The pixels are
    // reordered from R, G, B, A bytes to ARGB words first, because the shadow and the offscreen
    // surface use that layout too. Callers rule out empty pictures beforehand.
    SDL_Texture* Upload(const PixelImage& image) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
        if (!texture) return nullptr;
        uploadPixels.resize(static_cast<size_t>(image.Width()) * image.Height());
        SDL_ConvertPixels(image.Width(), image.Height(), SDL_PIXELFORMAT_RGBA32, image.Data(), image.Width() * 4,
                          SDL_PIXELFORMAT_ARGB8888, uploadPixels.data(), image.Width() * 4);
        SDL_UpdateTexture(texture, nullptr, uploadPixels.data(), image.Width() * 4);
        KeepShadow(texture, uploadPixels.data(), image.Width(), image.Height(), image.Width());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ++stats.textureUploads;
        return texture;
    }

    // Marks an entry as drawn in this frame. The first use moves it to the end of its list;
    // further uses in the same frame return at once, since eviction only compares frames. This
    // keeps each list sorted by lastFrame, which Evict depends on.
    template <class Key>
    void Touch(TextureEntry<Key>& entry, std::list<Key>& order) {
        if (entry.lastFrame == frame) return;
        entry.lastFrame = frame;
        order.splice(order.end(), order, entry.useOrder);
    }

    // The plain texture of a picture, uploaded on first use and found by id afterwards. An entry
    // is added before the upload, so if that fails the null texture stays in place and the next
    // draw tries again.
    SDL_Texture* TextureFor(const PixelImage& image) {
        if (image.Empty()) return nullptr;
        auto [it, added] = images.try_emplace(image.Id());
        ImageEntry& entry = it->second;
        if (added) {
            entry.useOrder = imageUse.insert(imageUse.end(), image.Id());
            // Set together with the place at the end of the list, so that the Touch below has
            // nothing to move for a new entry.
            entry.lastFrame = frame;
        }
        if (!entry.texture) entry.texture = Upload(image);
        Touch(entry, imageUse);
        return entry.texture;
    }

    // The modulation stays on the texture after the draw, and the texture is shared by all who
    // draw the picture, so it has to be set again before each copy that depends on it.
    void Tint(SDL_Texture* texture, Color tint) {
        SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
        SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
    }

    // The picture's pixels as a texture holds them (ARGB), with the tint multiplied in unless it
    // is white, into uploadPixels.
    void TexturePixels(const PixelImage& image, const Uint8 tint[4]) {
        const size_t count = static_cast<size_t>(image.Width()) * image.Height();
        uploadPixels.resize(count);
        // A white tint changes nothing, so SDL's converter can do the whole picture at once.
        if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255) {
            SDL_ConvertPixels(image.Width(), image.Height(), SDL_PIXELFORMAT_RGBA32, image.Data(), image.Width() * 4,
                              SDL_PIXELFORMAT_ARGB8888, uploadPixels.data(), image.Width() * 4);
            return;
        }
        const uint8_t* rgba = image.Data();
        for (size_t i = 0; i < count; ++i, rgba += 4) {
            // Each channel is multiplied by its own tint byte and rounded down: 200 under 128
            // gives 100. Colour is not multiplied by the alpha, so the result is still straight
            // alpha, as the blend mode expects.
            const Uint32 r = rgba[0] * tint[0] / 255u;
            const Uint32 g = rgba[1] * tint[1] / 255u;
            const Uint32 b = rgba[2] * tint[2] / 255u;
            const Uint32 a = rgba[3] * tint[3] / 255u;
            uploadPixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }

    // The picture with the tint multiplied in, as its own texture.
    SDL_Texture* UploadTinted(const PixelImage& image, const Uint8 tint[4]) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
        if (!texture) return nullptr;
        TexturePixels(image, tint);
        SDL_UpdateTexture(texture, nullptr, uploadPixels.data(), image.Width() * 4);
        KeepShadow(texture, uploadPixels.data(), image.Width(), image.Height(), image.Width());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ++stats.textureUploads;
        return texture;
    }

    // The software renderer blends a colour-modulated texture several times slower than a plain
    // one, so there a picture under a tint is copied from a texture of its own with the tint
    // multiplied in, made once; other renderers modulate for free. True when this tint needs such
    // a copy; bytes is then the tint, its alpha in steps of kTintAlphaStep.
    bool NeedsTintedCopy(Color tint, Uint8 bytes[4]) const {
        // The bytes are left unset here, so a caller may use them only on a software renderer.
        if (!software) return false;
        bytes[0] = ToByte(tint.r);
        bytes[1] = ToByte(tint.g);
        bytes[2] = ToByte(tint.b);
        bytes[3] = ToByte(tint.a);
        // Rounds to the nearest step: 129 becomes 128 and 130 becomes 132. 254 would round to 256,
        // hence the limit of 255; under white it then needs no copy at all. 255 itself is left out
        // so that opaque stays exactly opaque.
        if (bytes[3] < 255) bytes[3] = static_cast<Uint8>(std::min(255, (bytes[3] + kTintAlphaStep / 2) / kTintAlphaStep * kTintAlphaStep));
        return !(bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255);
    }

    // A picture's own texture under a tint: modulated where the renderer does that for free.
    SDL_Texture* Modulated(SDL_Texture* plain, Color tint) {
        // Software textures are left unmodulated, which is also what BlendCopyDirectly requires of
        // them.
        if (plain && !software) Tint(plain, tint);
        return plain;
    }

    // The texture to copy a picture with under a tint. A picture drawn only tinted on the
    // software renderer never gets a plain texture.
    SDL_Texture* Prepared(const PixelImage& image, Color tint) {
        Uint8 bytes[4];
        if (NeedsTintedCopy(tint, bytes)) return TintedCopy(image, bytes);
        return Modulated(TextureFor(image), tint);
    }

    // The same for a text line, whose plain texture is kept with its picture.
    SDL_Texture* Prepared(TextEntry& entry, Color tint) {
        Uint8 bytes[4];
        if (NeedsTintedCopy(tint, bytes)) return TintedCopy(entry.image, bytes);
        // Uploaded only when the line is first drawn this way; a line that is only ever drawn
        // tinted on the software renderer skips it.
        if (!entry.texture.texture) entry.texture.texture = Upload(entry.image);
        return Modulated(entry.texture.texture, tint);
    }

    // The picture's copy under the tint bytes, made on first use and kept while it is drawn.
    SDL_Texture* TintedCopy(const PixelImage& image, const Uint8 bytes[4]) {
        if (image.Empty()) return nullptr;
        // Red goes into the top byte and alpha into the lowest. The bytes are widened to Uint32
        // first, because shifting a promoted int by 24 could run into its sign bit.
        const TintKey key{image.Id(), (Uint32{bytes[0]} << 24) | (Uint32{bytes[1]} << 16) | (Uint32{bytes[2]} << 8) | bytes[3]};
        auto [it, added] = tinted.try_emplace(key);
        TextureEntry<TintKey>& entry = it->second;
        if (added) {
            entry.useOrder = tintedUse.insert(tintedUse.end(), key);
            entry.lastFrame = frame;
            entry.texture = UploadTinted(image, bytes);
        }
        Touch(entry, tintedUse);
        return entry.texture;
    }

    // The software renderer stretches a blended picture smoothly into a picture of the shown size
    // made for that one copy, then blends that in; effects that grow or fade draw hundreds of
    // such copies a frame. This makes the same stretched picture once and keeps it, so that the
    // copy is a plain one with the very same pixels. Only where the renderer would take that
    // path: the whole picture, unflipped, inside the output and the clip.
    SDL_Texture* StretchedAhead(const PixelImage& image, Color tint, const SDL_Rect& dst) {
        // Null from here on means that the caller should draw the usual way. A picture shown at
        // its own size needs no stretching, so it is left to the plain copy as well.
        if (!software || !shortcuts || image.Empty() || (dst.w == image.Width() && dst.h == image.Height())) return nullptr;
        if (dst.w <= 0 || dst.h <= 0 || dst.x < 0 || dst.y < 0) return nullptr;
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (dst.x + dst.w > outW || dst.y + dst.h > outH) return nullptr;
        if (!clips.empty()) {
            // Checking the innermost clip is enough, since each clip is already cut to those
            // around it.
            const SDL_Rect& clip = clips.back();
            if (dst.x < clip.x || dst.y < clip.y || dst.x + dst.w > clip.x + clip.w || dst.y + dst.h > clip.y + clip.h) return nullptr;
        }
        // White by default. The return value of the next call is not needed, because an untinted
        // picture is stretched ahead too; only the bytes matter for the key.
        Uint8 bytes[4] = {255, 255, 255, 255};
        NeedsTintedCopy(tint, bytes);
        const StretchKey key{{image.Id(), (Uint32{bytes[0]} << 24) | (Uint32{bytes[1]} << 16) | (Uint32{bytes[2]} << 8) | bytes[3]},
                             dst.w, dst.h};
        auto [it, added] = stretched.try_emplace(key);
        TextureEntry<StretchKey>& entry = it->second;
        if (added) {
            entry.useOrder = stretchedUse.insert(stretchedUse.end(), key);
            entry.lastFrame = frame;
            // If this fails, the null is kept in the cache and DrawImage falls back to the
            // ordinary copy.
            entry.texture = UploadStretched(image, bytes, dst.w, dst.h);
        }
        Touch(entry, stretchedUse);
        return entry.texture;
    }

    SDL_Texture* UploadStretched(const PixelImage& image, const Uint8 tint[4], int width, int height) {
        TexturePixels(image, tint);
        // Wraps uploadPixels without copying, so the buffer must not be resized or refilled until
        // the stretch is done.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(uploadPixels.data(), image.Width(), image.Height(), 32,
                                                               image.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* texture = nullptr;
        // SDL_SoftStretchLinear returns 0 on success and needs both surfaces in the same 32-bit
        // format, which is why both are ARGB8888.
        if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
            if (texture) {
                SDL_UpdateTexture(texture, nullptr, to->pixels, to->pitch);
                // KeepShadow counts the pitch in pixels, SDL in bytes, hence the division by 4.
                KeepShadow(texture, static_cast<const Uint32*>(to->pixels), width, height, to->pitch / 4);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                ++stats.textureUploads;
            }
        }
        // Reached on all paths; SDL_FreeSurface accepts null, so a surface that could not be made
        // needs no check.
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        return texture;
    }

    // The way every textured rectangle gets drawn. The call is recorded and counted before a route
    // is chosen, so copies blended directly show up in both as well. Direct blending is tried
    // first and covers only unflipped copies; whatever it turns down goes to SDL.
    void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, SDL_RendererFlip flip = SDL_FLIP_NONE) {
        if (dst.w <= 0 || dst.h <= 0) return;
        if (recording) RecordCopy(texture, src, dst, flip);
        ++stats.drawCalls;
        if (flip == SDL_FLIP_NONE && BlendCopyDirectly(texture, src, dst)) return;
        if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer, texture, src, &dst);
        else SDL_RenderCopyEx(renderer, texture, src, &dst, 0, nullptr, flip);
    }

    // Thousands of small pictures (balls, wall hits) a frame: the software renderer's cost is
    // in each call rather than in its pixels. An unscaled, unmodulated blended copy of one of our
    // textures is blended here instead, to the same pixels.
    bool BlendCopyDirectly(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
        // While a capture target is set, drawing goes to that texture, so writing to the surface
        // would miss it. The format check matters because the row functions assume ARGB words.
        if (!surface || !shortcuts || captureTarget || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
        auto it = shadows.find(texture);
        if (it == shadows.end()) return false;
        const Shadow& shadow = it->second;
        const SDL_Rect from = src ? *src : SDL_Rect{0, 0, shadow.width, shadow.height};
        // Only unscaled copies that lie wholly within the source qualify; reading past the
        // shadow's edge would run out of its buffer.
        if (from.w != dst.w || from.h != dst.h || from.x < 0 || from.y < 0 || from.x + from.w > shadow.width ||
            from.y + from.h > shadow.height)
            return false;
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        SDL_GetTextureBlendMode(texture, &mode);
        // The AND of the four bytes is 0xFF only when each of them is, so one test covers the
        // colour and alpha modulation.
        if ((r & g & b & a) != 0xFF || mode != SDL_BLENDMODE_BLEND) return false;
        const SDL_Rect whole{0, 0, surface->w, surface->h};
        SDL_Rect area{};
        // True although nothing was drawn: a copy wholly outside the clip is finished, and SDL
        // need not see it.
        if (!SDL_IntersectRect(&dst, clips.empty() ? &whole : &clips.back(), &area)) return true;
        // The clip alone is not enough, because PushClip does not cut the outermost clip to the
        // picture; without this the rows could lie outside the surface.
        if (!SDL_IntersectRect(&area, &whole, &area)) return true;
        // SDL queues its draws. Those issued earlier must reach the surface before these pixels
        // are written, or they would later land on top.
        SDL_RenderFlush(renderer);
        ++stats.shortcuts;
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        // Where the visible part begins in the source. A picture placed at x = -3 has its visible
        // area starting at 0, so reading starts at column 3.
        const int sx = from.x + area.x - dst.x;
        const int sy = from.y + area.y - dst.y;
        for (int y = 0; y < area.h; ++y) {
            // The pitch is in bytes, so the row is found on a byte pointer, and only then is the
            // column added in whole pixels.
            BlendCopyRow(reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(area.y + y) * surface->pitch) + area.x,
                         shadow.pixels.data() + static_cast<size_t>(sy + y) * shadow.width + sx, area.w);
        }
        return true;
    }

    // Opaque colours are stored, not blended: the same pixels for much less work.
    void Fill(const SDL_Rect& dst, Color color) {
        if (dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
        // Decided after rounding to a byte, so an alpha of 0.999 becomes 255 and is stored as
        // opaque.
        const bool blend = ToByte(color.a) < 255;
        const Uint8 rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        if (recording) {
            NativeDrawCall& call = recording->emplace_back();
            call.kind = NativeDrawCall::Kind::Fill;
            call.dst = {dst.x, dst.y, dst.w, dst.h};
            std::copy(rgba, rgba + 4, call.rgba);
            call.blend = blend;
        }
        ++stats.drawCalls;
        // Only translucent fills are worth doing here; opaque ones go to SDL with blending off.
        if (blend && BlendFillDirectly(dst, rgba)) return;
        SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, rgba[0], rgba[1], rgba[2], rgba[3]);
        SDL_RenderFillRect(renderer, &dst);
    }

    // Translucent beams and flashes cover much of the offscreen picture, where the software
    // renderer blends one pixel at a time; the same sums four at a time give the same pixels.
    bool BlendFillDirectly(const SDL_Rect& dst, const Uint8 rgba[4]) {
        // The same conditions as for direct copies: offscreen, not capturing, and ARGB words in
        // the surface.
        if (!surface || !shortcuts || captureTarget || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
        SDL_Rect area{};
        const SDL_Rect whole{0, 0, surface->w, surface->h};
        if (!SDL_IntersectRect(&dst, clips.empty() ? &whole : &clips.back(), &area)) return true;
        if (!SDL_IntersectRect(&area, &whole, &area)) return true;
        // As in BlendCopyDirectly, queued draws must land first; a translucent fill also reads
        // what lies under it.
        SDL_RenderFlush(renderer);
        ++stats.shortcuts;
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        for (int y = area.y; y < area.y + area.h; ++y) {
            BlendFillRow(reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * surface->pitch) + area.x, area.w, rgba[0],
                         rgba[1], rgba[2], rgba[3]);
        }
        return true;
    }

    void RecordCopy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, SDL_RendererFlip flip) {
        NativeDrawCall& call = recording->emplace_back();
        call.kind = NativeDrawCall::Kind::Copy;
        call.texture = texture;
        call.wholeSource = src == nullptr;
        if (src) call.src = {src->x, src->y, src->w, src->h};
        call.dst = {dst.x, dst.y, dst.w, dst.h};
        call.flip = flip;
        // Reads the modulation back from the texture, so the tint has to be set before Copy is
        // called.
        SDL_GetTextureColorMod(texture, &call.rgba[0], &call.rgba[1], &call.rgba[2]);
        SDL_GetTextureAlphaMod(texture, &call.rgba[3]);
    }

    // Nine pieces of a picture whose borders are b pixels on every side; the middle stretches.
    void NineSlice(const PixelImage& image, int b, const SDL_Rect& dst, Color tint, bool drawCenter) {
        SDL_Texture* texture = Prepared(image, tint);
        if (!texture) return;
        const int w = image.Width();
        const int h = image.Height();
        // In a small target the borders shrink to half its size, and the same bx is used for the
        // source, so corners are cut off rather than squeezed. With b = 8 and a width of 10, bx is
        // 5: the outer 5 columns on each side are drawn and the middle has width 0, which Copy
        // skips.
        const int bx = std::min(b, dst.w / 2);
        const int by = std::min(b, dst.h / 2);
        const int sx[4] = {0, bx, w - bx, w};
        const int sy[4] = {0, by, h - by, h};
        const int dx[4] = {dst.x, dst.x + bx, dst.x + dst.w - bx, dst.x + dst.w};
        const int dy[4] = {dst.y, dst.y + by, dst.y + dst.h - by, dst.y + dst.h};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !drawCenter) continue;
                const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                const SDL_Rect out{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (src.w <= 0 || src.h <= 0) continue;
                Copy(texture, &src, out);
            }
        }
    }

    const PixelImage& RoundedPiece(float radius, float thickness) {
        // Quarter-pixel steps keep the number of pictures small. Radii 4.9 and 5.1 both give 20
        // and share whichever picture was made first.
        const std::pair<int, int> key{static_cast<int>(std::lround(radius * 4)), static_cast<int>(std::lround(thickness * 4))};
        auto it = roundedPieces.find(key);
        if (it != roundedPieces.end()) return it->second;
        const int border = static_cast<int>(std::ceil(std::max(radius, thickness)));
        // Two pixels between the borders leave something to stretch, and let callers get the
        // border back as (width - 2) / 2: radius 7.3 gives border 8, size 18, and from that 8
        // again.
        const int size = 2 * border + 2;
        return roundedPieces.emplace(key, ShapePainter::RoundedRect(size, size, radius, thickness)).first->second;
    }

    void ApplyClip() {
        if (recording) {
            NativeDrawCall& call = recording->emplace_back();
            call.kind = NativeDrawCall::Kind::Clip;
            // A width of -1 stands for no clip at all, to tell it from a clip of size 0, under
            // which nothing shows.
            if (clips.empty()) call.dst.w = -1;
            else call.dst = {clips.back().x, clips.back().y, clips.back().w, clips.back().h};
        }
        if (clips.empty()) SDL_RenderSetClipRect(renderer, nullptr);
        else SDL_RenderSetClipRect(renderer, &clips.back());
    }

    // Only the least recently drawn are looked at, so a frame pays for what it evicts.
    void Evict() {
        // Each list runs from the longest unused to the newest, so the first entry that is still
        // young enough ends the loop.
        while (!imageUse.empty()) {
            auto it = images.find(imageUse.front());
            if (frame - it->second.lastFrame <= kImageIdleFrames) break;
            Destroy(it->second.texture);
            images.erase(it);
            imageUse.pop_front();
        }
        while (!textUse.empty()) {
            // The list holds pointers to the map's own keys. The pointer is followed first and
            // removed before the entry is erased, because erasing destroys the key it points to.
            auto it = texts.find(*textUse.front());
            const uint64_t idle = frame - it->second.texture.lastFrame;
            const bool crowded = texts.size() > kMaxTextLines;
            // When there are too many lines, any line not drawn in this frame may go, oldest
            // first, until the count is back at the limit. Lines with idle 0 are on screen and
            // would only be made again.
            if (idle <= kTextIdleFrames && !(crowded && idle > 0)) break;
            Destroy(it->second.texture.texture);
            textUse.pop_front();
            texts.erase(it);
        }
        while (!tintedUse.empty()) {
            auto it = tinted.find(tintedUse.front());
            if (frame - it->second.lastFrame <= kTintedIdleFrames) break;
            Destroy(it->second.texture);
            tinted.erase(it);
            tintedUse.pop_front();
        }
        while (!stretchedUse.empty()) {
            auto it = stretched.find(stretchedUse.front());
            if (frame - it->second.lastFrame <= kTintedIdleFrames) break;
            Destroy(it->second.texture);
            stretched.erase(it);
            stretchedUse.pop_front();
        }
        // Counts entries, so a text line held without a plain texture is included.
        stats.cachedTextures = static_cast<int>(images.size() + texts.size() + tinted.size() + stretched.size());
    }
};

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defaulted here rather than where the class is declared, because the unique_ptr needs the
// complete Impl to delete it.
RenderDevice::~RenderDevice() = default;

// A device that draws into memory, with no window. Sizes below 1 are raised to 1 so that there is
// a picture to draw into. When the renderer cannot be made, Impl's destructor frees the surface on
// the way out.
std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    impl->software = true;
    impl->name = "offscreen software";
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    // The fallback when no accelerated renderer can be had; it is asked for without vsync.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    // Asks the renderer that was actually created, since this flag decides between modulating
    // textures and making tinted copies.
    impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl->name = info.name ? info.name : "unknown";
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

int RenderDevice::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return w;
}

int RenderDevice::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return h;
}

bool RenderDevice::IsOffscreen() const { return _impl->surface != nullptr; }
bool RenderDevice::IsSoftware() const { return _impl->software; }
const std::string& RenderDevice::Name() const { return _impl->name; }
const RenderStats& RenderDevice::Stats() const { return _impl->stats; }
SDL_Renderer* RenderDevice::NativeRenderer() const { return _impl->renderer; }
// The texture remains the device's. It can be destroyed by Present once the picture has gone
// undrawn long enough, so callers should ask again rather than keep it.
SDL_Texture* RenderDevice::TextureFor(const PixelImage& image) { return _impl->TextureFor(image); }
// The vector stays the caller's and is only appended to. It must live until recording is turned
// off by passing null.
void RenderDevice::RecordCalls(std::vector<NativeDrawCall>* calls) { _impl->recording = calls; }
// Off sends every draw through SDL's own routes, both for stretched copies and for direct
// blending.
void RenderDevice::SetShortcuts(bool on) { _impl->shortcuts = on; }

void RenderDevice::BeginFrame(Color clear) {
    ++_impl->frame;
    _impl->stats.drawCalls = 0;
    _impl->stats.textureUploads = 0;
    _impl->stats.shortcuts = 0;
    // Each frame starts without a clip, even if the last one pushed more clips than it popped.
    _impl->clips.clear();
    _impl->ApplyClip();
    if (_impl->recording) {
        NativeDrawCall& call = _impl->recording->emplace_back();
        call.kind = NativeDrawCall::Kind::Clear;
        call.rgba[0] = ToByte(clear.r);
        call.rgba[1] = ToByte(clear.g);
        call.rgba[2] = ToByte(clear.b);
    }
    // Set explicitly because the draw blend mode and colour are left over from whatever was filled
    // last.
    SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_impl->renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(_impl->renderer);
}

void RenderDevice::Present() {
    // Offscreen and during a capture there is nothing to show, but the queued draws still have to
    // be carried out.
    if (_impl->window && !_impl->captureTarget) SDL_RenderPresent(_impl->renderer);
    else SDL_RenderFlush(_impl->renderer);
    // Comes last, when the frame's draws have been handed over and each entry it used carries the
    // current frame number.
    _impl->Evict();
}

void RenderDevice::DrawImage(const PixelImage& image, const ScreenRect& dst, Color tint, const ScreenRect* src,
                             bool flipX, bool flipY) {
    // A part of a picture or a flipped one is never stretched ahead, so the size check is made for
    // whole, upright pictures only.
    if (!src && !flipX && !flipY) {
        const SDL_Rect out = Snap(dst);
        if (SDL_Texture* stretched = _impl->StretchedAhead(image, tint, out)) {
            ++_impl->stats.shortcuts;
            // The texture already has the size of the target and the tint in its pixels, so this
            // is a one-to-one copy.
            _impl->Copy(stretched, nullptr, out);
            return;
        }
    }
    SDL_Texture* texture = _impl->Prepared(image, tint);
    if (!texture) return;
    SDL_Rect source{};
    if (src) source = Snap(*src);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    _impl->Copy(texture, src ? &source : nullptr, Snap(dst), static_cast<SDL_RendererFlip>(flip));
}

void RenderDevice::DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color tint, bool flipX, bool flipY) {
    const SDL_Rect out = Snap(dst);
    if (out.w <= 0 || out.h <= 0 || tint.a <= 0) return;
    // A sprite of one colour needs no texture: the tint is multiplied into that colour and the
    // rectangle filled. Flipping makes no difference to it.
    if (sprite.IsSolid()) {
        const Color solid = sprite.SolidColor();
        _impl->Fill(out, {tint.r * solid.r, tint.g * solid.g, tint.b * solid.b, tint.a * solid.a});
        return;
    }
    // Asks for pixels to suit the snapped size, in device pixels, which is why the rectangle is
    // rounded first.
    const PixelImage& image = sprite.PixelsFor(out.w, out.h);
    SDL_Texture* texture = _impl->Prepared(image, tint);
    if (!texture) return;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    _impl->Copy(texture, nullptr, out, static_cast<SDL_RendererFlip>(flip));
}

void RenderDevice::DrawSpriteSliced(const Sprite& sprite, const ScreenRect& dst, Color tint, float borderScale) {
    const SpriteBorder& border = sprite.Border();
    // Without borders there is nothing to keep unstretched, and a solid sprite looks the same
    // either way.
    if (border.IsZero() || sprite.IsSolid()) {
        DrawSprite(sprite, dst, tint);
        return;
    }
    const PixelImage& image = sprite.Pixels();
    SDL_Texture* texture = _impl->Prepared(image, tint);
    if (!texture) return;
    // Borders are given in the sprite's units, so they are converted to the picture's pixels: a
    // sprite 100 wide with a picture 200 wide has a factor of 2, and a border of 12 covers 24
    // source pixels. The maximum avoids a division by 0.
    const float toImage = image.Width() / std::max(1.0f, sprite.Size().x);
    const SDL_Rect out = Snap(dst);
    const int sl = static_cast<int>(std::lround(border.left * toImage));
    const int sr = static_cast<int>(std::lround(border.right * toImage));
    const int st = static_cast<int>(std::lround(border.top * toImage));
    const int sb = static_cast<int>(std::lround(border.bottom * toImage));
    // On the target the border follows borderScale, up to half the size: 12 at 1.5 is 18, but only
    // 10 in a rectangle 20 wide. The source border is not reduced with it, so here corners are
    // scaled down, unlike in NineSlice.
    const int dl = std::min(static_cast<int>(std::lround(border.left * borderScale)), out.w / 2);
    const int dr = std::min(static_cast<int>(std::lround(border.right * borderScale)), out.w / 2);
    const int dt = std::min(static_cast<int>(std::lround(border.top * borderScale)), out.h / 2);
    const int db = std::min(static_cast<int>(std::lround(border.bottom * borderScale)), out.h / 2);
    const int sx[4] = {0, sl, image.Width() - sr, image.Width()};
    const int sy[4] = {0, st, image.Height() - sb, image.Height()};
    const int dx[4] = {out.x, out.x + dl, out.x + out.w - dr, out.x + out.w};
    const int dy[4] = {out.y, out.y + dt, out.y + out.h - db, out.y + out.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_Rect piece{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A border of 0 on one side gives an empty source strip, which is skipped; empty
            // target pieces are dropped by Copy.
            if (src.w > 0 && src.h > 0) _impl->Copy(texture, &src, piece);
        }
    }
}

void RenderDevice::FillRect(const ScreenRect& dst, Color color) { _impl->Fill(Snap(dst), color); }

void RenderDevice::FillRoundedRect(const ScreenRect& dst, float radius, Color color) {
    const SDL_Rect out = Snap(dst);
    if (out.w <= 0 || out.h <= 0 || color.a <= 0) return;
    // A larger radius would make opposite corners overlap; at half the shorter side the ends
    // become half circles.
    radius = std::min({radius, out.w / 2.0f, out.h / 2.0f});
    if (radius < 0.75f) {
        _impl->Fill(out, color);
        return;
    }
    const PixelImage& piece = _impl->RoundedPiece(radius, 0);
    const int b = (piece.Width() - 2) / 2;
    // Corners from the picture; the straight parts are plain rectangles, which are cheaper.
    SDL_Texture* texture = _impl->Prepared(piece, color);
    if (!texture) return;
    // The border is the radius rounded up, so it can exceed half the target. At a width of 15 the
    // radius is at most 7.5 and b is 8, so bx is cut to 7 and one column is left between the
    // corners.
    const int bx = std::min(b, out.w / 2);
    const int by = std::min(b, out.h / 2);
    const int w = piece.Width();
    const int h = piece.Height();
    const SDL_Rect corners[4][2] = {
        {{0, 0, bx, by}, {out.x, out.y, bx, by}},
        {{w - bx, 0, bx, by}, {out.x + out.w - bx, out.y, bx, by}},
        {{0, h - by, bx, by}, {out.x, out.y + out.h - by, bx, by}},
        {{w - bx, h - by, bx, by}, {out.x + out.w - bx, out.y + out.h - by, bx, by}},
    };
    for (const auto& corner : corners) _impl->Copy(texture, &corner[0], corner[1]);
    // Three bands fill what the corners leave free, without overlapping them or each other; a
    // translucent colour would otherwise show darker where it was blended twice. For 100 x 40 with
    // corners of 8 they are 84 x 8, 100 x 24 and 84 x 8.
    _impl->Fill({out.x + bx, out.y, out.w - 2 * bx, by}, color);
    _impl->Fill({out.x, out.y + by, out.w, out.h - 2 * by}, color);
    _impl->Fill({out.x + bx, out.y + out.h - by, out.w - 2 * bx, by}, color);
}

void RenderDevice::DrawRoundedOutline(const ScreenRect& dst, float radius, float thickness, Color color) {
    const SDL_Rect out = Snap(dst);
    if (out.w <= 0 || out.h <= 0 || color.a <= 0 || thickness <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(out.w, out.h) / 2.0f);
    // Beyond half the shorter side the outline has already closed up, so a thicker one would only
    // need a larger picture.
    thickness = std::min(thickness, std::min(out.w, out.h) / 2.0f);
    const PixelImage& piece = _impl->RoundedPiece(radius, thickness);
    // The middle is left out because an outline has nothing there; only the corners and the
    // stretched edges are copied.
    _impl->NineSlice(piece, (piece.Width() - 2) / 2, out, color, false);
}

void RenderDevice::DrawGeometry(const std::vector<RenderVertex>& vertices, const std::vector<int>& indices,
                                const PixelImage* texture) {
    if (vertices.empty()) return;
    SDL_Texture* tex = texture ? _impl->TextureFor(*texture) : nullptr;
    // Colours come from the vertices here, so a modulation left by an earlier draw of the same
    // picture has to be cleared.
    if (tex) _impl->Tint(tex, {1, 1, 1, 1});
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const RenderVertex& v : vertices) {
        out.push_back({{v.position.x, v.position.y},
                       {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                       {v.uv.x, v.uv.y}});
    }
    if (_impl->recording) {
        NativeDrawCall& call = _impl->recording->emplace_back();
        call.kind = NativeDrawCall::Kind::Geometry;
        call.texture = tex;
        // Eight floats per vertex: position, colour as byte values from 0 to 255, then texture
        // coordinates.
        for (const SDL_Vertex& v : out) {
            call.vertices.insert(call.vertices.end(), {v.position.x, v.position.y, static_cast<float>(v.color.r),
                                                       static_cast<float>(v.color.g), static_cast<float>(v.color.b),
                                                       static_cast<float>(v.color.a), v.tex_coord.x, v.tex_coord.y});
        }
        call.indices = indices;
    }
    // Applies to untextured triangles; with a texture SDL uses the texture's own blend mode, which
    // Upload set to blending.
    SDL_SetRenderDrawBlendMode(_impl->renderer, SDL_BLENDMODE_BLEND);
    // Without indices SDL takes the vertices three at a time in the order given.
    SDL_RenderGeometry(_impl->renderer, tex, out.data(), static_cast<int>(out.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    ++_impl->stats.drawCalls;
}

void RenderDevice::DrawTextLine(std::string_view text, int pixelSize, bool bold, Vector2 topLeft, Color color) {
    if (text.empty() || color.a <= 0) return;
    // Looks the line up by a view, so that a line already cached is found without building a
    // string.
    auto it = _impl->texts.find(TextKeyView{text, pixelSize, bold});
    if (it == _impl->texts.end()) {
        TextEntry entry;
        entry.image = FontLibrary::RenderLine(text, pixelSize, bold);
        // The key gets its own copy of the text, because the caller's view may not outlive this
        // call.
        it = _impl->texts.emplace(TextKey{std::string(text), pixelSize, bold}, std::move(entry)).first;
        // The address of the key inside the map is stable: an unordered_map may rehash, but its
        // elements do not move.
        it->second.texture.useOrder = _impl->textUse.insert(_impl->textUse.end(), &it->first);
        it->second.texture.lastFrame = _impl->frame;
    }
    TextEntry& entry = it->second;
    _impl->Touch(entry.texture, _impl->textUse);
    // Lines with no picture stay in the cache too and are touched like others, so they are not
    // rendered again on every draw.
    if (entry.image.Empty()) return;
    SDL_Texture* texture = _impl->Prepared(entry, color);
    if (!texture) return;
    // The position is rounded to whole pixels and the size is the picture's own, so text is never
    // scaled and stays sharp.
    const SDL_Rect out{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                       entry.image.Width(), entry.image.Height()};
    _impl->Copy(texture, nullptr, out);
}

void RenderDevice::PushClip(const ScreenRect& clip) {
    SDL_Rect rect = Snap(clip);
    rect.w = std::max(0, rect.w);
    rect.h = std::max(0, rect.h);
    if (!_impl->clips.empty()) {
        SDL_Rect both{};
        // A clip outside the one around it is pushed with size 0 instead of being dropped. Nothing
        // then shows through it, and the matching PopClip still removes the right entry.
        if (!SDL_IntersectRect(&rect, &_impl->clips.back(), &both)) both = {rect.x, rect.y, 0, 0};
        rect = both;
    }
    _impl->clips.push_back(rect);
    _impl->ApplyClip();
}

// Restores the clip that was in force before the last push. With no clip left it turns clipping
// off, and an extra call does no harm.
void RenderDevice::PopClip() {
    if (!_impl->clips.empty()) _impl->clips.pop_back();
    _impl->ApplyClip();
}

PixelImage RenderDevice::ReadPixels() {
    // Draws still in the queue belong to the picture being read.
    SDL_RenderFlush(_impl->renderer);
    PixelImage image(Width(), Height());
    if (image.Empty()) return image;
    // Reads from the current target in the byte order and row layout of PixelImage, so no
    // conversion is needed afterwards.
    SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), image.Width() * 4);
    return image;
}

void RenderDevice::BeginCapture() {
    // Offscreen the surface can be read directly, so there is nothing to redirect. A second call
    // during a capture is ignored too, and where targets are not supported EndCapture reads the
    // window's own output.
    if (!_impl->window || _impl->captureTarget || !SDL_RenderTargetSupported(_impl->renderer)) return;
    _impl->captureTarget =
        SDL_CreateTexture(_impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width(), Height());
    // When the texture could not be made, drawing simply goes on to the window.
    if (_impl->captureTarget) SDL_SetRenderTarget(_impl->renderer, _impl->captureTarget);
}

PixelImage RenderDevice::EndCapture() {
    // Must come before the target is reset, or the window's picture would be read instead of the
    // captured one.
    PixelImage image = ReadPixels();
    if (_impl->captureTarget) {
        SDL_SetRenderTarget(_impl->renderer, nullptr);
        SDL_DestroyTexture(_impl->captureTarget);
        // Null lets Present show frames in the window again and allows the next BeginCapture.
        _impl->captureTarget = nullptr;
    }
    return image;
}

}  // namespace Platform
