// A text label: content, size, colour and alignment, drawn with DejaVu Sans (Bold) inside its
// rectangle, wrapped between words.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/widgets/Graphic.h"

namespace Platform {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    // Labels do not catch the pointer unless asked to, so text over the board never blocks it.
    Text();

    const std::string& Content() const { return _content; }
    void SetContent(std::string content) { _content = std::move(content); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextAlign Align() const { return _align; }
    void SetAlign(TextAlign align) { _align = align; }
    TextVerticalAlign VerticalAlign() const { return _verticalAlign; }
    void SetVerticalAlign(TextVerticalAlign align) { _verticalAlign = align; }
    // Breaks lines between words to fit the rectangle's width (on by default).
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    // Shrinks the size (down to MinFontSize) until the text fits the rectangle.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool on) { _bestFit = on; }
    float MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(float size) { _minFontSize = size; }
    // Multiplies the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    void Draw(RenderDevice& device, const UiNode& node) override;
    // Width of the longest line and height of all lines at the font size, in canvas units.
    Vector2 PreferredSize(float availableWidth = 0) const override;

    // The lines and pixel size the text is drawn with in a rectangle of the given pixel size.
    struct Layout {
        int pixelSize = 0;
        std::vector<std::string> lines;
        std::vector<int> widths;  // pixels, one per line
        int lineHeight = 0;       // pixels between baselines
        int blockHeight = 0;      // pixels from the top of the first line to the bottom of the last
    };
    // Kept until the next call with other values or text: drawing a steady label allocates nothing.
    const Layout& LayOut(float pixelsPerUnit, float width, float height) const;

private:
    Layout MakeLayout(int pixelSize, float width) const;

    std::string _content;                      // UTF-8; '\n' breaks lines
    float _fontSize = 40;                      // reference pixels; nothing below 28 in the game
    bool _bold = false;                        // DejaVu Sans Bold for numbers and titles
    TextAlign _align = TextAlign::Center;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::Middle;
    bool _wrap = true;
    bool _bestFit = false;
    float _minFontSize = 28;
    float _lineSpacing = 1;

    // The last layout, reused while nothing it depends on changes.
    mutable std::string _cachedContent;
    mutable int _cachedPixelSize = -1;
    mutable int _cachedWidth = -1;
    mutable int _cachedHeight = -1;
    mutable bool _cachedBold = false;
    mutable bool _cachedWrap = false;
    mutable bool _cachedBestFit = false;
    mutable float _cachedSpacing = 0;
    mutable Layout _cached;
};

}  // namespace Platform
