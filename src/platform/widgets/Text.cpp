// Line breaking, best fit and aligned drawing of labels.
#include "platform/widgets/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"
#include "platform/render/RenderDevice.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

// Turns a label's string into measured lines and draws them inside its rectangle. Draw asks LayOut
// for the lines at the node's pixel scale; LayOut answers from a single remembered layout or
// builds a new one through MakeLayout, which wraps and measures at one pixel size. PreferredSize
// calls MakeLayout directly, so measuring never replaces the layout that drawing reuses.
Text::Text() {
    _color = {0.949f, 0.957f, 0.973f, 1};  // #F2F4F8
    _raycastTarget = false;
}

Text::Layout Text::MakeLayout(int pixelSize, float width) const {
    Layout layout;
    layout.pixelSize = pixelSize;
    layout.lines = FontLibrary::WrapLines(_content, pixelSize, _bold, _wrap ? static_cast<int>(std::floor(width)) : 0);
    for (const std::string& line : layout.lines) layout.widths.push_back(FontLibrary::Measure(line, pixelSize, _bold).x);
    layout.lineHeight = static_cast<int>(std::lround(FontLibrary::LineHeight(pixelSize, _bold) * _lineSpacing));
    const int fontHeight = FontLibrary::Measure("", pixelSize, _bold).y;
    // The last line counts with the plain font height, since spacing only separates lines: three
    // lines with lineHeight 30 and fontHeight 28 give 30 * 2 + 28 = 88.
    layout.blockHeight = layout.lines.empty() ? 0 : layout.lineHeight * static_cast<int>(layout.lines.size() - 1) + fontHeight;
    return layout;
}

const Text::Layout& Text::LayOut(float pixelsPerUnit, float width, float height) const {
    const int pixelSize = static_cast<int>(std::lround(_fontSize * pixelsPerUnit));
    const int w = static_cast<int>(std::lround(width));
    const int h = static_cast<int>(std::lround(height));
    if (pixelSize == _cachedPixelSize && w == _cachedWidth && h == _cachedHeight && _bold == _cachedBold &&
        _wrap == _cachedWrap && _bestFit == _cachedBestFit && _lineSpacing == _cachedSpacing && _content == _cachedContent) {
        return _cached;
    }
    Layout layout = MakeLayout(pixelSize, width);
    if (_bestFit) {
        const int smallest = std::max(FontLibrary::kMinPixelSize, static_cast<int>(std::lround(_minFontSize * pixelsPerUnit)));
        auto fits = [&](const Layout& l) {
            const int widest = l.widths.empty() ? 0 : *std::max_element(l.widths.begin(), l.widths.end());
            return widest <= w && l.blockHeight <= h;
        };
        // Sizes shrink by a tenth each try; a handful of tries reaches any fit.
        int size = pixelSize;
        // Each try lowers the size, so the loop ends: from 44 with a smallest of 28 it goes 39,
        // 35, 31, 28. If even the smallest does not fit, that layout is kept and the text
        // overflows.
        while (!fits(layout) && size > smallest) {
            size = std::max(smallest, std::min(size - 1, static_cast<int>(size * 0.9f)));
            layout = MakeLayout(size, width);
        }
    }
    _cachedContent = _content;
    // The size asked for, not the one best fit settled on: the test above compares requests, so
    // storing the shrunken size would lay the text out again on every call.
    _cachedPixelSize = pixelSize;
    _cachedWidth = w;
    _cachedHeight = h;
    _cachedBold = _bold;
    _cachedWrap = _wrap;
    _cachedBestFit = _bestFit;
    _cachedSpacing = _lineSpacing;
    _cached = std::move(layout);
    return _cached;
}

Vector2 Text::PreferredSize(float availableWidth) const {
    // Measured at one pixel per canvas unit, so the pixel results serve as canvas units. Best fit
    // plays no part here.
    const int pixelSize = std::max(FontLibrary::kMinPixelSize, static_cast<int>(std::lround(_fontSize)));
    const Layout layout = MakeLayout(pixelSize, availableWidth);
    const int widest = layout.widths.empty() ? 0 : *std::max_element(layout.widths.begin(), layout.widths.end());
    return {static_cast<float>(widest), static_cast<float>(layout.blockHeight)};
}

void Text::Draw(RenderDevice& device, const UiNode& node) {
    if (_content.empty()) return;
    const Color color = DrawColor(node.alpha);
    if (color.a <= 0) return;
    const ScreenRect& rect = node.screen;
    const Layout& layout = LayOut(node.PixelsPerUnit().y, rect.width, rect.height);
    if (layout.pixelSize < FontLibrary::kMinPixelSize) return;
    float y = rect.y;
    // A block taller than the rectangle spills evenly: height 60 with a block of 88 starts 14
    // pixels above the top.
    if (_verticalAlign == TextVerticalAlign::Middle) y = rect.y + (rect.height - layout.blockHeight) / 2;
    else if (_verticalAlign == TextVerticalAlign::Bottom) y = rect.Bottom() - layout.blockHeight;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const float lineWidth = static_cast<float>(layout.widths[i]);
        float x = rect.x;
        if (_align == TextAlign::Center) x = rect.x + (rect.width - lineWidth) / 2;
        else if (_align == TextAlign::Right) x = rect.Right() - lineWidth;
        device.DrawTextLine(layout.lines[i], layout.pixelSize, _bold, {x, y + layout.lineHeight * static_cast<float>(i)}, color);
    }
}

}  // namespace Platform
