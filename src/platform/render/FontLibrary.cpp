// SDL_ttf fonts opened once per pixel size, from the font files mapped once.
#include "platform/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/TextKey.h"
#include "text/Utf8.h"

namespace Platform {

namespace {
using MeasureCache = std::unordered_map<TextKey, Vector2Int, TextKeyHash, TextKeyEqual>;

// Lines kept at most: texts that change every frame (scores) would grow the cache for ever, so
// it is emptied when full.
constexpr size_t kMeasureCacheSize = 4096;

struct Fonts {
    bool initialised = false;
    bool failed = false;
    std::unique_ptr<MappedFile> files[2];             // by bold: the file's bytes, mapped once
    std::map<std::pair<bool, int>, TTF_Font*> open;  // by (bold, pixel size); they read from files
    MeasureCache measured;                            // sizes of lines the open fonts measured
};

Fonts& State() {
    static Fonts fonts;
    return fonts;
}

TTF_Font* FontFor(int pixelSize, bool bold) {
    Fonts& fonts = State();
    if (fonts.failed) return nullptr;
    if (!fonts.initialised) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
            fonts.failed = true;
            return nullptr;
        }
        fonts.initialised = true;
    }
    pixelSize = std::clamp(pixelSize, FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
    TTF_Font*& slot = fonts.open[{bold, pixelSize}];
    if (slot) return slot;
    const char* path = bold ? FontLibrary::kBoldPath : FontLibrary::kRegularPath;
    // Every size reads from one mapping of the file: opening each size from the file itself cost
    // thousands of small reads and seeks, and FreeType reads only a part of it.
    std::unique_ptr<MappedFile>& file = fonts.files[bold ? 1 : 0];
    if (!file) file = MappedFile::Open(path);
    SDL_RWops* stream = file ? SDL_RWFromConstMem(file->Data(), static_cast<int>(file->Size())) : nullptr;
    slot = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!slot) {
        Log::Error(std::string("Font file cannot be opened: ") + path);
        fonts.failed = true;
        fonts.open.erase({bold, pixelSize});
        return nullptr;
    }
    TTF_SetFontHinting(slot, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(slot, 1);
    return slot;
}
}  // namespace

std::u32string FontLibrary::MissingGlyphs(std::string_view text, bool bold) {
    TTF_Font* font = FontFor(32, bold);
    std::u32string missing;
    for (char32_t point : BrickVolley::Utf8::Decode(text)) {
        if (point == U'\n' || missing.find(point) != std::u32string::npos) continue;
        if (!font || !TTF_GlyphIsProvided32(font, point)) missing.push_back(point);
    }
    return missing;
}

// Needs both typefaces, and opens them at this size as a side effect.
bool FontLibrary::Available() { return FontFor(16, false) && FontFor(16, true); }

Vector2Int FontLibrary::Measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font) return {};
    if (text.empty()) return {0, TTF_FontHeight(font)};
    // Layout asks for the same lines again and again (sizing, then drawing, then the next
    // layout pass); shaping a line is far dearer than finding its answer.
    MeasureCache& cache = State().measured;
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (const auto it = cache.find(TextKeyView{text, size, bold}); it != cache.end()) return it->second;
    TextKey key{std::string(text), size, bold};
    int w = 0;
    int h = TTF_FontHeight(font);
    TTF_SizeUTF8(font, key.text.c_str(), &w, &h);
    if (cache.size() >= kMeasureCacheSize) cache.clear();
    cache.emplace(std::move(key), Vector2Int{w, h});
    return {w, h};
}

int FontLibrary::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = FontFor(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : 0;
}

int FontLibrary::Ascent(int pixelSize, bool bold) {
    TTF_Font* font = FontFor(pixelSize, bold);
    return font ? TTF_FontAscent(font) : 0;
}

PixelImage FontLibrary::RenderLine(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font || text.empty()) return {};
    const std::string line(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return {};
    PixelImage image = ImageCodec::FromSurface(rendered);
    SDL_FreeSurface(rendered);
    return image;
}

std::vector<std::string> FontLibrary::WrapLines(std::string_view text, int pixelSize, bool bold, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets empty text give one empty line, and "a\n" give "a" and then an empty line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        // Drops the carriage return of a Windows line break, so it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth <= 0 || Measure(paragraph, pixelSize, bold).x <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            std::string current;
            size_t word = 0;
            while (word < paragraph.size()) {
                size_t next = paragraph.find(' ', word);
                if (next == std::string_view::npos) next = paragraph.size();
                const std::string_view piece = paragraph.substr(word, next - word);
                const std::string candidate = current.empty() ? std::string(piece) : current + " " + std::string(piece);
                // Words are added while the whole candidate fits, measured afresh each time. An
                // empty current takes the word regardless, which keeps an overlong word whole and
                // guarantees progress.
                if (!current.empty() && Measure(candidate, pixelSize, bold).x > maxWidth) {
                    lines.push_back(std::move(current));
                    current = std::string(piece);
                } else {
                    current = candidate;
                }
                word = next + 1;
            }
            lines.push_back(std::move(current));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

void FontLibrary::Shutdown() {
    Fonts& fonts = State();
    for (auto& [key, font] : fonts.open) TTF_CloseFont(font);
    fonts.open.clear();
    fonts.measured.clear();
    for (std::unique_ptr<MappedFile>& file : fonts.files) file.reset();
    if (fonts.initialised) TTF_Quit();
    fonts.initialised = false;
    fonts.failed = false;
}

}  // namespace Platform
