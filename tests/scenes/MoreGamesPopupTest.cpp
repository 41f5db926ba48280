// The more-games list in the menu, against a score server on 127.0.0.1 serving a folder of games:
// the button, the banners in the server's order, a tap opening the game's link, the popup that
// opens by itself once a day when online with games to show and never over the day's bonus, and
// what the list says without a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "online/BestGameView.h"
#include "online/ItemView.h"
#include "online/MoreGameDailyManger.h"
#include "online/PopupMoreApp.h"
#include "online/StoreGameManager.h"
#include "online/StoreGameStatusView.h"
#include "platform/core/Log.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/NetworkReachability.h"
#include "platform/render/ImageCodec.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "services/localize/CurrentLanguage.h"
#include "support/GameRun.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using GameComponents::StoreGameManager::MoreGameDailyManger;
using GameComponents::StoreGameManager::PopupMoreApp;
using GameComponents::StoreGameManager::BestGame::ItemView;
using GameComponents::StoreGameManager::BestGame::StoreGameStatusView;

namespace {

// A folder of games for the server: banners of different widths, so a row shows whose it is.
struct GamesFolder {
    struct Game {
        std::string image;
        int width;
        std::string link;
    };
    explicit GamesFolder(const std::vector<Game>& games) {
        std::string list = R"({"GAMES":[)";
        for (size_t i = 0; i < games.size(); ++i) {
            Platform::PixelImage banner(games[i].width, 10);
            banner.Fill({200, 90, 40, 255});
            EXPECT_TRUE(Platform::ImageCodec::SavePng(banner, folder.Path() / games[i].image));
            list += (i ? "," : "") + std::string(R"({"IMAGE":")") + games[i].image + R"(","ANDROID":")" + games[i].link + "\"}";
        }
        std::ofstream(folder.Path() / "games.json") << list << "]}";
    }
    BrickVolley::Server::ServerConfig Config() const {
        BrickVolley::Server::ServerConfig config;
        config.moreGamesFolder = folder.Path();
        return config;
    }
    TestSupport::TempFolder folder;
};

const std::vector<GamesFolder::Game> kThreeGames{{"a.png", 30, "https://store.example/a"},
                                                 {"b.png", 60, "http://store.example/b?id=2"},
                                                 {"c.png", 90, "ftp://store.example/c"}};

// The menu as the game runner makes it, headless, its more-games list fetched from storeUrl.
class MenuRun : public TestSupport::GameRun {
public:
    MenuRun(const std::filesystem::path& data, const std::string& storeUrl, bool dismissBonus = true) : GameRun(data) {
        assets.Online().Store().fetchUrl = storeUrl;
        assets.Online().Downloads().timeOut = 2;
        Open();
        if (dismissBonus) CloseDailyBonus();
    }
    void ClickMoreGames() {
        ASSERT_NO_FATAL_FAILURE(Click("Column/ButtonRow/MoreGamesSlot/MoreGames"));
        ASSERT_TRUE(Popup().Showing());
    }
    PopupMoreApp& Popup() { return *FindPath("PopupManager/PopupMoreApp")->GetComponent<PopupMoreApp>(); }
    MoreGameDailyManger* Daily() { return Find<MoreGameDailyManger>(); }
    StoreGameStatusView& Status() { return *Popup().Owner().GetComponentInChildren<StoreGameStatusView>(); }
    std::string StatusLine() { return Status().statusText->Owner().GetComponent<Platform::Text>()->Content(); }
    // The rows in play, in list order.
    std::vector<ItemView*> Rows() {
        std::vector<ItemView*> rows;
        for (ItemView* row : engine->FindAllActive<ItemView>()) rows.push_back(row);
        std::sort(rows.begin(), rows.end(), [](ItemView* a, ItemView* b) { return a->Owner().SiblingIndex() < b->Owner().SiblingIndex(); });
        return rows;
    }
    // The width of the banner a row shows; 0 while it shows none.
    static float BannerWidth(ItemView& row) {
        Platform::SceneObject* banner = row.Owner().FindChild("Banner");
        if (!banner || !banner->ActiveSelf()) return 0;
        const Platform::Sprite* sprite = banner->GetComponent<Platform::Image>()->GetSprite();
        return sprite ? sprite->Size().x : 0;
    }
};

struct MoreGamesFixture : ::testing::Test {
    void SetUp() override {
        Platform::Log::SetEnabled(false);
        Packs::TextLocalize::CurrentLanguage::SetSelectedLanguage(Packs::TextLocalize::Language::English);
        Platform::LinkOpener::SetOpener([this](const std::string& link) {
            opened.push_back(link);
            return 0;
        });
    }
    void TearDown() override {
        Platform::LinkOpener::SetOpener({});
        Platform::NetworkReachability::SetOverride([] { return Platform::Reachability::NotReachable; });
        Platform::Log::SetEnabled(true);
    }
    static void SetOnline() {
        Platform::NetworkReachability::SetOverride([] { return Platform::Reachability::ReachableViaLocalAreaNetwork; });
    }
    static std::string Unreachable() { return "http://127.0.0.1:" + std::to_string(TestSupport::FreePort()) + "/more-games"; }

