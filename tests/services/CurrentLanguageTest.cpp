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
    void SetLocale(const char* locale) {
        // All three variables are cleared because LC_ALL and LC_MESSAGES take precedence over
        // LANG. If either stayed set, the machine running the tests would decide the language
        // instead of the argument.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(variable);
            // The old value is copied into a string before the variable is removed, since the
            // pointer from getenv need not stay valid. An empty optional records that the variable
            // was not set at all, which differs from being set to an empty text.
            _saved.push_back({variable, old ? std::optional<std::string>(old) : std::nullopt});
            unsetenv(variable);
        }
        setenv("LANG", locale, 1);
    }
    void SetUp() override { Platform::Prefs::Open(_data.Path()); }
    void TearDown() override {
        // The store is emptied while it is still open, and then closed, so no choice made in one
        // test is left for the next.
        Platform::Prefs::DeleteAll();
        Platform::Prefs::Close();
        // The environment belongs to the whole process, so each variable gets its old value back,
        // or is removed again if it was not there before.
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
    // Falling back to the system language must not store it. If reading wrote the key, the first
    // language seen would stick and later changes of the system locale would be ignored.
    EXPECT_FALSE(Platform::Prefs::HasKey("CurrentLanguage"));
    Packs::TextLocalize::CurrentLanguageObject setting;
    setting.SetEnglish();
    EXPECT_EQ(Platform::Prefs::GetString("CurrentLanguage"), "English");
    EXPECT_EQ(setting.GetSelectedLanguage(), Language::English);

    // A later launch reads the stored choice from the file.
    ASSERT_TRUE(Platform::Prefs::Save());
    // Closing and opening on the same folder makes the next read depend on what Save wrote to the
    // file, not on values kept in memory.
    Platform::Prefs::Close();
    Platform::Prefs::Open(_data.Path());
    EXPECT_EQ(CurrentLanguage::SelectedLanguage(), Language::English);
}

TEST_F(Machine, AStoredTextThatIsNoLanguageReadsAsTheSystemLanguageAndStays) {
    SetLocale("de_DE.UTF-8");
    Platform::Prefs::SetString("CurrentLanguage", "Klingon");
    EXPECT_EQ(CurrentLanguage::SelectedLanguage(), Language::German);
    // Reading leaves the unknown text in place: the fallback to German is worked out for the
    // answer and is not written back.
    EXPECT_EQ(Platform::Prefs::GetString("CurrentLanguage"), "Klingon");
}

TEST_F(Machine, EveryWriteRaisesTheChangeEvenToTheSameLanguage) {
    // This locale names no language, so the languages recorded below can come only from the
    // writes.
    SetLocale("C");
    std::vector<Language> raised;
    // The list is declared before the connection and so is destroyed after it, which keeps the
    // handler's reference valid for as long as the connection lasts.
    auto connection = Platform::Connect(CurrentLanguage::OnChangedLanguage, [&](Language l) { raised.push_back(l); });
    Packs::TextLocalize::CurrentLanguageObject setting;
    setting.SetVietnamese();
    setting.SetVietnamese();
    setting.SetLanguage(Language::Portuguese);
    // Three writes give three raises. The repeated Vietnamese shows that the new value is not
    // compared with the old one, so a listener has to cope with a change to the language it
    // already has.
    EXPECT_EQ(raised, (std::vector<Language>{Language::Vietnamese, Language::Vietnamese, Language::Portuguese}));
    EXPECT_EQ(Platform::Prefs::GetString("CurrentLanguage"), "Portuguese");
}

TEST(SystemLanguage, LocaleNamesGiveTheirLanguage) {
    // The cases cover what the parser must tolerate: a hyphen for the underscore, letters in
    // either case, and an encoding or a modifier after the region. Chinese is where the region
    // decides, with TW giving the traditional and CN the simplified script. C, POSIX and an
    // unlisted code such as xx give Unknown.
    const std::pair<const char*, Language> cases[] = {
        {"fr_FR.UTF-8", Language::French},      {"pt-BR", Language::Portuguese},  {"vi_VN", Language::Vietnamese},
        {"de_AT.utf8@euro", Language::German},  {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh_CN.UTF-8", Language::ChineseSimplified}, {"nb_NO", Language::Norwegian}, {"sr_RS@latin", Language::SerboCroatian},
        {"EN_us", Language::English},           {"C", Language::Unknown},         {"POSIX", Language::Unknown},
        {"", Language::Unknown},                {"xx_YY", Language::Unknown},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Platform::LanguageOfLocale(locale), language) << locale;
}

TEST(SystemLanguage, NamesAndValuesRoundTrip) {
    // The values run without a gap from 0 to the count, so casting each of them is valid, and a
    // name shared by two languages would break the round trip for one of them.
    for (int32_t value = 0; value < Platform::kSystemLanguageCount; ++value) {
        const auto language = static_cast<Language>(value);
        EXPECT_EQ(Platform::ParseSystemLanguage(Platform::SystemLanguageName(language)), language);
        EXPECT_EQ(Platform::SystemLanguageFromValue(value), language);
    }
    EXPECT_EQ(Platform::SystemLanguageName(Language::Vietnamese), "Vietnamese");
    // Pins the number itself, so that inserting or reordering enumerators shows up here.
    EXPECT_EQ(static_cast<int>(Language::Vietnamese), 39);
    // Names are matched with their case, so "english" does not parse although "English" is the
    // stored form. Values outside the range, such as 43 and -1, give an empty result instead of a
    // cast to no enumerator.
    EXPECT_FALSE(Platform::ParseSystemLanguage("english"));
    EXPECT_FALSE(Platform::SystemLanguageFromValue(43));
    EXPECT_FALSE(Platform::SystemLanguageFromValue(-1));
}

}  // namespace
