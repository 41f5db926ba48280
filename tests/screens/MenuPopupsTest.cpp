// The help pages, the settings popup's hand-overs, and the win popup's gift check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Application.h"
#include "platform/widgets/Image.h"
#include "progression/GiftMapStore.h"
#include "progression/PopupGiftReceive.h"
#include "screens/EndGamePopups.h"
#include "screens/MenuPopups.h"
#include "support/TestWorld.h"
#include "ui/PopupManager.h"

using namespace Tolvaris::GameComponents;
using Platform::SceneObject;
using Popups::PopupHelps::PopupHelp;

namespace {

// Drives the popups through their public calls and checks what the player would see: pages,
// arrows, texts, and which popup lies on top. The help tests turn pages on a popup assembled by
// this fixture. The settings test records its callbacks in order, and the win tests go through a
// real popup manager and event. Every popup has to be wired before it is opened, so the fixtures
// do that in their constructors and leave opening to the tests.
struct HelpFixture : ::testing::Test {
    HelpFixture() {
        SceneObject& root = world.Create("PopupHelp");
        help = &root.AddComponent<PopupHelp>();
        for (const char* name : {"Back", "Next"}) {
            SceneObject& object = world.Create(name, &root);
            auto& image = object.AddComponent<Platform::Image>();
            // Full alpha and three different channels, so a test can tell dimming by alpha alone
            // from a change of the colour itself.
            image.SetColor({0.2f, 0.4f, 0.6f, 1});
            auto& button = object.AddComponent<Platform::Button>();
            button.SetTargetGraphic(&image);
            (std::string(name) == "Back" ? help->btnBackPage : help->btnNextPage) = &button;
        }
        help->currPageText = &world.Create("Counter", &root).AddComponent<Platform::Text>();
        help->currPageDescText = &world.Create("Desc", &root).AddComponent<Platform::Text>();
        for (int i = 0; i < 7; ++i) help->pages.emplace_back(&world.Create("Page" + std::to_string(i + 1), &root));
        // Makes the text depend on the page number, so a description left over from another page
        // is noticed.
        help->pageText = [](int page) { return "text " + std::to_string(page); };
        root.SetActive(false);
    }
    float Alpha(const Platform::ObjectPtr<Platform::Button>& button) { return button->TargetGraphic()->GetColor().a; }
    // Writes the numbers of all active pages as digits: pages 2 and 5 together give 25, none gives
    // 0. Equality with a single digit thus also proves that no other page is showing.
    int ShownPage() {
        int shown = 0;
        for (size_t i = 0; i < help->pages.size(); ++i) {
            if (help->pages[i]->ActiveSelf()) shown = shown * 10 + static_cast<int>(i) + 1;
        }
        return shown;
    }
    TestSupport::TestWorld world;
    PopupHelp* help = nullptr;
};

TEST_F(HelpFixture, PagesTurnWithinOneToSevenWithTheirTextsAndDimmedEnds) {
    help->Open();
    EXPECT_EQ(help->currPageText->Content(), "1/7");
    EXPECT_EQ(help->currPageDescText->Content(), "text 1");
    EXPECT_FLOAT_EQ(Alpha(help->btnBackPage), 0.4f);
    EXPECT_FLOAT_EQ(Alpha(help->btnNextPage), 1);
    EXPECT_FLOAT_EQ(help->btnBackPage->TargetGraphic()->GetColor().b, 0.6f);  // the colour is kept
    EXPECT_FALSE(help->btnBackPage->IsInteractable()) << "a dimmed arrow is inert";
    EXPECT_TRUE(help->btnNextPage->IsInteractable());
    // Turning back on the first page must change nothing, even when called directly and not
    // through the inert arrow.
    help->showBackPage();
    EXPECT_EQ(help->currPage, 1);
    EXPECT_EQ(ShownPage(), 1);
    // Five turns from page 1 reach page 6, the first without a description.
    for (int i = 0; i < 5; ++i) help->showNextPage();
    EXPECT_EQ(help->currPage, 6);
    EXPECT_EQ(ShownPage(), 6);
    EXPECT_FALSE(help->currPageDescText->Owner().ActiveSelf());  // pages 6 and 7 speak through pictures
    EXPECT_EQ(help->descPage(), "");
    // The first call goes from 6 to 7; the second meets the upper end and must stay there.
    help->showNextPage();
    help->showNextPage();
    EXPECT_EQ(help->currPage, 7);
    EXPECT_EQ(help->currPageText->Content(), "7/7");
    EXPECT_FLOAT_EQ(Alpha(help->btnBackPage), 1);
    EXPECT_FLOAT_EQ(Alpha(help->btnNextPage), 0.4f);
    EXPECT_TRUE(help->btnBackPage->IsInteractable());
    EXPECT_FALSE(help->btnNextPage->IsInteractable());
    // Two steps back from 7 reach 5, a page with text, so reopening also has to bring back the
    // description that pages 6 and 7 had hidden.
    help->showBackPage();
    help->showBackPage();
    help->Close();
    help->Open();  // where the player left it
    EXPECT_EQ(help->currPage, 5);
    EXPECT_EQ(ShownPage(), 5);
    EXPECT_TRUE(help->currPageDescText->Owner().ActiveSelf());
    EXPECT_EQ(help->currPageDescText->Content(), "text 5");
}

TEST_F(HelpFixture, TheCounterAlwaysCountsSevenPages) {
    // Fewer page objects than the counter knows. Three turns still lead to page 4, where the text
    // reads 4/7 and no object is shown; the missing entry must not be touched.
    help->pages.resize(3);
    help->Open();
    help->showNextPage();
    help->showNextPage();
    help->showNextPage();
    EXPECT_EQ(help->currPageText->Content(), "4/7");
    EXPECT_EQ(ShownPage(), 0);
}

TEST(PopupSetting, EachButtonClosesThenHandsOverAndTheVersionShows) {
    TestSupport::TestWorld world;
    SceneObject& root = world.Create("PopupSetting");
    root.SetActive(false);
    auto& settings = root.AddComponent<Popups::PopupSetting::PopupSetting>();
    settings.tvVersion = &world.Create("Version", &root).AddComponent<Platform::Text>();
    std::vector<std::string> calls;
    const auto record = [&](const std::string& name) {
        // The name is copied because the parameter is gone once record returns, while the list and
        // the popup outlive the callbacks' use. The suffix makes the order visible: a hand-over
        // before the closing would be recorded as \"help while shown\".
        return [&, name] { calls.push_back(name + (settings.Showing() ? " while shown" : "")); };
    };
    settings.actionHelp.Bind(record("help"));
    settings.actionReward.Bind(record("reward"));
    settings.actionClose.Bind(record("close"));
    settings.Open();
    world.Step();
    EXPECT_EQ(settings.tvVersion->Content(), "v" + Platform::Application::Version());
    settings.TriggerHelp();
    // The trigger before has closed the popup, so it is opened again to give the next button a
    // shown popup to close.
    settings.Open();
    settings.TriggerReward();
    settings.Open();
    settings.TriggerClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"help", "reward", "close"}));
}

