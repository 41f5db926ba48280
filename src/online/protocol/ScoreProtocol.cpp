// Input rules and the answer's JSON form of the score protocol.
#include "online/protocol/ScoreProtocol.h"

#include <utf8proc.h>

#include <limits>
#include <vector>

#include "text/Utf8.h"

namespace BrickVolley::ScoreProtocol {

// Checks the input of the score protocol and writes its JSON answer. The checks keep no state and
// report bad input through their return value; NormalizeNickname also gives a reason, and builds
// on the character tests above it. KeysOf supplies the JSON names of a span to both writers.
// EntriesJson turns one board into text, and AnswerJson joins such texts with the player's own
// ranks and scores.
const SpanKeys& KeysOf(Span span) {
    // The value of Span is the index, so the rows must stay in the enumeration's order; a swapped
    // row would file one span's scores under another's names.
    static const std::array<SpanKeys, kSpanCount> keys{{
        {"TOP_TODAY", "TODAY", "USER_RANK_TODAY", "USER_SCORE_TODAY"},
        {"TOP_WEEK", "WEEK", "USER_RANK_WEEK", "USER_SCORE_WEEK"},
        {"TOP_MONTH", "MONTH", "USER_RANK_MONTH", "USER_SCORE_MONTH"},
        {"TOP_ALL_TIME", "ALL_TIME", "USER_RANK_ALL_TIME", "USER_SCORE_ALL_TIME"},
    }};
    return keys[static_cast<size_t>(span)];
}

bool IsDeviceId(std::string_view text) {
    if (text.size() != kDeviceIdLength) return false;
    for (char c : text) {
        // Lower-case hexadecimal only: an id with "A" to "F" is refused, not converted.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<int32_t> ParseScore(std::string_view text) {
    // Ten digits are enough for the largest int32_t, and even 9999999999 fits int64_t, so the loop
    // below cannot overflow. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        // No sign or space is accepted, so "-5" and " 5" give nothing.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // "2147483647" passes, "2147483648" does not.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

namespace {
bool IsControl(char32_t cp) {
    // Beyond the control codes this takes in zero-width characters and the marks that change text
    // direction. The zero-width joiner U+200D is among them, so an emoji built with it is refused
    // in a nickname.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
           cp == 0xFEFF;
}

bool IsSpace(char32_t cp) {
    // Tab and the line breaks are named one by one because Unicode files them under control
    // characters; the ZS category adds the no-break and ideographic spaces.
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\f' || cp == '\v' ||
           utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_ZS;
}

// Draws nothing where it stands: format characters (soft hyphen, word joiner), private use,
// unassigned, line and paragraph separators, and the fillers that are letters by category but
// ignorable by default (Hangul fillers). Ignorable marks (variation selectors) change the
// character before them and stay.
bool IsInvisible(char32_t cp) {
    const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(cp));
    switch (property->category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
        return true;
    default:
        return property->ignorable && property->category != UTF8PROC_CATEGORY_MN;
    }
}

// A letter, digit, punctuation or symbol that shows (the blank Braille pattern aside).
bool IsVisible(char32_t cp) {
    // The blank Braille pattern is a symbol by category and would pass the switch below, so it is
    // sorted out first.
    if (cp == 0x2800 || IsInvisible(cp)) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT: case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC: case UTF8PROC_CATEGORY_PD: case UTF8PROC_CATEGORY_PS: case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI: case UTF8PROC_CATEGORY_PF: case UTF8PROC_CATEGORY_PO: case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC: case UTF8PROC_CATEGORY_SK: case UTF8PROC_CATEGORY_SO:
        return true;
    default:
        // Spaces and combining marks end here: allowed inside a name, but not enough to make one.
        return false;
    }
}

std::nullopt_t Refuse(std::string* reason, NicknameRefusal* refusal, NicknameRefusal kind, const char* why) {
    // Either output may be null when the caller does not want it; neither is written when a name
    // is accepted.
    if (reason) *reason = why;
    if (refusal) *refusal = kind;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> NormalizeNickname(std::string_view raw, std::string* reason, NicknameRefusal* refusal) {
    using enum NicknameRefusal;
    struct Point {
        // Byte offset in raw, needed to cut the name out of the original bytes after trimming by
        // code points.
        size_t at;
        char32_t cp;
    };
    std::vector<Point> points;
    for (size_t i = 0; i < raw.size();) {
        const size_t at = i;
        const auto cp = Utf8::NextCodePoint(raw, i);
        if (!cp) return Refuse(reason, refusal, BadCharacters, "nickname is not valid UTF-8");
        points.push_back({at, *cp});
    }
    // Spaces of every kind around the name are dropped; inside it they stay.
    size_t first = 0;
    size_t last = points.size();
    while (first < last && IsSpace(points[first].cp)) ++first;
    while (last > first && IsSpace(points[last - 1].cp)) --last;
    // Catches an empty input as well; the lines below rely on points[first] being there.
    if (first == last) return Refuse(reason, refusal, Empty, "nickname is empty");
    bool visible = false;
    // Looks only at what trimming left: "Ann\n" passes as "Ann", while "An\nn" is refused for its
    // line break.
    for (size_t p = first; p < last; ++p) {
        // IsInvisible would refuse these too; asking here first only gives the more exact reason.
        if (IsControl(points[p].cp)) return Refuse(reason, refusal, BadCharacters, "nickname holds a control character");
        if (IsInvisible(points[p].cp)) return Refuse(reason, refusal, BadCharacters, "nickname holds an invisible character");
        visible = visible || IsVisible(points[p].cp);
    }
    if (!visible) return Refuse(reason, refusal, Empty, "nickname has no visible character");
    // For a no-break space (two bytes), "Ann" and a space, the offsets are 0, 2, 3, 4, 5, with
    // first 1 and last 4. So end is 5, and the three bytes from 2 are the name.
    const size_t end = last < points.size() ? points[last].at : raw.size();
    const std::string_view name = raw.substr(points[first].at, end - points[first].at);
    if (Utf8::CharacterCount(name) > kNicknameMaxChars) return Refuse(reason, refusal, TooLong, "nickname is longer than 16 characters");
    // The character limit does not bound the bytes, since one letter with many stacked accents
    // counts as one character.
    if (name.size() > kNicknameMaxBytes) return Refuse(reason, refusal, TooLong, "nickname is longer than 128 bytes");
    return std::string(name);
}

bool IsGameName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        // The ranges are written out so that the result does not depend on the locale, as isalnum
        // would.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string EntriesJson(Span span, const std::vector<BoardEntry>& entries) {
    const SpanKeys& keys = KeysOf(span);
    // Made an array explicitly: a default json value is null, and a board without entries would
    // read "null" instead of "[]".
    nlohmann::json array = nlohmann::json::array();
    for (const BoardEntry& entry : entries) {
        array.push_back({{kKeyRank, entry.rank}, {kKeyNickname, entry.nickname}, {keys.entryScore, entry.score}});
    }
    // Compact output. With the replace handler, invalid UTF-8 in a nickname becomes the
    // replacement character; the default handler would throw.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnswerJson(const std::string& nickname, const std::array<std::string_view, kSpanCount>& entriesJson,
                       const std::array<int32_t, kSpanCount>& userRank, const std::array<int32_t, kSpanCount>& userScore) {
    // Put together as text so that finished boards go in without being parsed again. The nickname
    // goes through the JSON library, which quotes and escapes it.
    std::string text = std::string("{\"") + kKeyData + "\":{\"" + kKeyNickname + "\":" +
                       nlohmann::json(nickname).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (size_t s = 0; s < kSpanCount; ++s) {
        const SpanKeys& keys = KeysOf(static_cast<Span>(s));
        // The leading comma is right for the first span too, because the nickname stands before
        // it.
        text += std::string(",\"") + keys.board + "\":";
        // Inserted as it is, so each element must already be complete JSON, as EntriesJson
        // returns; an empty string would break the answer.
        text += entriesJson[s];
        text += std::string(",\"") + keys.userRank + "\":" + std::to_string(userRank[s]);
        text += std::string(",\"") + keys.userScore + "\":" + std::to_string(userScore[s]);
    }
    // Closes the inner data object and then the outer one.
    return text + "}}";
}

}  // namespace BrickVolley::ScoreProtocol
