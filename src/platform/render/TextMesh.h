// One line of text in the world (the numbers on blocks), sized in world units.
#pragma once

#include <string>

#include "platform/render/ColorTarget.h"
#include "platform/render/Renderer.h"

namespace Platform {

class TextMesh : public Renderer, public IColorTarget {
public:
    const std::string& Content() const { return _content; }
    void SetContent(std::string content) { _content = std::move(content); }
    // Height of the font in world units, before the object's scale.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }

    // The pixel size the text is drawn at under the context's camera (0 when too small to draw).
    int PixelSize(const RenderContext& context) const;
    void Render(RenderContext& context) override;

private:
    std::string _content;      // UTF-8, one line, centred on the object
    float _fontSize = 0.5f;    // world units
    Color _color;
    bool _bold = true;         // numbers are bold
};

}  // namespace Platform
