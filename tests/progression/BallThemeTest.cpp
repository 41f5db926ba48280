// Ball themes: the current and bought themes in the storage, the shop's rows and buying a theme.
#include <gtest/gtest.h>

#include <memory>

#include "data/JsonDataStorage.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "progression/BallPackShopList.h"
#include "progression/BallThemeManager.h"
#include "progression/PopupShopping.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents::BallThemeManager;
using Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping;

namespace {

// Ties a manager with four themes, a diamond balance and a toast log to one JSON storage, then
// drives theme changes and purchases through them. The manager keeps the current theme id and the
// bought marks in that storage, while the shop compares price and balance, charges, and then makes
// the theme current. ShopRows adds a list page whose rows are built from a prefab; a tap on a row
// passes through the list's event to the shop. Storage and assets have to be wired before a page
// is enabled, and the world has to be destroyed before the assets it is subscribed to.
struct ThemeFixture : ::testing::Test {
    ThemeFixture() {
        storage.fileName = "themes.json";
        // The prices cover the separate cases: White is the default, Red costs an amount the tests
        // can just reach or just miss, Blue needs a thousands separator when shown, and Free costs
        // 0 without being the default.
        const struct {
            const char* id;
            int price;
        } made[] = {{"White", 0}, {"Red", 300}, {"Blue", 1200}, {"Free", 0}};
        for (const auto& m : made) {
            auto theme = std::make_unique<BallTheme>();
            theme->SetName(m.id);
            theme->label = std::string(m.id) + " label";
            theme->currentPrice = m.price;
            theme->oldPrice = m.price * 2;
            // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
            // The theme itself stays at the same address, so the manager's pointer remains valid
            // as long as owned holds it.
            manager.themes.push_back(theme.get());
            owned.push_back(std::move(theme));
        }
        manager.defaultTheme = manager.themes[0];
        manager.dataStore.objTarget = &storage;
        diamonds.SetName("Diamonds");
        diamonds.sourceData.objTarget = &storage;
        toasts.EventShowToast.Subscribe([this](const std::string& m) { shown.push_back(m); });
    }
    // The index follows the table in the constructor: 0 White, 1 Red, 2 Blue, 3 Free.
    BallTheme& Theme(int i) { return *manager.themes[i]; }