    TestSupport::TempFolder data;
    std::vector<std::string> opened;  // what the browser was asked to open
};

TEST_F(MoreGamesFixture, TheButtonShowsTheServersGamesInOrderAndATapOpensOnlyAWebLink) {
    GamesFolder games(kThreeGames);
    TestSupport::TestScoreServer server(games.Config());
    MenuRun run(data.Path(), server.Url("/more-games?game=brickvolley"));
    ASSERT_NO_FATAL_FAILURE(run.ClickMoreGames());
    // The banners download side by side and come in any order.
    ASSERT_TRUE(run.StepUntil([&] {
        const auto rows = run.Rows();
        return rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [](ItemView* row) { return MenuRun::BannerWidth(*row) > 0; });
    }));
    const std::vector<ItemView*> rows = run.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->Data().urlImage, server.Url("/images/" + kThreeGames[i].image)) << i;
        EXPECT_EQ(MenuRun::BannerWidth(*rows[i]), kThreeGames[i].width) << i;
    }
    EXPECT_EQ(run.Status().Current(), run.Status().texts.hint);
    EXPECT_EQ(run.StatusLine(), "Tap a game to see it in the store.");

    for (ItemView* row : rows) ASSERT_NO_FATAL_FAILURE(run.ClickAt(row->Owner()));
    // The third game's link is not a web link: refused, the browser never asked.
    EXPECT_EQ(opened, (std::vector<std::string>{kThreeGames[0].link, kThreeGames[1].link}));
    // The menu behind never opened by itself: the device is offline.
    EXPECT_FALSE(run.Daily()->TodayAlreadyShowMoreGames());
}

// Started online with the day's bonus up, the list waits until the bonus is put away, then opens
// and counts the day; a second start on that day opens nothing.
TEST_F(MoreGamesFixture, OnceADayWhenOnlineAndNeverOverTheDailyBonus) {
    GamesFolder games(kThreeGames);
    TestSupport::TestScoreServer server(games.Config());
    SetOnline();
    {
        MenuRun run(data.Path(), server.Url("/more-games?game=brickvolley"), false);
        ASSERT_TRUE(run.BonusShowing());
        run.Step(120);
        EXPECT_TRUE(run.BonusShowing());
        EXPECT_FALSE(run.Popup().Showing());
        EXPECT_FALSE(run.Daily()->TodayAlreadyShowMoreGames());
        run.CloseDailyBonus();
        ASSERT_TRUE(run.StepUntil([&] { return run.Popup().Showing() && run.Rows().size() == 3; }));
        EXPECT_TRUE(run.Daily()->TodayAlreadyShowMoreGames());
    }
    MenuRun again(data.Path(), server.Url("/more-games?game=brickvolley"));
    EXPECT_TRUE(again.Daily()->TodayAlreadyShowMoreGames());
    again.Step(120);
    EXPECT_FALSE(again.Popup().Showing());
}

