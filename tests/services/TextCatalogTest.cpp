// The texts files: every malformed entry refused with what is wrong, and the shipped texts complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "scenes/GameAssets.h"
#include "services/localize/LanguagesCode.h"
#include "services/localize/TextCatalog.h"
#include "support/TestWorld.h"

using namespace Packs::TextLocalize;

namespace {

// Checks how TextCatalog turns JSON files into TextLocalizeData entries, then runs the shipped
// texts through the same loader. The loading tests write small files to a temporary folder, load
// them into a new catalog and look at the entries together with the list of error messages. A load
// with a refused entry returns false yet keeps the good ones, so messages and contents are checked
// separately. The last test needs the game's asset folder and the font, and compares the
// translations with the English text.
void Write(const std::filesystem::path& file, const std::string& content) { std::ofstream(file) << content; }

TEST(TextCatalog, ReadsEveryFileOfTheFolderByKey) {
    TestSupport::TempFolder folder;
    Write(folder.Path() / "a.json", R"({"texts": {"pause.title": {"en": "PAUSED", "vi": "TẠM DỪNG"}}})");
    Write(folder.Path() / "b.json", R"({"texts": {"win.title": {"en": "WIN", "de": "SIEG"}}})");
    // Only the .json files are taken: this one is not JSON and would add an error if it were read.
    Write(folder.Path() / "notes.txt", "not read");
    TextCatalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog.LoadFolder(folder.Path(), errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(catalog.Keys(), (std::vector<std::string>{"pause.title", "win.title"}));
    const TextLocalizeData* pause = catalog.Find("pause.title");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetText(Language::Vietnamese), "TẠM DỪNG");
    EXPECT_EQ(pause->GetText(Language::German), "PAUSED");
    EXPECT_EQ(catalog.Find("win.title")->GetText(Language::German), "SIEG");
}

// Each content holds one fault and must give exactly one message, led by the file name. One bad
// translation costs the whole key: in the first case the English text is valid, but a is still not
// in the catalog. A plain string beside plural forms is refused for German, while for Vietnamese,
// with its single form, it is the "one" entry that is refused.
TEST(TextCatalog, RefusesMalformedEntriesWithWhatIsWrongAndKeepsTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"texts": {"a": {"en": "A", "xx": "?"}}})", "t.json: a.xx: 'xx' is not a language code"},
        {R"({"texts": {"a": {"vi": "Chơi"}}})", "t.json: a has no English (en) text"},
        {R"({"texts": {"a": {"en": 5}}})", "t.json: a.en is not a text or an object of plural forms"},
        {R"({"texts": {"a": {"en": {"one": "1 ball"}}}})", "t.json: a.en has no \"other\" form"},
        {R"({"texts": {"a": {"en": {"one": "1 ball", "other": "{0} balls", "few": "?"}}}})",
         "t.json: a.en.few: the plural forms are one and other"},
        {R"({"texts": {"a": {"en": {"one": 1, "other": "{0} balls"}}}})", "t.json: a.en.one is not a text"},
        {R"({"texts": {"a": {"en": {"one": "1 ball", "other": "{0} balls"}, "vi": {"one": "1 bóng", "other": "{0} bóng"}}}})",
         "t.json: a.vi.one: the language has a single form for every count"},
        {R"({"texts": {"a": {"en": {"one": "1 ball", "other": "{0} balls"}, "de": "{0} Bälle"}}})",
         "t.json: a.de needs the forms one and other, like the other languages"},
        {R"({"texts": {"a": "A"}})", "t.json: a is not an object of language code to text"},
        {R"({"texts": {"a": {}}})", "t.json: a is not an object of language code to text"},
        {R"({"texts": []})", "t.json: texts is missing or not an object"},
        {R"({"words": {}})", "t.json: texts is missing or not an object"},
    };
    for (const auto& [content, expected] : cases) {
        // A new folder and catalog for each case, so nothing loaded earlier can clash with the
        // next content or hide its result.
        TestSupport::TempFolder folder;
        Write(folder.Path() / "t.json", content);
        TextCatalog catalog;
        std::vector<std::string> errors;
        EXPECT_FALSE(catalog.LoadFile(folder.Path() / "t.json", errors)) << content;
        ASSERT_EQ(errors.size(), 1u) << content;
        EXPECT_EQ(errors[0], expected);
        EXPECT_FALSE(catalog.Contains("a"));
    }
}

// menu.json is read before shop.json, so its PLAY stays and the second menu.play is refused. The
// refusal covers that key alone: shop.buy from the same file is loaded, although LoadFolder
// returns false.
TEST(TextCatalog, AKeyOfTwoFilesIsRefusedNamingTheFirst) {
    TestSupport::TempFolder folder;
    Write(folder.Path() / "menu.json", R"({"texts": {"menu.play": {"en": "PLAY"}}})");
    Write(folder.Path() / "shop.json", R"({"texts": {"menu.play": {"en": "BUY"}, "shop.buy": {"en": "BUY"}}})");
    TextCatalog catalog;
    std::vector<std::string> errors;
    EXPECT_FALSE(catalog.LoadFolder(folder.Path(), errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"shop.json: menu.play is already a text of menu.json"}));
    EXPECT_EQ(catalog.Find("menu.play")->GetText(Language::English), "PLAY");
    EXPECT_TRUE(catalog.Contains("shop.buy"));
}

