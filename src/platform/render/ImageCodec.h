// PNG and JPEG reading and PNG writing of in-memory pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/PixelImage.h"

struct SDL_Surface;

namespace Platform {

class ImageCodec {
public:
    // A copy of an SDL surface in RGBA, empty when it cannot be converted; the surface stays the caller's.
    static PixelImage FromSurface(SDL_Surface* surface);
    // The picture in bytes (PNG or JPEG); nothing, with a reason in error, for anything else.
    static std::optional<PixelImage> Decode(const std::string& bytes, std::string* error = nullptr);
    static std::optional<PixelImage> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // The picture as PNG bytes.
    static std::optional<std::string> EncodePng(const PixelImage& image, std::string* error = nullptr);
    // Writes a PNG file atomically (the old file stays whole until the new one is).
    static bool SavePng(const PixelImage& image, const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace Platform
