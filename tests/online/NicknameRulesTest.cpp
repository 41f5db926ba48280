// The nickname's rules: its length as a reader counts it (a letter with its accents, a flag or
// a joined emoji is one character), both on the server and in the field.
#include <gtest/gtest.h>

#include <string>

#include "online/protocol/ScoreProtocol.h"

namespace {

namespace P = BrickVolley::ScoreProtocol;

std::string Times(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(NicknameRules, SixteenCharactersAreTakenWhateverTheirBytesAndARefusalSaysWhy) {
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

}  // namespace