// Text falls back to the key itself, so a missing entry shows up as its key rather than as a
// blank; Find gives null, which a caller has to check before use.
TEST(TextCatalog, AMissingKeyIsAnErrorAndShowsItself) {
    TextCatalog catalog;
    Platform::LogCapture capture;
    EXPECT_EQ(catalog.Find("menu.nothing"), nullptr);
    EXPECT_EQ(catalog.Text("menu.nothing"), "menu.nothing");
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "Text 'menu.nothing' is missing"));
}

// GetText with a count picks the form but leaves {0} in place; filling it is a separate step. The
// rules differ at zero: French takes "one" and Portuguese "other". Vietnamese gives its single
// string for 1 as well.
TEST(TextCatalog, ATextForCountsGivesTheFormOfEachLanguageRule) {
    TestSupport::TempFolder folder;
    Write(folder.Path() / "t.json", R"({"texts": {"left": {
        "en": {"one": "{0} block left", "other": "{0} blocks left"},
        "fr": {"one": "{0} bloc restant", "other": "{0} blocs restants"},
        "vi": "Còn {0} khối",
        "pt": {"one": "Resta {0} bloco", "other": "Restam {0} blocos"}}}})");
    TextCatalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog.LoadFolder(folder.Path(), errors)) << (errors.empty() ? "" : errors[0]);
    const TextLocalizeData& left = *catalog.Find("left");
    EXPECT_TRUE(left.HasPluralForms());
    struct Case {
        Language language;
        int64_t count;
        const char* expected;
    };
    const Case cases[] = {
        {Language::English, 0, "{0} blocks left"},     {Language::English, 1, "{0} block left"},
        {Language::English, 2, "{0} blocks left"},     {Language::French, 0, "{0} bloc restant"},
        {Language::French, 1, "{0} bloc restant"},     {Language::French, 2, "{0} blocs restants"},
        {Language::Vietnamese, 1, "Còn {0} khối"},      {Language::Portuguese, 0, "Restam {0} blocos"},
        {Language::Portuguese, 1, "Resta {0} bloco"},  {Language::German, 1, "{0} block left"},  // falls back to English
    };
    for (const Case& c : cases) {
        EXPECT_EQ(left.GetText(c.language, c.count), c.expected) << LanguagesCode::GetCode(c.language) << " " << c.count;
    }
    EXPECT_EQ(left.GetText(Language::English), "{0} blocks left") << "without a count: the other form";
}

// The languages every shipped text is written in.
const Language kShipped[] = {Language::English, Language::Vietnamese, Language::Spanish,
                             Language::French,  Language::German,     Language::Portuguese};

// Collects the numbered placeholders of a text. A multiset keeps repeats, so "{0}{0}" differs from
// "{0}", while the order is ignored, which lets a translation move {1} before {0}. Braces without
// digits, such as {x}, are not counted.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    const std::regex placeholder(R"(\{[0-9]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(ShippedTexts, EveryTextIsWrittenInEveryLanguageWithTheSamePlaceholdersAndDrawableLetters) {
    TextCatalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog.LoadFolder(BrickVolley::GameAssets::DefaultFolder() / "config" / "texts", errors))
        << (errors.empty() ? "" : errors[0]);
    // An empty catalog would let the loop below pass without checking anything.
    ASSERT_FALSE(catalog.Keys().empty());
    ASSERT_TRUE(Platform::FontLibrary::Available());
    for (const std::string& key : catalog.Keys()) {
        const TextLocalizeData& text = *catalog.Find(key);
        // Without a count this is the English "other" form, the reference for both forms in each
        // shipped language; a "one" form that spelled out 1 without {0} would not match it.
        const std::string english = text.GetText(Language::English);
        for (Language language : kShipped) {
            const std::string code = LanguagesCode::GetCode(language);
            // The entries are searched directly because GetText falls back to another language and
            // would hide a missing translation.
            const bool written = std::any_of(text.data.begin(), text.data.end(),
                                             [&](const auto& e) { return e.language == language && !e.text.empty(); });
            EXPECT_TRUE(written) << key << " has no " << code << " text";
            // Both forms of a text for counts: the count's own and any other.
            for (const std::string& translated : {text.GetText(language, 1), text.GetText(language, 2)}) {
                EXPECT_EQ(Placeholders(translated), Placeholders(english)) << key << "." << code;
                for (bool bold : {false, true}) {
                    EXPECT_TRUE(Platform::FontLibrary::MissingGlyphs(translated, bold).empty())
                        << key << "." << code << " has letters the font does not draw";
                }
            }
        }
    }
}

}  // namespace
