// Counts as each language writes them: grouped digits the font can draw, and the plural form a
// label picks for its count, again when the language changes.
#include <gtest/gtest.h>

#include "platform/io/Prefs.h"
#include "platform/render/FontLibrary.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguageNumbers.h"
#include "services/localize/LanguagesCode.h"
#include "services/localize/TextLocalize.h"
#include "support/TestWorld.h"
#include "ui/TextFormat.h"

using namespace Packs::TextLocalize;

namespace {

// Checks how a number becomes text in a given language, first through the free formatting
// functions and then through a live label. Grouping and plural choice take just a language and a
// value, so they run over tables of cases. The last test joins them: a TextLocalize label picks
// the form for its count from a TextLocalizeData, fills in the grouped digits and hands the result
// to the bound setter. The selected language is kept outside the label, and changing it makes the
// label send its text again.
TEST(LanguageNumbers, GroupsThousandsAsEachLanguageWritesThem) {
    struct Case {
        Language language;
        int64_t value;
        const char* expected;
    };
    const Case cases[] = {
        {Language::English, 1000, "1,000"},           {Language::English, 999, "999"},
        {Language::English, -1234567, "-1,234,567"},  {Language::German, 1000, "1.000"},
        {Language::Spanish, 2000, "2.000"},           {Language::Portuguese, 1500000, "1.500.000"},
        {Language::Vietnamese, 1000, "1.000"},        {Language::French, 1000, "1\u202F000"},
        {Language::French, 12345678, "12\u202F345\u202F678"}, {Language::French, 0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupDigits(c.value, c.language), c.expected) << LanguagesCode::GetCode(c.language) << " " << c.value;
        EXPECT_EQ(Packs::FormatGrouped(c.value, c.language), c.expected);
    }
    // The glyph check needs a loaded font, so the test stops here when there is none.
    ASSERT_TRUE(Platform::FontLibrary::Available());
    for (bool bold : {false, true}) {
        EXPECT_TRUE(Platform::FontLibrary::MissingGlyphs(GroupDigits(1000, Language::French), bold).empty())
            << "the French separator is drawn";
    }
    // A line never breaks inside a number.
    EXPECT_EQ(Platform::FontLibrary::WrapLines(GroupDigits(1000000, Language::French), 36, true, 10).size(), 1u);
    // The tenth is rounded, not cut off: 2.26 gives 2.3, written 2,3 in German.
    EXPECT_EQ(Packs::FormatOneDecimal(2.26, Language::German), "2,3");
    EXPECT_EQ(Packs::FormatOneDecimal(2.26, Language::English), "2.3");
}

TEST(LanguageNumbers, TheOneFormIsForOneAndInFrenchAlsoForZero) {
    struct Case {
        Language language;
        int64_t count;
        PluralForm form;
    };
    // Zero separates the rules: French counts it as One, English and Portuguese as Other. German
    // 21 shows that a last digit of 1 is not enough, and Vietnamese is Other even for 1.
    const Case cases[] = {
        {Language::English, 1, PluralForm::One},     {Language::English, 0, PluralForm::Other},
        {Language::English, 2, PluralForm::Other},   {Language::Spanish, 1, PluralForm::One},
        {Language::German, 21, PluralForm::Other},   {Language::Portuguese, 1, PluralForm::One},
        {Language::Portuguese, 0, PluralForm::Other}, {Language::French, 0, PluralForm::One},
        {Language::French, 1, PluralForm::One},      {Language::French, 2, PluralForm::Other},
        {Language::Vietnamese, 1, PluralForm::Other}, {Language::Vietnamese, 5, PluralForm::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PluralFormOf(c.language, c.count), c.form) << LanguagesCode::GetCode(c.language) << " " << c.count;
    }
}

TEST(TextLocalize, ACountPicksItsFormAndItsDigitsAgainOnALanguageChange) {
    TestSupport::TestWorld world;
    Platform::Prefs::Open(world.DataFolder());
    TextLocalizeData text;
    // The third string is the One form. Vietnamese leaves it out, since its rule gives Other even
    // for 1.
    text.data = {{Language::English, "{0} blocks left", "{0} block left"},
                 {Language::French, "{0} blocs restants", "{0} bloc restant"},
                 {Language::Vietnamese, "Còn {0} khối"}};
    CurrentLanguage::SetSelectedLanguage(Language::English);
    auto& label = world.Create("label").AddComponent<TextLocalize>();
    std::string shown;
    label.actionSetText.Bind([&shown](const std::string& t) { shown = t; });
    label.data = &text;
    world.Step();
    label.SetCount(1);
    EXPECT_EQ(shown, "1 block left");
    label.SetCount(1200);
    EXPECT_EQ(shown, "1,200 blocks left");
    // No SetCount or Step follows: the label still holds 1200 and rebuilds the text by itself,
    // with the French plural and separator.
    CurrentLanguage::SetSelectedLanguage(Language::French);
    EXPECT_EQ(shown, "1\u202F200 blocs restants");
    label.SetCount(0);
    EXPECT_EQ(shown, "0 bloc restant");
    CurrentLanguage::SetSelectedLanguage(Language::Vietnamese);
    EXPECT_EQ(shown, "Còn 0 khối");
    // The kept count 0 goes from the French singular to the English plural, so the form is picked
    // anew and not remembered.
    CurrentLanguage::SetSelectedLanguage(Language::English);
    EXPECT_EQ(shown, "0 blocks left");
    Platform::Prefs::DeleteAll();
    Platform::Prefs::Close();
}

}  // namespace