    // The shop works on the fixture's own balance, manager and toasts, so a test can check a
    // purchase from outside. onPurchased stays unbound unless the test binds it.
    PopupShopping& MakeShop() {
        auto& shop = world.Create("PopupShopping").AddComponent<PopupShopping>();
        shop.currentDiamond = &diamonds;
        shop.ballThemeManager = &manager;
        shop.toastEvent = &toasts;
        return shop;
    }

    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    // Declared before the manager, so it is destroyed after it and the raw pointers in
    // manager.themes do not outlive their themes.
    std::vector<std::unique_ptr<BallTheme>> owned;
    BallThemeManager manager;
    Packs::DataManager::SavedDataIntObject diamonds;
    Packs::ToastView::ToastEvent toasts;
    std::vector<std::string> shown;
    TestSupport::TestWorld world;  // its objects go first: they unsubscribe from the assets above
};

TEST_F(ThemeFixture, ANewPlayerHasTheDefaultThemeAndAStrangeIdFallsBackToIt) {
    EXPECT_EQ(manager.CurrentBallThemeId(), "White");
    EXPECT_EQ(manager.CurrentBallTheme(), &Theme(0));
    EXPECT_TRUE(manager.alreadyBuyThisTheme(Theme(0)));
    EXPECT_FALSE(manager.alreadyBuyThisTheme(Theme(1)));
    // Writes the id straight into the storage, past the manager. No theme is called Gone, so the
    // lookup has to end at the default instead of returning null.
    storage.SetData(BallThemeManager::kCurrentBallThemeKey, std::string("Gone"));
    EXPECT_EQ(manager.CurrentBallTheme(), &Theme(0));
}

TEST_F(ThemeFixture, MakingAThemeCurrentStoresItAsBoughtAndAnnouncesIt) {
    std::vector<std::string> announced;
    const auto announcing = manager.SubscribeOnCurrentBallThemeChanged([&](BallTheme& t) { announced.push_back(t.Id()); });
    // One call has three effects, checked below: the id is stored, the theme is marked as bought,
    // and the subscribers are told once. No price is involved at this level; charging is the
    // shop's work.
    manager.SetCurrentBallTheme(Theme(2));
    EXPECT_EQ(manager.CurrentBallThemeId(), "Blue");
    EXPECT_TRUE(manager.alreadyBuyThisTheme(Theme(2)));
    EXPECT_EQ(announced, (std::vector<std::string>{"Blue"}));
    // Kept across a restart: a fresh storage reads the file.
    storage.SaveData(true);
    Packs::DataManager::BaseDataStorage::JsonDataStorage again;
    again.fileName = "themes.json";
    // From here the manager can only answer from what the file holds, since the fresh storage
    // shares no memory with the first one.
    manager.dataStore.objTarget = &again;
    EXPECT_EQ(manager.CurrentBallTheme(), &Theme(2));
    EXPECT_TRUE(manager.alreadyBuyThisTheme(Theme(2)));
}

TEST_F(ThemeFixture, BuyingNeedsTheFullPriceAndChargesOnce) {
    PopupShopping& shop = MakeShop();
    Platform::LogCapture log;
    int purchases = 0;
    shop.onPurchased.Bind([&] { ++purchases; });
    // One diamond short of Red's 300. The refusal must leave balance, current theme and bought
    // mark as they were, and tell both the player by toast and the log.
    diamonds.SetValue(299);
    shop.UseBallPackItem(Theme(1));
    EXPECT_EQ(shown, (std::vector<std::string>{"Not Enough Diamonds"}));
    EXPECT_EQ(diamonds.Value(), 299);
    EXPECT_EQ(manager.CurrentBallThemeId(), "White");
    EXPECT_FALSE(manager.alreadyBuyThisTheme(Theme(1)));
    EXPECT_TRUE(log.Contains("UseBallPackItem"));

    // Exactly the price is enough: 300 - 300 leaves 0. The toast names the theme by its label, not
    // by its id.
    diamonds.SetValue(300);
    shop.UseBallPackItem(Theme(1));
    EXPECT_EQ(diamonds.Value(), 0);
    EXPECT_EQ(manager.CurrentBallThemeId(), "Red");
    EXPECT_EQ(shown.back(), "Red label ball applied.");
    EXPECT_EQ(purchases, 1);

    // The current theme: nothing at all. A bought one: free.
    shown.clear();
    shop.UseBallPackItem(Theme(1));
    EXPECT_TRUE(shown.empty());
    // Going to White and back to Red with 0 diamonds works only if bought themes skip the price
    // check, because a second charge of 300 would be refused. The purchase count also stays at 1.
    shop.UseBallPackItem(Theme(0));
    shop.UseBallPackItem(Theme(1));
    EXPECT_EQ(diamonds.Value(), 0);
    EXPECT_EQ(manager.CurrentBallThemeId(), "Red");
    EXPECT_EQ(purchases, 1);
    // A price of 0 takes nothing.
    shop.UseBallPackItem(Theme(3));
    EXPECT_EQ(manager.CurrentBallThemeId(), "Free");
}

TEST_F(ThemeFixture, TheBallPackClickIsLoggedWithLiteralDollarSigns) {
    PopupShopping& shop = MakeShop();
    Packs::Analytics::AnalyticController analytics;
    shop.analyticController = &analytics;
    Platform::LogCapture log;
    int raised = 0;
    shop.actionUseBallPackItem.Bind([&](const BallUseItem&) { ++raised; });
    // This overload takes a BallUseItem instead of a theme. It raises actionUseBallPackItem and
    // logs the click, joining id and both prices with "_$", so "Red", 300, 150 becomes
    // "_$Red_$300_$150" with the dollar signs kept as text.
    shop.UseBallPackItem(BallUseItem{BallPackType::circle, nullptr, "Red", 300, 150});
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(log.Contains("[Analytics] EventName:LogBallThemeClick_$Red_$300_$150"));
}

struct ShopRows : ThemeFixture {
    // The builder gets only the row's root and captures nothing, so a row owns its three state
    // groups, button and texts. Button and price sit on the ForSale group; the label has a child
    // of its own and does not depend on that group's state.
    ShopRows()
        : row("ThemeRow", [](Platform::SceneObject& root) {
              auto& item = root.AddComponent<BallPackShopItem>();
              item.selectedGroup = &Platform::SceneObject::Create("Current", &root);
              item.unSelectGroup = &Platform::SceneObject::Create("ForSale", &root);
              item.availbleGroup = &Platform::SceneObject::Create("Bought", &root);
              item.btnUseUnSelect = &item.unSelectGroup.Get()->AddComponent<Platform::Button>();
              item.currentPriceText = &item.unSelectGroup.Get()->AddComponent<Platform::Text>();
              item.labelUnSelect = &Platform::SceneObject::Create("Label", &root).AddComponent<Platform::Text>();
          }) {}

