// Decoding and grapheme breaks through utf8proc.
#include "text/Utf8.h"

#include <utf8proc.h>

namespace BrickVolley::Utf8 {

namespace {
// The length of the valid sequence at text[at] with its code point, or 0 for none.
utf8proc_ssize_t Read(std::string_view text, size_t at, utf8proc_int32_t& cp) {
    cp = -1;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + at;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
    return length > 0 && cp >= 0 ? length : 0;
}

// Visits the byte offset where each character of the text ends, in order, until visit returns
// false. A stray byte is a character of its own.
template <class Visit>
void ForEachCharacterEnd(std::string_view text, Visit visit) {
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;  // none at the start and after a stray byte
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t cp = -1;
        utf8proc_ssize_t length = Read(text, at, cp);
        const bool stray = length == 0;
        if (stray) length = 1;
        const bool breaks = at > 0 && (stray || previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state));
        if (breaks && !visit(at)) return;
        if (stray) state = 0;
        previous = stray ? -1 : cp;
        at += static_cast<size_t>(length);
    }
    if (!text.empty()) visit(text.size());
}
}  // namespace

std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
    if (at >= text.size()) return std::nullopt;
    utf8proc_int32_t cp = -1;
    const utf8proc_ssize_t length = Read(text, at, cp);
    if (length == 0) return std::nullopt;
    at += static_cast<size_t>(length);
    return static_cast<char32_t>(cp);
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (size_t at = 0; at < text.size();) {
        if (const auto cp = NextCodePoint(text, at)) {
            out.push_back(*cp);
        } else {
            out.push_back(U'\uFFFD');
            ++at;
        }
    }
    return out;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    ForEachCharacterEnd(text, [&count](size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string_view FirstCharacters(std::string_view text, size_t count) {
    if (count == 0) return text.substr(0, 0);
    size_t cut = text.size();
    size_t seen = 0;
    ForEachCharacterEnd(text, [&](size_t end) {
        if (++seen < count) return true;
        cut = end;
        return false;
    });
    return text.substr(0, cut);
}

}  // namespace BrickVolley::Utf8
