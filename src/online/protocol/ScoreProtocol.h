// The score server's protocol, shared by the game's client and brickvolley-server: paths, form
// fields, JSON keys and the rules every input must meet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace BrickVolley::ScoreProtocol {

inline constexpr const char* kScorePath = "/score";
inline constexpr const char* kNicknamePath = "/nickname";
inline constexpr const char* kTopPath = "/top";
inline constexpr const char* kMoreGamesPath = "/more-games";
inline constexpr const char* kImagesPath = "/images/";
inline constexpr const char* kHealthPath = "/health";

// Form fields of the score submission and of the nickname change.
inline constexpr const char* kFieldScore = "score";
inline constexpr const char* kFieldGameName = "game_name";
inline constexpr const char* kFieldDeviceId = "device_id";
inline constexpr const char* kFieldNickname = "nickname";
inline constexpr const char* kFieldNewNickname = "new_nickname";
// Query parameters of the board fetch and of the more-games list.
inline constexpr const char* kQueryGame = "game";
inline constexpr const char* kQueryDevice = "device";

inline constexpr size_t kDeviceIdLength = 32;
inline constexpr size_t kNicknameMaxChars = 16;
// Bytes, whatever the characters: one character can carry any number of accents. Room for
// sixteen flags (eight bytes each).
inline constexpr size_t kNicknameMaxBytes = 128;

// The four boards, in the order of the answer.
enum class Span { Today = 0, Week = 1, Month = 2, AllTime = 3 };
inline constexpr size_t kSpanCount = 4;

struct SpanKeys {
    const char* board;      // the array of entries
    const char* entryScore; // the score key inside each entry
    const char* userRank;
    const char* userScore;
};
// The JSON keys of one span; the all-time rank has its own key beside the all-time score.
const SpanKeys& KeysOf(Span span);

inline constexpr const char* kKeyData = "DATA";
inline constexpr const char* kKeyNickname = "NICKNAME";
inline constexpr const char* kKeyRank = "rank";
inline constexpr const char* kKeyGames = "GAMES";
inline constexpr const char* kKeyImage = "IMAGE";
inline constexpr const char* kKeyAndroid = "ANDROID";
inline constexpr const char* kKeyIos = "IOS";

// 32 lowercase hexadecimal digits.
bool IsDeviceId(std::string_view text);
// A score as decimal digits only (no sign, no fraction, no spaces) within 0 .. 2^31-1.
std::optional<int32_t> ParseScore(std::string_view text);
// Why a nickname was refused, for a message in the player's language.
enum class NicknameRefusal { Empty, BadCharacters, TooLong };
// The nickname trimmed of surrounding white space when it is 1 to 16 characters (as a reader
// counts them: a letter with its accents is one) of valid UTF-8 with no control characters;
// otherwise nothing, with the reason in English (the server's answer) and its kind.
std::optional<std::string> NormalizeNickname(std::string_view raw, std::string* reason = nullptr,
                                             NicknameRefusal* refusal = nullptr);
// Game names the server accepts in its configuration: they become part of store keys.
bool IsGameName(std::string_view text);

// One board as the server sends it.
struct BoardEntry {
    int32_t rank = 0;
    int32_t score = 0;
    std::string nickname;
};

// The answer of the board fetch, assembled from each span's entries already written as JSON
// (EntriesJson), so that a server keeps its boards as text between requests.
std::string EntriesJson(Span span, const std::vector<BoardEntry>& entries);
std::string AnswerJson(const std::string& nickname, const std::array<std::string_view, kSpanCount>& entriesJson,
                       const std::array<int32_t, kSpanCount>& userRank, const std::array<int32_t, kSpanCount>& userScore);

}  // namespace BrickVolley::ScoreProtocol