    // Call this before States() or a use of grid, which is null until then. The rows appear when
    // the world is stepped, not on return.
    BallPackShopList& MakeList() {
        Platform::SceneObject& page = world.Create("BallPage");
        page.SetActive(false);  // wired before it is enabled, as a scene builder does
        grid = &world.Create("Grid", &page);
        auto& list = page.AddComponent<BallPackShopList>();
        list.ballThemeManager = &manager;
        list.gridRoot = grid;
        list._ballPackItemUi = &row;
        page.SetActive(true);
        return list;
    }
    // Each live row's state, in order.
    std::vector<ThemeStatusType> States() {
        std::vector<ThemeStatusType> states;
        for (size_t i = 0; i < grid->ChildCount(); ++i) {
            Platform::SceneObject& r = grid->Child(i);
            // A rebuild leaves the old rows in the grid until the frame ends, so hidden or
            // destroyed ones are passed over.
            if (!r.ActiveSelf() || r.IsDestroyed()) continue;
            auto* item = r.GetComponent<BallPackShopItem>();
            int lit = 0;
            ThemeStatusType state = ThemeStatusType::NORMAL;
            // The comma keeps both actions under the one if. A row with two groups lit, or none,
            // would still yield a state, so lit is counted and must be exactly 1.
            if (item->selectedGroup.Get()->ActiveSelf()) ++lit, state = ThemeStatusType::CURRENT;
            if (item->availbleGroup.Get()->ActiveSelf()) ++lit, state = ThemeStatusType::BOUGHT;
            if (item->unSelectGroup.Get()->ActiveSelf()) ++lit, state = ThemeStatusType::NORMAL;
            EXPECT_EQ(lit, 1);
            states.push_back(state);
        }
        return states;
    }

    Platform::Prefab row;
    Platform::SceneObject* grid = nullptr;
};

TEST_F(ShopRows, RowsShowEachThemesStateAndFollowTheCurrentTheme) {
    storage.SetData("Blue", true);  // bought before
    MakeList();
    world.Step();
    using S = ThemeStatusType;
    // White is current without a stored id, and Blue is bought through the flag set under its id.
    // Free shows as NORMAL: a price of 0 does not count as bought.
    EXPECT_EQ(States(), (std::vector<S>{S::CURRENT, S::NORMAL, S::BOUGHT, S::NORMAL}));
    auto* blue = grid->Child(2).GetComponent<BallPackShopItem>();
    EXPECT_EQ(blue->myItem, &Theme(2));
    EXPECT_EQ(blue->currentPriceText.Get()->Content(), "1,200");
    EXPECT_EQ(blue->labelUnSelect.Get()->Content(), "Blue label");

    manager.SetCurrentBallTheme(Theme(2));
    world.Step();  // the old rows go at the end of the frame
    // Four children, not eight: the rows of the first build are gone after the step. White turns
    // to BOUGHT because the default theme stays owned when another becomes current.
    EXPECT_EQ(grid->ChildCount(), 4u);
    EXPECT_EQ(States(), (std::vector<S>{S::BOUGHT, S::NORMAL, S::CURRENT, S::NORMAL}));
}

TEST_F(ShopRows, TappingARowBuysThroughTheShop) {
    BallPackShopList& list = MakeList();
    PopupShopping& shop = MakeShop();
    list.clickUseBallPackItem.Subscribe([&shop](BallTheme& theme) { shop.UseBallPackItem(theme); });
    diamonds.SetValue(500);
    world.Step(2);
    grid->Child(1).GetComponent<BallPackShopItem>()->btnUseUnSelect.Get()->OnClick.Invoke();
    // Red's 300 taken from 500 leaves 200, which shows that the tap carried the theme of its own
    // row.
    EXPECT_EQ(diamonds.Value(), 200);
    EXPECT_EQ(manager.CurrentBallThemeId(), "Red");
}

TEST(BallPackShopItem, AnUnknownStateChangesNothing) {
    TestSupport::TestWorld world;
    Platform::SceneObject& root = world.Create("Row");
    auto& item = root.AddComponent<BallPackShopItem>();
    Platform::SceneObject& current = world.Create("Current", &root);
    Platform::SceneObject& sale = world.Create("ForSale", &root);
    item.selectedGroup = &current;
    item.unSelectGroup = &sale;
    item.UpdateSelectedTheme(ThemeStatusType::CURRENT);
    // 7 lies outside the three states used here. The call before it has lit Current and hidden
    // ForSale, so a reset or a fallback to another state would show in the two checks.
    item.UpdateSelectedTheme(static_cast<ThemeStatusType>(7));
    EXPECT_TRUE(current.ActiveSelf());
    EXPECT_FALSE(sale.ActiveSelf());
}

}  // namespace
