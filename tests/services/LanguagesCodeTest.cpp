// Language codes: the ISO 639-1 table searched by English name, in its filling order.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "services/localize/LanguagesCode.h"

using Packs::TextLocalize::Language;
using Packs::TextLocalize::LanguagesCode;

namespace {

// Checks the mapping between Language values and two-letter codes in both directions, along with
// the table behind it. GetCode looks for a table name that contains the language's English name
// and takes the first hit, so both the names and their order affect the result. When nothing
// matches it still returns "en" and logs, as an error or, for Unknown, as plain information. The
// capture is created before the lookup so that it sees those lines.
TEST(LanguagesCode, EveryLanguageGetsItsCode) {
    const std::pair<Language, const char*> cases[] = {
        {Language::Afrikaans, "af"},  {Language::Arabic, "ar"},     {Language::Basque, "eu"},     {Language::Belarusian, "be"},
        {Language::Bulgarian, "bg"},  {Language::Catalan, "ca"},    {Language::Chinese, "zh"},    {Language::Czech, "cs"},
        {Language::Danish, "da"},     {Language::Dutch, "nl"},      {Language::English, "en"},    {Language::Estonian, "et"},
        {Language::Faroese, "fo"},    {Language::Finnish, "fi"},    {Language::French, "fr"},     {Language::German, "de"},
        {Language::Greek, "el"},      {Language::Hebrew, "he"},     {Language::Hungarian, "hu"},  {Language::Icelandic, "is"},
        {Language::Indonesian, "id"}, {Language::Italian, "it"},    {Language::Japanese, "ja"},   {Language::Korean, "ko"},
        {Language::Latvian, "lv"},    {Language::Lithuanian, "lt"}, {Language::Norwegian, "nb"},  {Language::Polish, "pl"},
        {Language::Portuguese, "pt"}, {Language::Romanian, "ro"},   {Language::Russian, "ru"},    {Language::Slovak, "sk"},
        {Language::Spanish, "es"},    {Language::Swedish, "sv"},    {Language::Thai, "th"},       {Language::Turkish, "tr"},
        {Language::Ukrainian, "uk"},  {Language::Vietnamese, "vi"},
    };
    // One capture covers the whole loop, so a single failed lookup, which would log, breaks the
    // empty check.
    Platform::LogCapture capture;
    for (const auto& [language, code] : cases) EXPECT_EQ(LanguagesCode::GetCode(language), code) << Platform::SystemLanguageName(language);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(LanguagesCode, ALanguageNoNameContainsGetsEnglishAndAnError) {
    for (Language language : {Language::SerboCroatian, Language::Slovenian, Language::ChineseSimplified,
                              Language::ChineseTraditional}) {
        // A fresh capture for each language keeps the line logged for one from satisfying the
        // check for the next.
        Platform::LogCapture capture;
        EXPECT_EQ(LanguagesCode::GetCode(language), "en");
        const std::string line = "Cannot Find Language Code Of  " + Platform::SystemLanguageName(language);
        EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, line)) << line;
    }
}

// Unknown gets the same fallback and wording as an unmatched language, but at Info level, so both
// levels are checked.
TEST(LanguagesCode, AMachineWithoutALocaleGetsEnglishWithoutAnError) {
    Platform::LogCapture capture;
    EXPECT_EQ(LanguagesCode::GetCode(Language::Unknown), "en");
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Info, "Cannot Find Language Code Of  Unknown"));
    EXPECT_FALSE(capture.Contains(Platform::LogLevel::Error, "Cannot Find Language Code Of  Unknown"));
}

TEST(LanguagesCode, TheStoreHoldsTheIsoCodesOnceEachInTheirOrder) {
    const auto& store = LanguagesCode::Store();
    ASSERT_EQ(store.size(), 182u);
    std::set<std::string> codes;
    for (const auto& [code, name] : store) {
        EXPECT_EQ(code.size(), 2u) << code;
        EXPECT_FALSE(name.empty()) << code;
        codes.insert(code);
    }
    // The set drops duplicates, so equal sizes mean that no code is repeated among the 182
    // entries.
    EXPECT_EQ(codes.size(), store.size());
    EXPECT_EQ(store.front().first, "ab");
    EXPECT_EQ(store.back().first, "za");
    // Gives the index of a code, or store.size() when it is absent; an absent bg would come out as
    // 182 and fail the comparison below.
    auto at = [&](const std::string& code) {
        for (size_t i = 0; i < store.size(); ++i) if (store[i].first == code) return i;
        return store.size();
    };
    EXPECT_LT(at("bg"), at("cu"));
    // Norwegian must meet nb before the other two entries, otherwise GetCode would no longer give
    // nb for it.
    EXPECT_LT(at("nb"), at("nn"));
    EXPECT_LT(at("nn"), at("no"));
}

TEST(LanguagesCode, CodesLeadBackToTheirLanguage) {
    EXPECT_EQ(LanguagesCode::FindLanguage("vi"), Language::Vietnamese);
    EXPECT_EQ(LanguagesCode::FindLanguage("pt"), Language::Portuguese);
    EXPECT_EQ(LanguagesCode::FindLanguage("nb"), Language::Norwegian);
    EXPECT_FALSE(LanguagesCode::FindLanguage("sl"));  // Slovene is not the name Slovenian
    EXPECT_FALSE(LanguagesCode::FindLanguage("xx"));
    // An empty code finds nothing, like an unknown one.
    EXPECT_FALSE(LanguagesCode::FindLanguage(""));
}

}  // namespace