// Online but with the server down on a first start (no list stored): the box does not open by
// itself empty; the button still opens it and it says why. Once the server answers, a later start
// of the same day opens it by itself with the games.
TEST_F(MoreGamesFixture, ABoxWithNoGamesToShowNeverOpensByItself) {
    SetOnline();
    {
        MenuRun run(data.Path(), Unreachable());
        ASSERT_TRUE(run.StepUntil([&] {
            return run.assets.Online().Store().State() == GameComponents::StoreGameManager::StoreGameManager::FetchState::Failed;
        }));
        run.Step(180);
        EXPECT_FALSE(run.Popup().Showing());
        EXPECT_FALSE(run.Daily()->TodayAlreadyShowMoreGames());
        ASSERT_NO_FATAL_FAILURE(run.ClickMoreGames());
        ASSERT_TRUE(run.StepUntil([&] { return run.Status().Current() == run.Status().texts.offline; }));
        EXPECT_EQ(run.StatusLine(), "Offline: the list of games cannot be reached.");
    }
    GamesFolder games(kThreeGames);
    TestSupport::TestScoreServer server(games.Config());
    MenuRun run(data.Path(), server.Url("/more-games?game=brickvolley"));
    ASSERT_TRUE(run.StepUntil([&] { return run.Popup().Showing(); }));
    EXPECT_EQ(run.Rows().size(), 3u) << "opened with its games";
    EXPECT_TRUE(run.Daily()->TodayAlreadyShowMoreGames());
}

// Offline, nothing opens by itself and no day is counted; without a server the list says it
// cannot be reached, over the last list when there is one.
TEST_F(MoreGamesFixture, OfflineNothingOpensAndWithoutAServerTheListSaysSo) {
    {
        MenuRun run(data.Path(), Unreachable());
        run.Step(120);
        EXPECT_FALSE(run.Popup().Showing());
        EXPECT_FALSE(run.Daily()->TodayAlreadyShowMoreGames());
        ASSERT_NO_FATAL_FAILURE(run.ClickMoreGames());
        ASSERT_TRUE(run.StepUntil([&] { return run.Status().Current() == run.Status().texts.offline; }));
        EXPECT_EQ(run.StatusLine(), "Offline: the list of games cannot be reached.");
        EXPECT_TRUE(run.Rows().empty());
    }
    {
        GamesFolder games({kThreeGames[0], kThreeGames[1]});
        TestSupport::TestScoreServer server(games.Config());
        MenuRun run(data.Path(), server.Url("/more-games?game=brickvolley"));
        ASSERT_NO_FATAL_FAILURE(run.ClickMoreGames());
        ASSERT_TRUE(run.StepUntil([&] {
            const auto rows = run.Rows();
            return rows.size() == 2 && MenuRun::BannerWidth(*rows[0]) > 0 && MenuRun::BannerWidth(*rows[1]) > 0;
        }));
    }
    // The server gone, the stored list shows with its banners from the disk cache.
    MenuRun run(data.Path(), Unreachable());
    ASSERT_NO_FATAL_FAILURE(run.ClickMoreGames());
    ASSERT_TRUE(run.StepUntil([&] { return run.Status().Current() == run.Status().texts.offlineLastList; }));
    EXPECT_EQ(run.StatusLine(), "Offline: this is the last list received.");
    const std::vector<ItemView*> rows = run.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(MenuRun::BannerWidth(*rows[0]), kThreeGames[0].width);
    EXPECT_EQ(MenuRun::BannerWidth(*rows[1]), kThreeGames[1].width);
}

}  // namespace
