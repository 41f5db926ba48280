// The help popup's pictures, piece by piece, from assets/config/help_pages.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/ProceduralSprites.h"

namespace BrickVolley {

struct UiPalette;

// A colour of the palette by name, or a fixed one.
struct PieceColour {
    std::string paletteName;  // "primary", "text"...; empty: fixed
    Platform::Color fixed;
    Platform::Color Of(const UiPalette& palette) const;
};

struct HelpPiece {
    enum class Kind { Block, Icon, Dots, Cannon, Line, Label, Band };
    Kind kind = Kind::Icon;
    Platform::Vector2 at;          // the middle, from the pictures' middle
    Platform::Vector2 to;          // dots: the far end
    Platform::Vector2 box;         // label: its size
    float size = 0;                // block, icon: the side; 0 for a block: the shared size
    float y = 0;                   // line, band
    float height = 0;              // band
    float cornerRadius = 0;        // band
    float textSize = 0;            // label
    int health = 0;                // block: its number
    int count = 0;                 // dots
    ShapeKind shape = ShapeKind::Dot;
    std::string text;              // label
    std::string name;              // band: its object's name
    PieceColour colour;
};

// The sizes the pieces share.
struct HelpPieceSizes {
    float blockSize = 96;
    float blockCornerRadius = 18;
    float blockTextSize = 40;
    float dotSize = 14;
    float cannonSize = 90;
    Platform::Vector2 lineSpan{0.1f, 0.9f};  // the bottom line's ends, as parts of the page's width
    float lineHeight = 6;
    float lineCornerRadius = 3;
    Platform::Vector2 bandSpan{0.05f, 0.95f};
};

class HelpPages {
public:
    HelpPieceSizes sizes;
    std::vector<std::vector<HelpPiece>> pages;

    // Nothing, with what is wrong and where ("help_pages.json: pages[2][1].size is ..."), for an
    // unreadable file, a page count other than pageCount, or a bad piece.
    static std::optional<HelpPages> Load(const std::filesystem::path& file, int pageCount, std::string& error);
    // The shipped pages, or none (the reason logged) when they cannot be read.
    static const HelpPages& Shipped(int pageCount);
};

}  // namespace BrickVolley
