// Characters as a reader counts them, and code points as the fonts look them up.
#include <gtest/gtest.h>

#include <string>

#include "text/Utf8.h"

namespace {

namespace U = BrickVolley::Utf8;

TEST(Utf8, CharactersAreCountedAsAReaderSeesThem) {
    struct Case {
        std::string text;
        size_t characters;
    };
    const Case cases[] = {
        {"", 0},
        {"Ann", 3},
        {"Zoë", 3},                          // a precomposed letter
        {"Zoe\u0308", 3},                    // the same with a combining mark
        {"Nguye\u0302\u0303n", 6},           // two marks on one letter
        {"\U0001F1FB\U0001F1F3", 1},         // a flag: two regional indicators
        {"\U0001F469\u200D\U0001F4BB", 1},   // a joined emoji
        {"a\xFF" "b", 3},                    // a stray byte stands alone
    };
    for (const Case& c : cases) EXPECT_EQ(U::CharacterCount(c.text), c.characters) << c.text;
    EXPECT_EQ(U::FirstCharacters("Zoe\u0308 Ann", 3), "Zoe\u0308");
    EXPECT_EQ(U::FirstCharacters("Ann", 5), "Ann");
    EXPECT_EQ(U::FirstCharacters("Ann", 0), "");
}

TEST(Utf8, CodePointsAreReadStrictlyAndABadByteDecodesAsTheReplacementCharacter) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"A", true},
        {"\xC3\xA9", true},           // é
        {"\xE2\x82\xAC", true},       // €
        {"\xF0\x9F\x98\x80", true},   // an emoji
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xC3\x28", false},          // no continuation
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        const auto cp = U::NextCodePoint(c.text, at);
        EXPECT_EQ(cp.has_value(), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(at, c.valid ? c.text.size() : 0u) << "moves past a valid sequence only";
    }
    EXPECT_EQ(U::Decode("Zo\xC3\xAB\n\xE2\x82\xAC"), U"Zoë\n€");
    EXPECT_EQ(U::Decode("a\xFF" "b\xC3"), U"a\uFFFDb\uFFFD");
    EXPECT_EQ(U::Decode("\xC3\x28"), U"\uFFFD(") << "a lead byte without its continuation is one bad byte";
}

}  // namespace
