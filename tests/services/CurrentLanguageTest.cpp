// The selected language: the stored name, else the system language; every write raises the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/io/Prefs.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/CurrentLanguageObject.h"
#include "support/TestWorld.h"

using Packs::TextLocalize::CurrentLanguage;
using Packs::TextLocalize::Language;

namespace {

// A machine whose locale is the given one, with an empty preference store in its own folder.
class Machine : public ::testing::Test {
protected:
    // Clears all three variables before setting LANG, since an LC_ALL or LC_MESSAGES from the host
    // would take precedence over it. Call it once per test: a second call would add the changed
    // values after the real ones, and TearDown, which restores in order, would end on those.
    void SetLocale(const char* locale) {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(variable);
            // An empty optional means the variable was unset, which differs from set but empty.
            // The text is copied because getenv's pointer may not survive the change that follows.
            _saved.push_back({variable, old ? std::optional<std::string>(old) : std::nullopt});
            unsetenv(variable);
        }
        setenv("LANG", locale, 1);
    }
    void SetUp() override { Platform::Prefs::Open(_data.Path()); }
    // The preferences are global to the process, so the keys are deleted while the store is still
    // open and the store is then closed. The folder is a fixture member and outlives this call.
    void TearDown() override {
        Platform::Prefs::DeleteAll();
        Platform::Prefs::Close();
        for (const auto& [variable, value] : _saved) {
            if (value) setenv(variable.c_str(), value->c_str(), 1);
            else unsetenv(variable.c_str());
        }
    }

