// The game's two typefaces (DejaVu Sans and DejaVu Sans Bold) at any pixel size: measuring and
// making white text pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"

namespace Platform {

class FontLibrary {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 512;

    // False (and one error logged) when the font files cannot be opened; text then draws nothing.
    static bool Available();
    // Width and height in pixels of one line of text.
    static Vector2Int Measure(std::string_view text, int pixelSize, bool bold);
    // Distance between two baselines, and from the top of a line to its baseline.
    static int LineHeight(int pixelSize, bool bold);
    static int Ascent(int pixelSize, bool bold);
    // One line of white, anti-aliased text on a transparent picture, as tall as the line.
    static PixelImage RenderLine(std::string_view text, int pixelSize, bool bold);
    // The text broken at its line breaks and, where maxWidth > 0, between words so that each line
    // fits (a single word wider than that stays whole).
    static std::vector<std::string> WrapLines(std::string_view text, int pixelSize, bool bold, int maxWidth);
    // The characters of the UTF-8 text the typeface has no picture for (line breaks aside), each
    // once, in order of appearance; empty when it draws them all.
    static std::u32string MissingGlyphs(std::string_view text, bool bold);
    // Closes the fonts (end of run).
    static void Shutdown();
};

}  // namespace Platform
