// Picture files through SDL_image, with our own memory streams so that writes are atomic.
#include "platform/render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>

#include "platform/core/SharedLibrary.h"
#include "platform/io/Files.h"

namespace Platform {

namespace {
// Turns PNG and JPEG bytes into RGBA pictures and pictures back into PNG bytes, with SDL_image
// doing the format work. The file functions are thin layers over the in-memory ones: Load reads
// the bytes and hands them to Decode, and SavePng takes the result of EncodePng and writes it.
// Both directions first ask Images for a function table that is set up once per run and shared.
// Failures come back as an empty optional, or false from SavePng, with the reason put into the
// caller's error string if one was given.
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// SDL_image's entry points: those of the linked library, or with -DBV_LAZY_LIBS=ON looked up with
// the first picture read or written (most runs handle none, and the library brings a dozen
// decoders' libraries with it).
struct ImageLibrary {
    // The types come from SDL_image's own declarations through decltype, so a call through the
    // table is checked like a direct call.
    decltype(&IMG_Init) init;
    decltype(&IMG_Load_RW) loadRw;
    decltype(&IMG_SavePNG_RW) savePngRw;
};

#ifdef BV_SDL_IMAGE_SONAME
// Opened by the soname of the library the build found.
LoadedLibrary<ImageLibrary> OpenImageLibrary() {
    return LoadedLibrary<ImageLibrary>::Load(BV_SDL_IMAGE_SONAME, [](SharedLibrary& library, ImageLibrary& images) {
        library.Find("IMG_Init", images.init);
        library.Find("IMG_Load_RW", images.loadRw);
        library.Find("IMG_SavePNG_RW", images.savePngRw);
    });
}
#else
LoadedLibrary<ImageLibrary> OpenImageLibrary() {
    // With the library linked in, the table is always filled, so Images cannot return null in this
    // build.
    return {ImageLibrary{.init = &IMG_Init, .loadRw = &IMG_Load_RW, .savePngRw = &IMG_SavePNG_RW}, {}};
}
#endif

LoadedLibrary<ImageLibrary> LoadImageLibrary() {
    auto loaded = OpenImageLibrary();
    // Runs once, before the table is handed out, so that both formats are set up by the time a
    // picture is read or written.
    if (loaded.table) loaded.table->init(IMG_INIT_PNG | IMG_INIT_JPG);
    return loaded;
}

// Null, with the reason in error, when SDL_image cannot be used.
const ImageLibrary* Images(std::string* error) {
    // A function-local static: the first call loads the library and later calls reuse the outcome.
    // A failed load is kept too, so it is not tried again and each later call reports the same
    // problem.
    static const LoadedLibrary<ImageLibrary> loaded = LoadImageLibrary();
    if (!loaded.table) SetError(error, "no picture files: " + loaded.problem);
    return loaded.table ? &*loaded.table : nullptr;
}

// An SDL stream that appends everything written to a string.
struct StringSink {
    std::string bytes;
};

size_t SinkWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<StringSink*>(context->hidden.unknown.data1);
    sink->bytes.append(static_cast<const char*>(data), size * count);
    // SDL counts objects here, not bytes: for size 4 and count 10 the string grows by 40 and the
    // answer is 10. A smaller number would be taken as a failed write.
    return count;
}

Sint64 SinkSize(SDL_RWops* context) {
    return static_cast<Sint64>(static_cast<StringSink*>(context->hidden.unknown.data1)->bytes.size());
}

Sint64 SinkSeek(SDL_RWops* context, Sint64 offset, int whence) {
    // PNG writing only appends; report the end so that callers asking for the position get it.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return SinkSize(context);
    return -1;
}

int SinkClose(SDL_RWops* context) {
    // Frees only the stream. The StringSink belongs to EncodePng, which still reads its bytes
    // after the close.
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

std::optional<PixelImage> ImageCodec::Decode(const std::string& bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "empty image data");
        return std::nullopt;
    }
    const ImageLibrary* images = Images(error);
    if (!images) return std::nullopt;
    // The stream reads straight from bytes without a copy, which is fine because the load finishes
    // before this function returns.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not the load succeeds, so there is nothing
    // to free on the failure path.
    SDL_Surface* surface = stream ? images->loadRw(stream, 1) : nullptr;
    if (!surface) {
        SetError(error, std::string("not a readable image: ") + SDL_GetError());
        return std::nullopt;
    }
    PixelImage image = FromSurface(surface);
    SDL_FreeSurface(surface);
    // A failed conversion in FromSurface also arrives here as an empty picture.
    if (image.Empty()) {
        SetError(error, "image has no pixels");
        return std::nullopt;
    }
    return image;
}

std::optional<PixelImage> ImageCodec::Load(const std::filesystem::path& path, std::string* error) {
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return Decode(*bytes, error);
}

std::optional<std::string> ImageCodec::EncodePng(const PixelImage& image, std::string* error) {
    if (image.Empty()) {
        SetError(error, "image has no pixels");
        return std::nullopt;
    }
    const ImageLibrary* images = Images(error);
    if (!images) return std::nullopt;
    // The surface borrows the picture's pixels, so freeing it leaves them alone. The const_cast is
    // there because SDL takes a non-const pointer; saving only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Data()), image.Width(),
                                                              image.Height(), 32, image.Width() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    StringSink sink;
    SDL_RWops* stream = SDL_AllocRW();
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &sink;
    stream->write = SinkWrite;
    stream->size = SinkSize;
    stream->seek = SinkSeek;
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->close = SinkClose;
    // The 1 hands the stream over: SDL_image closes it, which ends in SinkClose, so stream must
    // not be used after this line.
    const int result = images->savePngRw(surface, stream, 1);
    SDL_FreeSurface(surface);
    if (result != 0 || sink.bytes.empty()) {
        SetError(error, std::string("PNG encoding failed: ") + SDL_GetError());
        return std::nullopt;
    }
    // The move is needed because bytes is a member of sink; without it the whole PNG would be
    // copied.
    return std::move(sink.bytes);
}

bool ImageCodec::SavePng(const PixelImage& image, const std::filesystem::path& path, std::string* error) {
    // The picture is encoded in full before the file is touched, so an encoding failure leaves the
    // path as it was.
    const std::optional<std::string> bytes = EncodePng(image, error);
    if (!bytes) return false;
    return WriteFileAtomic(path, *bytes, error);
}

PixelImage ImageCodec::FromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    PixelImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than width times 4, while
        // PixelImage has no gaps between rows.
        std::memcpy(image.Data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace Platform
