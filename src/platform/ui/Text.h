// A text label: content, size, colour and alignment; the UI layer draws it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    const std::string& Content() const { return _content; }
    void SetContent(std::string content) { _content = std::move(content); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextAlign Align() const { return _align; }
    void SetAlign(TextAlign align) { _align = align; }

private:
    std::string _content;                 // UTF-8
    float _fontSize = 40;                 // reference pixels; nothing below 28 in the game
    Color _color{0.949f, 0.957f, 0.973f};  // #F2F4F8
    bool _bold = false;                   // DejaVu Sans Bold for numbers and titles
    TextAlign _align = TextAlign::Center;
};

}  // namespace Platform
