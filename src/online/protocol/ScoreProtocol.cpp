// Input rules and the answer's JSON form of the score protocol.
#include "online/protocol/ScoreProtocol.h"

#include <limits>

#include "text/Utf8.h"

namespace BrickVolley::ScoreProtocol {

const SpanKeys& KeysOf(Span span) {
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
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<int32_t> ParseScore(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

namespace {
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
           cp == 0xFEFF;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::nullopt_t Refuse(std::string* reason, NicknameRefusal* refusal, NicknameRefusal kind, const char* why) {
    if (reason) *reason = why;
    if (refusal) *refusal = kind;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> NormalizeNickname(std::string_view raw, std::string* reason, NicknameRefusal* refusal) {
    size_t begin = 0;
    size_t end = raw.size();
    while (begin < end && IsSpace(raw[begin])) ++begin;
    while (end > begin && IsSpace(raw[end - 1])) --end;
    const std::string_view name = raw.substr(begin, end - begin);
    using enum NicknameRefusal;
    if (name.empty()) return Refuse(reason, refusal, Empty, "nickname is empty");
    for (size_t i = 0; i < name.size();) {
        const auto cp = Utf8::NextCodePoint(name, i);
        if (!cp) return Refuse(reason, refusal, BadCharacters, "nickname is not valid UTF-8");
        if (IsControl(*cp)) return Refuse(reason, refusal, BadCharacters, "nickname holds a control character");
    }
    if (Utf8::CharacterCount(name) > kNicknameMaxChars) return Refuse(reason, refusal, TooLong, "nickname is longer than 16 characters");
    return std::string(name);
}

bool IsGameName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

nlohmann::json ToJson(const Leaderboard& board) {
    nlohmann::json data = nlohmann::json::object();
    data[kKeyNickname] = board.nickname;
    for (size_t s = 0; s < kSpanCount; ++s) {
        const SpanKeys& keys = KeysOf(static_cast<Span>(s));
        const SpanBoard& span = board.spans[s];
        nlohmann::json entries = nlohmann::json::array();
        for (const BoardEntry& entry : span.entries) {
            entries.push_back({{kKeyRank, entry.rank}, {kKeyNickname, entry.nickname}, {keys.entryScore, entry.score}});
        }
        data[keys.board] = std::move(entries);
        data[keys.userRank] = span.userRank;
        data[keys.userScore] = span.userScore;
    }
    return {{kKeyData, std::move(data)}};
}

}  // namespace BrickVolley::ScoreProtocol
