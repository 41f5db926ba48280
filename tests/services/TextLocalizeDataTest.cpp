// A text's entry for a language: the language's, else the default's, else the first, else empty.
#include <gtest/gtest.h>

#include "services/localize/TextLocalizeData.h"

using Packs::TextLocalize::Language;
using Packs::TextLocalize::TextLocalizeData;

namespace {

std::string TextOf(std::vector<TextLocalizeData::TextInLanguage> data, Language defaultLanguage, Language asked) {
    TextLocalizeData text;
    text.data = std::move(data);
    text.defaultLanguage = defaultLanguage;
    return text.GetText(asked);
}

TEST(TextLocalizeData, PicksTheLanguageThenTheDefaultThenTheFirstEntry) {
    struct Case {
        std::vector<TextLocalizeData::TextInLanguage> data;
        Language defaultLanguage;
        Language asked;
        std::string expected;
    };
    const Case cases[] = {
        {{{Language::English, "Play"}, {Language::Vietnamese, "Chơi"}}, Language::English, Language::Vietnamese, "Chơi"},
        {{{Language::English, "Play"}, {Language::Vietnamese, "Chơi"}}, Language::English, Language::German, "Play"},
        {{{Language::Vietnamese, "Chơi"}}, Language::English, Language::French, "Chơi"},
        {{{Language::French, "Jouer"}, {Language::Spanish, "Jugar"}}, Language::Spanish, Language::German, "Jugar"},
        // The first entry of the language wins over a later one.
        {{{Language::German, "Spielen"}, {Language::German, "Los"}}, Language::English, Language::German, "Spielen"},
        // An empty text is the language's text; it does not fall through.
        {{{Language::English, "Play"}, {Language::French, ""}}, Language::English, Language::French, ""},
        {{}, Language::English, Language::English, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextOf(c.data, c.defaultLanguage, c.asked), c.expected)
            << "asked " << Platform::SystemLanguageName(c.asked);
    }
}

}  // namespace