    TestSupport::TempFolder _data;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(Machine, AFreshInstallFollowsTheSystemLanguageUntilOneIsPicked) {
    SetLocale("fr_FR.UTF-8");
    EXPECT_EQ(CurrentLanguage::SelectedLanguage(), Language::French);
    // Reading the language must not store it; otherwise a later change of the system language
    // would go unnoticed.
    EXPECT_FALSE(Platform::Prefs::HasKey("CurrentLanguage"));
    Packs::TextLocalize::CurrentLanguageObject setting;
    setting.SetEnglish();
    EXPECT_EQ(Platform::Prefs::GetString("CurrentLanguage"), "English");
    EXPECT_EQ(setting.GetSelectedLanguage(), Language::English);

    // A later launch reads the stored choice from the file.
    ASSERT_TRUE(Platform::Prefs::Save());
    // Closing and opening again drops what is held in memory, so the next check depends on what
    // Save wrote.
    Platform::Prefs::Close();
    Platform::Prefs::Open(_data.Path());
    EXPECT_EQ(CurrentLanguage::SelectedLanguage(), Language::English);
}

// An unknown name is handled when it is read: the getter falls back to the locale, here German,
// and leaves the stored text alone.
TEST_F(Machine, AStoredTextThatIsNoLanguageReadsAsTheSystemLanguageAndStays) {
    SetLocale("de_DE.UTF-8");
    Platform::Prefs::SetString("CurrentLanguage", "Klingon");
    EXPECT_EQ(CurrentLanguage::SelectedLanguage(), Language::German);
    EXPECT_EQ(Platform::Prefs::GetString("CurrentLanguage"), "Klingon");
}

TEST_F(Machine, EveryWriteRaisesTheChangeEvenToTheSameLanguage) {
    SetLocale("C");
    std::vector<Language> raised;
    // The connection is declared after the vector and so destroyed before it, while the handler's
    // reference is still valid.
    auto connection = Platform::Connect(CurrentLanguage::OnChangedLanguage, [&](Language l) { raised.push_back(l); });
    Packs::TextLocalize::CurrentLanguageObject setting;
    setting.SetVietnamese();
    setting.SetVietnamese();
    setting.SetLanguage(Language::Portuguese);
    EXPECT_EQ(raised, (std::vector<Language>{Language::Vietnamese, Language::Vietnamese, Language::Portuguese}));
    EXPECT_EQ(Platform::Prefs::GetString("CurrentLanguage"), "Portuguese");
}

// The cases fix how a locale name is read: the language part may end at an underscore or a hyphen,
// letter case does not matter, and an encoding or @ suffix is ignored. The region decides only for
// Chinese here, where TW gives Traditional and CN Simplified. Names without a known language, such
// as C or xx_YY, give Unknown.
TEST(SystemLanguage, LocaleNamesGiveTheirLanguage) {
    const std::pair<const char*, Language> cases[] = {
        {"fr_FR.UTF-8", Language::French},      {"pt-BR", Language::Portuguese},  {"vi_VN", Language::Vietnamese},
        {"de_AT.utf8@euro", Language::German},  {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh_CN.UTF-8", Language::ChineseSimplified}, {"nb_NO", Language::Norwegian}, {"sr_RS@latin", Language::SerboCroatian},
        {"EN_us", Language::English},           {"C", Language::Unknown},         {"POSIX", Language::Unknown},
        {"", Language::Unknown},                {"xx_YY", Language::Unknown},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Platform::LanguageOfLocale(locale), language) << locale;
}

// The three locale variables set as given (null: unset) while it lives, then as they were.
class LocaleEnvironment {
public:
    // Null and the empty string are different requests: null removes the variable, while an empty
    // string sets it with no text. Each old value is saved before its variable is touched.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        const std::pair<const char*, const char*> wanted[] = {{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
        for (const auto& [variable, value] : wanted) {
            const char* old = std::getenv(variable);
            _saved.push_back({variable, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) setenv(variable, value, 1);
            else unsetenv(variable);
        }
    }
    // Puts the variables back even when a test leaves the scope early, and removes those that were
    // not set before.
    ~LocaleEnvironment() {
        for (const auto& [variable, value] : _saved) {
            if (value) setenv(variable.c_str(), value->c_str(), 1);
            else unsetenv(variable.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(SystemLanguage, TheLocaleIsLcAllThenLcMessagesThenLangAsPosixSays) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        Language language;
    };
    // The first variable that is set and not empty decides, even when it names no language:
    // LC_ALL=C with a German LANG gives Unknown, not German. With LC_ALL empty, pt_PT in
    // LC_MESSAGES wins over es_ES in LANG.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", Language::German},
        {nullptr, nullptr, "pt_BR", Language::Portuguese},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", Language::French},
        {"vi_VN.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", Language::Vietnamese},
        {"", "", "es_ES.UTF-8", Language::Spanish},       // empty is as unset
        {"", "pt_PT", "es_ES.UTF-8", Language::Portuguese},
        {"C", nullptr, "de_DE.UTF-8", Language::Unknown},  // the C locale overrides, it is no language
        {nullptr, "POSIX", "de_DE.UTF-8", Language::Unknown},
        {nullptr, nullptr, "C.UTF-8", Language::Unknown},
        {nullptr, nullptr, "", Language::Unknown},
        {nullptr, nullptr, nullptr, Language::Unknown},
        {"en_GB.UTF-8", nullptr, "C", Language::English},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the real environment and not
        // from the case before it.
        const LocaleEnvironment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(Platform::DetectSystemLanguage(), c.language)
            << "LC_ALL=" << (c.all ? c.all : "(unset)") << " LC_MESSAGES=" << (c.messages ? c.messages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST(SystemLanguage, NamesAndValuesRoundTrip) {
    // Goes through the values by number, so each one from 0 up to the count needs both a name that
    // parses back and a valid conversion.
    for (int32_t value = 0; value < Platform::kSystemLanguageCount; ++value) {
        const auto language = static_cast<Language>(value);
        EXPECT_EQ(Platform::ParseSystemLanguage(Platform::SystemLanguageName(language)), language);
        EXPECT_EQ(Platform::SystemLanguageFromValue(value), language);
    }
    EXPECT_EQ(Platform::SystemLanguageName(Language::Vietnamese), "Vietnamese");
    // Pins the number itself, so inserting or reordering enumerators ahead of this one makes the
    // test fail.
    EXPECT_EQ(static_cast<int>(Language::Vietnamese), 39);
    // Names are matched with their exact letter case, unlike locale names, where EN_us is
    // accepted.
    EXPECT_FALSE(Platform::ParseSystemLanguage("english"));
    EXPECT_FALSE(Platform::SystemLanguageFromValue(43));
    EXPECT_FALSE(Platform::SystemLanguageFromValue(-1));
}

}  // namespace
