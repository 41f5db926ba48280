// The leaderboard popup in the menu, against a score server on 127.0.0.1: the boards, the own
// line, the tabs, the nickname line, and what the player sees with no server, or with boards
// fetched before the server stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataFileDump.h"
#include "online/MyTabButton.h"
#include "online/NicknameField.h"
#include "online/PopupLeaderBoard.h"
#include "online/TabsView.h"
#include "online/TopPlayerItem.h"
#include "platform/core/Log.h"
#include "platform/device/LocalDateTime.h"
#include "platform/input/Input.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/widgets/RectTransform.h"
#include "services/localize/TextLocalizeData.h"
#include "platform/widgets/Text.h"
#include "services/localize/CurrentLanguage.h"
#include "support/GameRun.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Harnoth::GameComponents::LeaderBoard::PopupLeaderBoard;
using Harnoth::GameComponents::LeaderBoard::TopPlayerItem;

namespace {

BrickVolley::Server::ServerConfig Unlimited() {
    BrickVolley::Server::ServerConfig config;
    config.devicePerMinute = 0;
    config.addressPerMinute = 0;
    return config;
}

// The menu as the game runner makes it, headless, its score client pointed at base.
class MenuRun : public TestSupport::GameRun {
public:
    MenuRun(const std::filesystem::path& data, const std::string& base) : GameRun(data) {
        PointAt(base);
        assets.Online().Scores().timeOut = 2;
        Open();
        CloseDailyBonus();
    }
    void PointAt(const std::string& base) {
        auto& scores = assets.Online().Scores();
        scores.urlPost = base + "/score";
        scores.urlUpdateName = base + "/nickname";
        scores.urlGetTop = base + "/top?game={0}&device={1}";
    }
    // The button of the menu's bottom row, clicked where it shows.
    void ClickLeaderboard() {
        ASSERT_NO_FATAL_FAILURE(Click("Column/ButtonRow/LeaderboardSlot/Leaderboard"));
        ASSERT_TRUE(Find<PopupLeaderBoard>());
    }
    // Only after ClickLeaderboard has passed, which made the popup.
    PopupLeaderBoard& Popup() { return *Find<PopupLeaderBoard>(); }
    std::vector<TopPlayerItem*> Rows() {
        std::vector<TopPlayerItem*> rows;
        Platform::SceneObject* grid = Popup().gridRoot.Get();
        for (size_t i = 0; grid && i < grid->ChildCount(); ++i) {
            Platform::SceneObject& child = grid->Child(i);
            if (child.IsDestroyed() || !child.ActiveSelf()) continue;
            if (auto* row = child.GetComponent<TopPlayerItem>()) rows.push_back(row);
        }
        return rows;
    }
};

// The value under key in one of the data files of folder, as JSON; null when absent.
nlohmann::json SavedValue(const std::filesystem::path& folder, const std::string& file, const std::string& key) {
    Platform::BackgroundWriter::Flush();
    std::string error;
    const auto dump = Packs::DataManager::DumpDataFile(Platform::ReadFile(folder / file).value_or(""), error);
    return dump && dump->contains(key) ? (*dump)[key] : nlohmann::json();
}

struct LeaderboardFixture : ::testing::Test {
    void SetUp() override { Platform::Log::SetEnabled(false); }
    void TearDown() override { Platform::Log::SetEnabled(true); }
    TestSupport::TempFolder data;
};

TEST_F(LeaderboardFixture, ShowsTheBoardsWithTheOwnBestAndTheNewNickname) {
    TestSupport::TestScoreServer server(Unlimited());
    MenuRun run(data.Path(), server.Url());
    run.assets.Game().bestScore->SetValue(1234);
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    PopupLeaderBoard& popup = run.Popup();
    ASSERT_TRUE(popup.Showing());
    // The best score is sent, then the boards show it.
    ASSERT_TRUE(run.StepUntil([&] { return run.Rows().size() == 1 && popup.DownloadedData; }));
    EXPECT_EQ(run.assets.Online().Scores().postedScore->Value(), 1234);
    // What the server confirmed is in the data file at once, not only at quit.
    run.Step(2);
    EXPECT_EQ(SavedValue(data.Path(), "brickvolley.dat", "posted_score"), 1234);
    EXPECT_EQ(run.Rows()[0]->noText->Content(), "1.");
    EXPECT_EQ(run.Rows()[0]->scoreText->Content(), "1,234");
    EXPECT_EQ(popup.txtMyScore->Content(), "1,234");
    EXPECT_EQ(popup.txtMyNo->Content(), "1");
    EXPECT_TRUE(popup.myScoreView->ActiveSelf());

    // A refused nickname sends nothing.
    const uint64_t sent = Platform::HttpClient::SentCount();
    popup.ChangeNickname("   ");
    popup.ChangeNickname(std::string(17, 'n'));
    EXPECT_EQ(Platform::HttpClient::SentCount(), sent);

    popup.ChangeNickname("  Ann  ");
    ASSERT_TRUE(run.StepUntil([&] {
        return popup.DownloadedData && popup.txtMyPlayerName->Content() == "Ann" && run.Rows().size() == 1 &&
               run.Rows()[0]->nameText->Content() == "Ann";
    }));
    run.Step(2);
    EXPECT_EQ(SavedValue(data.Path(), "settings.json", "player_name"), "Ann");
    for (auto span : {PopupLeaderBoard::ScoreTimeSpan::Week, PopupLeaderBoard::ScoreTimeSpan::Month,
                      PopupLeaderBoard::ScoreTimeSpan::AllTime}) {
        popup.UpdateView(span);
        run.Step(2);
        ASSERT_EQ(run.Rows().size(), 1u);
        EXPECT_EQ(run.Rows()[0]->nameText->Content(), "Ann");
        EXPECT_EQ(run.Rows()[0]->scoreText->Content(), "1,234");
    }

    // Reopening shows the boards it holds at once, own line and all, and fetches them again.
    popup.TriggerClose();
    run.Step(30);
    const uint64_t beforeReopen = Platform::HttpClient::SentCount();
    popup.Open();
    EXPECT_EQ(run.Rows().size(), 1u);
    EXPECT_TRUE(popup.myScoreView->ActiveSelf());
    EXPECT_EQ(Platform::HttpClient::SentCount(), beforeReopen + 1);
    EXPECT_FALSE(popup.offlineNoticeView->ActiveSelf());
}

// Typed into the field, a nickname goes with Enter; neither Enter nor Escape reaches the popup's
// buttons while the field has the keys.
TEST_F(LeaderboardFixture, TheFieldKeepsItsKeysFromThePopup) {
    TestSupport::TestScoreServer server(Unlimited());
    MenuRun run(data.Path(), server.Url());
    run.assets.Game().bestScore->SetValue(10);
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    PopupLeaderBoard& popup = run.Popup();
    ASSERT_TRUE(run.StepUntil([&] { return popup.DownloadedData && run.Rows().size() == 1; }));
    auto* field = popup.Owner().GetComponentInChildren<Harnoth::GameComponents::LeaderBoard::NicknameField>();
    ASSERT_TRUE(field);
    // The field shows the nickname the server gave.
    EXPECT_FALSE(field->Value().empty());
    EXPECT_EQ(field->Value(), run.assets.Online().Scores().playerName->Value());

    ASSERT_NO_FATAL_FAILURE(run.ClickAt(field->Owner()));
    ASSERT_TRUE(field->Focused());
    run.Press(Platform::Key::Escape);
    EXPECT_FALSE(field->Focused());
    EXPECT_TRUE(popup.Showing());

    ASSERT_NO_FATAL_FAILURE(run.ClickAt(field->Owner()));
    field->SetValue({});
    Platform::Input::QueueText("Zoë");
    run.Step(2);
    run.Press(Platform::Key::Enter);
    EXPECT_FALSE(field->Focused());
    EXPECT_TRUE(popup.Showing());
    ASSERT_TRUE(run.StepUntil([&] { return popup.txtMyPlayerName->Content() == "Zoë"; }));
    EXPECT_EQ(run.assets.Online().Scores().playerName->Value(), "Zoë");
    // With the field left, Escape is the popup's again.
    run.Press(Platform::Key::Escape);
    run.Step(30);
    EXPECT_FALSE(popup.Showing());
}

// Typing stops at the nickname's 16 characters, however many bytes they take; the field shows the
// end of what it holds inside its box; a refusal is told in the player's language.
TEST_F(LeaderboardFixture, TheFieldStopsAtSixteenCharactersAsTypedAndRefusalsAreInTheLanguage) {
    using Packs::TextLocalize::CurrentLanguage;
    using Packs::TextLocalize::Language;
    MenuRun run(data.Path(), "http://127.0.0.1:" + std::to_string(TestSupport::FreePort()));
    CurrentLanguage::SetSelectedLanguage(Language::English);
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    PopupLeaderBoard& popup = run.Popup();
    auto* field = popup.Owner().GetComponentInChildren<Harnoth::GameComponents::LeaderBoard::NicknameField>();
    ASSERT_TRUE(field);
    const Platform::Text& label = *field->label.Get();
    const Platform::Rect box = label.Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
    struct Case {
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWW"},
        {"ZoëZoëZoëZoëZoëZoë", "ZoëZoëZoëZoëZoëZ"},
        {"ĐặngĐặngĐặngĐặngĐặng", "ĐặngĐặngĐặngĐặng"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(run.ClickAt(field->Owner()));
        ASSERT_TRUE(field->Focused());
        field->SetValue({});
        // Typed in two goes, as keys come.
        Platform::Input::QueueText(c.typed.substr(0, 6));
        run.Step(1);
        Platform::Input::QueueText(c.typed.substr(6));
        run.Step(1);
        EXPECT_EQ(field->Value(), c.kept);
        run.Step(1);
        const Platform::Text::Layout& lines = label.LayOut(1, box.width, box.height);
        ASSERT_EQ(lines.lines.size(), 1u);
        EXPECT_LE(lines.widths[0], box.width + 1) << "'" << label.Content() << "' runs out of the field";
        EXPECT_EQ(label.Content().substr(label.Content().size() - 2), c.kept.substr(c.kept.size() - 1) + "|")
            << "the end of the text shows, with the caret";
        run.Press(Platform::Key::Escape);
    }
    // An accent typed after the sixteenth letter joins it; Backspace takes the letter with it.
    ASSERT_NO_FATAL_FAILURE(run.ClickAt(field->Owner()));
    field->SetValue(std::string(16, 'e'));
    Platform::Input::QueueText("́x");
    run.Step(1);
    EXPECT_EQ(field->Value(), std::string(15, 'e') + "é");
    run.Press(Platform::Key::Backspace);
    EXPECT_EQ(field->Value(), std::string(15, 'e'));
    run.Press(Platform::Key::Escape);

    std::vector<std::string> toasts;
    auto listen = Platform::Connect(run.screens.Ui().Toasts().EventShowToast, [&toasts](const std::string& m) { toasts.push_back(m); });
    CurrentLanguage::SetSelectedLanguage(Language::Vietnamese);
    popup.TriggerClose();
    run.Step(30);
    popup.Open();
    run.Step(2);
    popup.ChangeNickname("   ");
    popup.ChangeNickname(std::string(17, 'n'));
    popup.ChangeNickname("Ann");
    EXPECT_EQ(toasts, (std::vector<std::string>{"Hãy nhập biệt danh trước.", "Biệt danh có tối đa 16 ký tự.",
                                                "Biệt danh có ký tự không dùng được."}));
    CurrentLanguage::SetSelectedLanguage(Language::English);
}

TEST_F(LeaderboardFixture, WithoutAServerItSaysOfflineAndNothingHangs) {
    MenuRun run(data.Path(), "http://127.0.0.1:" + std::to_string(TestSupport::FreePort()));
    Platform::LogCapture log;
    Platform::Log::SetEnabled(true);
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    PopupLeaderBoard& popup = run.Popup();
    ASSERT_TRUE(run.StepUntil([&] { return popup.statusText->Content() == popup.texts.offline; }));
    // No server is an everyday condition: said in the debug log, never as an error.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Failed To Download Top Score!"));
    for (const Platform::LogLine& line : log.Lines()) EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
    EXPECT_TRUE(popup.statusText->Owner().ActiveSelf());
    EXPECT_TRUE(run.Rows().empty());
    EXPECT_FALSE(popup.myScoreView->ActiveSelf());
    popup.TriggerClose();
    run.Step(30);
    EXPECT_FALSE(popup.Showing());
}

// The server stopped after a board was shown: reopened, the board from before stays, the player's
// line on the TODAY tab too, under a notice saying it is offline and when the board was fetched;
// the server back, a reopening shows the fresh board without the notice.
TEST_F(LeaderboardFixture, ABoardFromBeforeShowsUnderAnOfflineNoticeWithItsTime) {
    const std::filesystem::path store = data.Path() / "scores.sqlite";
    auto server = std::make_unique<TestSupport::TestScoreServer>(Unlimited(), TestSupport::TestScoreServer::Sqlite(store));
    MenuRun run(data.Path(), server->Url());
    auto& scores = run.assets.Online().Scores();
    run.assets.Game().bestScore->SetValue(1234);
    scores.ReportScore(1234);
    ASSERT_TRUE(run.StepUntil([&] { return scores.postedScore->Value() == 1234; }));
    PopupLeaderBoard& popup = *run.FindPath("PopupManager/PopupLeaderBoard")->GetComponent<PopupLeaderBoard>();
    Platform::LocalDateTime clock = Platform::LocalDateTime::FromParts(2027, 1, 5, 14, 5);
    const Platform::ScopedLocalClock wallClock([&clock] { return clock; });
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    ASSERT_TRUE(run.StepUntil([&] { return run.Rows().size() == 1 && popup.myScoreView->ActiveSelf(); }));
    popup.TriggerClose();
    run.Step(30);
    server.reset();

    // Later that day, and on the next one.
    const struct {
        Platform::LocalDateTime at;
        std::string notice;
    } reopenings[] = {{Platform::LocalDateTime::FromParts(2027, 1, 5, 18, 40), "Offline. Last updated: 14:05"},
                      {Platform::LocalDateTime::FromParts(2027, 1, 6, 9, 0), "Offline. Last updated: 2027-01-05 14:05"}};
    for (const auto& reopening : reopenings) {
        clock = reopening.at;
        ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
        ASSERT_TRUE(popup.Showing());
        EXPECT_EQ(run.Rows().size(), 1u) << "at once";
        ASSERT_TRUE(run.StepUntil([&] { return popup.offlineNoticeView->ActiveSelf(); })) << reopening.notice;
        EXPECT_EQ(popup.offlineNotice->Content(), reopening.notice);
        EXPECT_FALSE(popup.statusText->Owner().ActiveSelf());
        ASSERT_EQ(run.Rows().size(), 1u);
        EXPECT_EQ(run.Rows()[0]->scoreText->Content(), "1,234");
        EXPECT_TRUE(popup.myScoreView->ActiveSelf()) << "the player's own line on the TODAY tab";
        EXPECT_EQ(popup.txtMyScore->Content(), "1,234");
        // Another tab shows its board from before, the notice still over it.
        popup.UpdateView(PopupLeaderBoard::ScoreTimeSpan::AllTime);
        EXPECT_EQ(run.Rows().size(), 1u);
        EXPECT_TRUE(popup.offlineNoticeView->ActiveSelf());
        popup.TriggerClose();
        run.Step(30);
    }
    // The notice with a date fits its band in every language.
    const auto* words = run.screens.Ui().Texts().Find("leaderboard.offlineSince");
    ASSERT_NE(words, nullptr);
    const Platform::Rect box = popup.offlineNotice->Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
    using Packs::TextLocalize::Language;
    for (Language language : {Language::English, Language::Vietnamese, Language::Spanish, Language::French,
                              Language::German, Language::Portuguese}) {
        std::string text = words->GetText(language);
        text.replace(text.find("{0}"), 3, "2027-01-05 14:05");
        popup.offlineNotice->SetContent(text);
        const Platform::Text::Layout layout = popup.offlineNotice->LayOut(1, box.width, box.height);
        for (int width : layout.widths) EXPECT_LE(width, box.width + 1) << text;
        EXPECT_LE(layout.blockHeight, box.height + 1) << text;
    }

    server = std::make_unique<TestSupport::TestScoreServer>(Unlimited(), TestSupport::TestScoreServer::Sqlite(store));
    run.PointAt(server->Url());
    run.assets.Game().bestScore->SetValue(2000);  // sent at the opening, then shown
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    ASSERT_TRUE(run.StepUntil([&] { return run.Rows().size() == 1 && run.Rows()[0]->scoreText->Content() == "2,000"; }));
    EXPECT_FALSE(popup.offlineNoticeView->ActiveSelf());
    EXPECT_TRUE(popup.myScoreView->ActiveSelf());
    EXPECT_EQ(popup.txtMyScore->Content(), "2,000");
}

TEST_F(LeaderboardFixture, TheFirstTabShowsAndATabSelectsOnlyItself) {
    TestSupport::TestScoreServer server(Unlimited());
    MenuRun run(data.Path(), server.Url());
    ASSERT_NO_FATAL_FAILURE(run.ClickLeaderboard());
    auto* tabs = run.Popup().Owner().GetComponent<Harnoth::GameComponents::LeaderBoard::TabsView>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->tabButtons.size(), 4u);
    EXPECT_TRUE(tabs->tabButtons[0]->activeGroup->ActiveSelf());
    EXPECT_FALSE(tabs->tabButtons[1]->activeGroup->ActiveSelf());
    tabs->TriggerTab(tabs->tabButtons[2].Get());
    EXPECT_FALSE(tabs->tabButtons[0]->activeGroup->ActiveSelf());
    EXPECT_TRUE(tabs->tabButtons[2]->activeGroup->ActiveSelf());
    EXPECT_TRUE(tabs->tabButtons[0]->inActiveGroup->ActiveSelf());
}

}  // namespace
