// A localised label follows the language: at once while shown, on its next enable when hidden.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/io/Prefs.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/TextLocalize.h"
#include "ui/ToastEvent.h"
#include "support/TestWorld.h"

using namespace Packs::TextLocalize;

namespace {

// Follows a TextLocalize label from a language change or new arguments to the string it hands to
// its setter. The fixture binds that setter to a list, so shown records each text sent, and its
// size tells whether a relabel happened at all. The label keeps its arguments between updates and
// reacts to the selected language only while its object is active. The last tests cover
// FillPlaceholders by itself and a toast that resolves its text when requested.
struct LabelFixture : ::testing::Test {
    LabelFixture() {
        Platform::Prefs::Open(world.DataFolder());
        CurrentLanguage::SetSelectedLanguage(Language::English);
        text.data = {{Language::English, "LEVEL {0}"}, {Language::Vietnamese, "MÀN {0}"}, {Language::French, "NIVEAU {0}"}};
        panel = &world.Create("Panel");
        label = &panel->AddComponent<TextLocalize>();
        label->data = &text;
        label->actionSetText.Bind([this](const std::string& t) { shown.push_back(t); });
    }
    // Stored values are deleted while the prefs are still open, so that none carry over to the
    // next test.
    ~LabelFixture() override {
        Platform::Prefs::DeleteAll();
        Platform::Prefs::Close();
    }

    TestSupport::TestWorld world;
    TextLocalizeData text;
    Platform::SceneObject* panel = nullptr;
    TextLocalize* label = nullptr;
    std::vector<std::string> shown;
};

TEST_F(LabelFixture, AShownLabelRelabelsAtOnceAndFillsItsPlaceholders) {
    world.Step();
    label->SetArguments({"7"});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "LEVEL 7");
    CurrentLanguage::SetSelectedLanguage(Language::Vietnamese);
    EXPECT_EQ(shown.back(), "MÀN 7");
    label->SetArguments({"8"});
    EXPECT_EQ(shown.back(), "MÀN 8");
}

// The change sends nothing while the panel is hidden; activation then takes the current language
// and fills in the kept argument 3.
TEST_F(LabelFixture, AHiddenLabelRelabelsWhenNextShown) {
    world.Step();
    label->SetArguments({"3"});
    panel->SetActive(false);
    const size_t before = shown.size();
    CurrentLanguage::SetSelectedLanguage(Language::French);
    EXPECT_EQ(shown.size(), before);
    panel->SetActive(true);
    EXPECT_EQ(shown.back(), "NIVEAU 3");
}

// Without data there is an error line and no call to the setter, so the last text stays instead of
// being blanked.
TEST_F(LabelFixture, ALabelWithoutDataLogsAndKeepsItsText) {
    world.Step();
    const size_t before = shown.size();
    Platform::LogCapture capture;
    label->data = nullptr;
    label->UpdateText();
    EXPECT_EQ(shown.size(), before);
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "TEXT_NULL: "));
}

TEST(FillPlaceholders, ReplacesNumberedPlaceholdersAndLeavesTheRest) {
    const std::vector<std::string> values{"5", "Ann"};
    const std::pair<const char*, const char*> cases[] = {
        {"LEVEL {0}", "LEVEL 5"}, {"{1} won {0}", "Ann won 5"}, {"{0}{0}", "55"}, {"{2} stays", "{2} stays"},
        {"{x} and {}", "{x} and {}"}, {"open { brace", "open { brace"}, {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(FillPlaceholders(text, values), expected) << text;
    // An index past the values is left as written: {0} with an empty list, just as {2} with two
    // values.
    EXPECT_EQ(FillPlaceholders("LEVEL {0}", {}), "LEVEL {0}");
}

}  // namespace

namespace {

// The text is resolved at each request and sent as a plain string, so a later language change does
// not alter earlier toasts.
TEST_F(LabelFixture, ALocalisedToastCarriesTheLanguageSelectedAtTheRequest) {
    Packs::ToastView::ToastEvent toasts;
    std::vector<std::string> shownToasts;
    toasts.EventShowToast.Subscribe([&](const std::string& m) { shownToasts.push_back(m); });
    TextLocalizeData message;
    message.data = {{Language::English, "Not Enough Diamonds"}, {Language::Vietnamese, "Không đủ kim cương"}};
    toasts.InvokeEventShowToast(message);
    CurrentLanguage::SetSelectedLanguage(Language::Vietnamese);
    toasts.InvokeEventShowToast(message);
    CurrentLanguage::SetSelectedLanguage(Language::Spanish);  // no Spanish entry: the default, English
    toasts.InvokeEventShowToast(message);
    EXPECT_EQ(shownToasts, (std::vector<std::string>{"Not Enough Diamonds", "Không đủ kim cương", "Not Enough Diamonds"}));
}

}  // namespace
