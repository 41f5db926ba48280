// The nickname's rules: its length as a reader counts it (a letter with its accents, a flag or
// a joined emoji is one character), both on the server and in the field.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "online/protocol/ScoreProtocol.h"

namespace {

namespace P = BrickVolley::ScoreProtocol;

std::string Times(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(NicknameRules, SixteenCharactersAreTakenWithinTheByteLimitAndARefusalSaysWhy) {
    using P::NicknameRefusal;
    struct Case {
        std::string raw;
        bool taken;
        NicknameRefusal refusal;
    };
    const Case cases[] = {
        {Times("e\u0301", 16), true, {}},
        {Times("\U0001F1FB\U0001F1F3", 16), true, {}},
        {"  " + std::string(16, 'x') + "  ", true, {}},
        {std::string(17, 'x'), false, NicknameRefusal::TooLong},
        {Times("e\u0301", 17), false, NicknameRefusal::TooLong},
        {"e" + Times("\u0301", 100), false, NicknameRefusal::TooLong},  // one character, 201 bytes
        {"   ", false, NicknameRefusal::Empty},
        {"An\x01n", false, NicknameRefusal::BadCharacters},
        {"An\xC3", false, NicknameRefusal::BadCharacters},
    };
    for (const Case& c : cases) {
        std::string reason;
        NicknameRefusal refusal = NicknameRefusal::Empty;
        const auto taken = P::NormalizeNickname(c.raw, &reason, &refusal);
        EXPECT_EQ(taken.has_value(), c.taken) << c.raw << ": " << reason;
        if (!c.taken) {
            EXPECT_EQ(refusal, c.refusal) << c.raw;
            EXPECT_FALSE(reason.empty());
        }
    }
}

TEST(NicknameRules, InvisibleAndBlankNamesAreRefusedByUnicodeCategory) {
    using P::NicknameRefusal;
    struct Case {
        std::string raw;
        std::optional<std::string> taken;  // the name as kept; nothing when refused
        NicknameRefusal refusal;
    };
    const Case cases[] = {
        {"\u3164", std::nullopt, NicknameRefusal::BadCharacters},        // Hangul filler: a letter that draws nothing
        {"\u115F\u1160", std::nullopt, NicknameRefusal::BadCharacters},  // the other fillers
        {"Ann\u2060", std::nullopt, NicknameRefusal::BadCharacters},     // word joiner
        {"An\u00ADn", std::nullopt, NicknameRefusal::BadCharacters},     // soft hyphen
        {"Ann\uE000", std::nullopt, NicknameRefusal::BadCharacters},     // private use
        {"Ann\u0378", std::nullopt, NicknameRefusal::BadCharacters},     // unassigned
        {"\u00A0\u00A0", std::nullopt, NicknameRefusal::Empty},          // no-break spaces only
        {"\u3000 \u2003", std::nullopt, NicknameRefusal::Empty},         // other spaces only
        {"\u2800\u2800", std::nullopt, NicknameRefusal::Empty},          // blank Braille patterns
        {"\u0301", std::nullopt, NicknameRefusal::Empty},                // a mark on nothing
        {"\u00A0Ann\u3000", "Ann", {}},                                  // spaces around are dropped
        {"Ann\u00A0Lee", "Ann\u00A0Lee", {}},                            // and kept inside
        {"\u2764\uFE0F", "\u2764\uFE0F", {}},                            // an emoji with its variation selector
        {"Nguye\u0302\u0303n", "Nguye\u0302\u0303n", {}},
        {"\uD55C\uAE00", "\uD55C\uAE00", {}},                            // Hangul syllables
    };
    for (const Case& c : cases) {
        std::string reason;
        NicknameRefusal refusal = NicknameRefusal::TooLong;
        const auto taken = P::NormalizeNickname(c.raw, &reason, &refusal);
        EXPECT_EQ(taken, c.taken) << c.raw << ": " << reason;
        if (!c.taken) {
            EXPECT_EQ(refusal, c.refusal) << c.raw << ": " << reason;
        }
    }
}

TEST(ScoreAnswer, TheAssembledTextIsTheJsonOfTheBoard) {
    // Shared ranks, quotes, a backslash and a no-break space, and spans without entries.
    std::array<std::vector<P::BoardEntry>, P::kSpanCount> boards;
    boards[0] = {{1, 900, "Bob"}, {2, 500, "Cleo"}, {2, 500, "Ann"}};
    boards[3] = {{1, 7, "\u00A0x\\"}};
    const std::string nickname = "Zo\u00EB \"quoted\"";
    const std::array<int32_t, P::kSpanCount> ranks{2, 0, 0, 1};
    const std::array<int32_t, P::kSpanCount> scores{500, 0, 0, 7};
    std::array<std::string, P::kSpanCount> entries;
    std::array<std::string_view, P::kSpanCount> views;
    nlohmann::json expected = {{"NICKNAME", nickname}};
    for (size_t s = 0; s < P::kSpanCount; ++s) {
        const P::SpanKeys& keys = P::KeysOf(static_cast<P::Span>(s));
        entries[s] = P::EntriesJson(static_cast<P::Span>(s), boards[s]);
        views[s] = entries[s];
        nlohmann::json lines = nlohmann::json::array();
        for (const P::BoardEntry& entry : boards[s])
            lines.push_back({{"rank", entry.rank}, {"NICKNAME", entry.nickname}, {keys.entryScore, entry.score}});
        expected[keys.board] = lines;
        expected[keys.userRank] = ranks[s];
        expected[keys.userScore] = scores[s];
    }
    EXPECT_EQ(nlohmann::json::parse(P::AnswerJson(nickname, views, ranks, scores)), nlohmann::json({{"DATA", expected}}));
}

}  // namespace
