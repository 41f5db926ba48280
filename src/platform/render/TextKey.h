// A line of text at a font size and weight, as caches of lines key it; looked up through a view
// so that finding a line copies nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

struct TextKey {
    std::string text;
    int pixelSize;
    bool bold;
};

struct TextKeyView {
    std::string_view text;
    int pixelSize;
    bool bold;
};

struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const {
        return std::hash<std::string_view>()(k.text) ^ (static_cast<size_t>(k.pixelSize) * 2654435761u) ^ (k.bold ? 0x9e37 : 0);
    }
    size_t operator()(const TextKey& k) const { return (*this)(TextKeyView{k.text, k.pixelSize, k.bold}); }
};

struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKey& k) { return {k.text, k.pixelSize, k.bold}; }
    static TextKeyView View(const TextKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const TextKeyView x = View(a);
        const TextKeyView y = View(b);
        return x.pixelSize == y.pixelSize && x.bold == y.bold && x.text == y.text;
    }
};

}  // namespace Platform