struct WinGiftFixture : ::testing::Test {
    WinGiftFixture() {
        storage.fileName = "save.json";
        levelIndex.sourceData.objTarget = &storage;
        levelIndex.dataKey = "current_level_index";
        SceneObject& managerObject = world.Create("PopupManager");
        // The manager sleeps until both popups exist as its children, and is then activated and
        // initialised. Popups added after that would come too late for this set-up.
        managerObject.SetActive(false);
        auto& manager = managerObject.AddComponent<Packs::Popup::PopupManager>();
        manager.popupEvent = &popupEvent;
        SceneObject& winObject = world.Create("PopupWin", &managerObject);
        win = &winObject.AddComponent<Popups::PopupWin::PopupWin>();
        win->levelIndex = &levelIndex;
        win->giftMapStore = &gifts;
        // The same event object as the manager's. It is the only link wired here between winning
        // and the gift, as the win popup is given no reference to the gift popup.
        win->popupEvent = &popupEvent;
        SceneObject& giftObject = world.Create("PopupGiftReceive", &managerObject);
        gift = &giftObject.AddComponent<Popups::PopupGiftReceive::PopupGiftReceive>();
        managerObject.SetActive(true);
        manager.Init();
    }
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject levelIndex;
    GiftMapStore::GiftMapStore gifts;
    Packs::Popup::PopupEvent popupEvent;
    // Members are destroyed in reverse order, so the world and its components go before the
    // storage, values and event they point to.
    TestSupport::TestWorld world;  // after the assets its scene refers to
    Popups::PopupWin::PopupWin* win = nullptr;
    Popups::PopupGiftReceive::PopupGiftReceive* gift = nullptr;
};

// Indexes are zero-based: 9 is the tenth level and brings a normal gift, 19 the twentieth and a
// special one, 29 a normal one again. Indexes 0 and 8 show that other levels open the win popup
// alone.
TEST_F(WinGiftFixture, WinningEveryTenthLevelOpensItsGiftOverTheWinPopup) {
    const std::pair<int, GiftMapStore::GiftType> cases[] = {
        {0, GiftMapStore::GiftType::None}, {8, GiftMapStore::GiftType::None}, {9, GiftMapStore::GiftType::Normal},
        {19, GiftMapStore::GiftType::Special}, {29, GiftMapStore::GiftType::Normal}};
    for (const auto& [index, type] : cases) {
        SCOPED_TRACE(index);
        levelIndex.SetValue(index);
        win->Open();
        EXPECT_TRUE(win->Showing());
        // Checked for every case, so a gift popup still open from the case before would fail on a
        // level without a gift.
        EXPECT_EQ(gift->Showing(), type != GiftMapStore::GiftType::None);
        if (gift->Showing()) {
            EXPECT_EQ(gift->OpenGiftType(), type);
            EXPECT_GT(gift->Owner().SiblingIndex(), win->Owner().SiblingIndex());  // drawn on top
            gift->Close();
        }
        win->Close();
        // Gives the closing popups half a second of frames before the next case opens them again.
        world.StepSeconds(0.5f);
    }
}

}  // namespace
