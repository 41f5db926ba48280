// UTF-8 text as code points and as the characters a reader counts (grapheme clusters), for
// everything that handles text: the engine's fonts, the nickname's rules on both sides.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BrickVolley::Utf8 {

// The code point that starts at text[at], moving at past it; nothing for a malformed, overlong
// or surrogate sequence or one beyond U+10FFFF (at does not move then).
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at);
// Every code point of the text; a byte that starts no valid sequence reads as U+FFFD.
std::u32string Decode(std::string_view text);
// The characters a reader counts (extended grapheme clusters); a byte that is no valid UTF-8
// counts as one.
size_t CharacterCount(std::string_view text);
// The text cut after its first count characters (whole, when it has no more).
std::string_view FirstCharacters(std::string_view text, size_t count);

}  // namespace BrickVolley::Utf8
