// Building the mission popup, the ball shop and their menu buttons.
#include "scenes/ProgressionScreens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/SavedObjectViews.h"
#include "platform/core/Engine.h"
#include "scenes/ProceduralSprites.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/Text.h"
#include "progression/BallPackShopList.h"
#include "progression/MissionGroupItem.h"
#include "progression/MissionRewardBadge.h"
#include "progression/PopupConfirmPurchase.h"
#include "scenes/GameAssets.h"
#include "scenes/ProgressionLayout.h"
#include "scenes/UiAssets.h"
#include "scenes/UiBuilders.h"
#include "ui/TextFormat.h"

namespace BrickVolley {

using Packs::Mission::MissionGroupItem;
using Packs::Mission::MissionItem;
using Packs::Mission::PopupMission;
using Platform::Color;
using Platform::SceneObject;
using Tolvaris::GameComponents::Popups::PopupShopping::PopupConfirmPurchase;
using Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping;
namespace Ui = UiBuild;

namespace {
// This and Shop() return parts of the one static layout, so the references stay valid after the
// call. Whichever runs first triggers the loading.
const MissionsLayout& Missions() { return ProgressionLayout::Shipped().missions; }
const ShopLayout& Shop() { return ProgressionLayout::Shipped().shop; }

Platform::Image& Icon(SceneObject& parent, const std::string& name, ShapeKind shape, const Ui::Box& box, Color color) {
    auto& object = SceneObject::Create(name, &parent);
    Ui::Place(object, box);
    auto& image = object.AddComponent<Platform::Image>();
    image.SetSprite(&ProceduralSprites::Get(shape));
    image.SetColor(color);
    // Icons are decoration; as raycast targets they could take touches meant for the button they
    // lie on.
    image.SetRaycastTarget(false);
    return image;
}

// For texts filled in later: the callers here pass an empty string and hand the label on to a
// component or a callback. Fixed captions go through MakeTextLabel with a text key instead.
Platform::Text& Label(SceneObject& parent, const Ui::LabelOptions& options, const Ui::Box& box) {
    Platform::Text& label = Ui::MakeLabel(parent, options, box);
    label.SetRaycastTarget(false);
    return label;
}

// A box whose pivot sits at the given anchor point.
Ui::Box Pinned(Platform::Vector2 anchor, Platform::Vector2 position, Platform::Vector2 size) {
    // Anchors and pivot are the same point, so the size is absolute and the position is the
    // distance from that point, with y pointing up. Pinned({1, 0.5f}, {-24, 0}, {170, 84}) centres
    // a box on the parent's height with its right edge 24 inside the parent's. From a right or top
    // edge, inward is therefore negative.
    return {anchor, anchor, position, size, anchor};
}

// One look of a mission row: its panel, title, bar, count and reward.
struct RowLook {
    // Pointers to objects living under the row; BuildMissionRow passes them on to the
    // MissionGroupItem. bar is the moving part, not the track behind it.
    SceneObject* group = nullptr;
    Platform::Text* title = nullptr;
    Platform::Image* bar = nullptr;
    Platform::Text* count = nullptr;
    Platform::Text* reward = nullptr;
};

// Builds one of the two looks that lie over each other in a row. width is the row's width, needed
// as a number because the title and the bar are sized by subtraction. With complete set the look
// gets a frame, an accent bar and a reward moved left to make way for the claim button.
RowLook BuildRowLook(SceneObject& row, const std::string& name, bool complete, const UiPalette& palette, float width) {
    const MissionsLayout& l = Missions();
    RowLook look;
    Platform::Image& panel = Ui::MakePanel(row, name, Ui::Box::Fill(), palette.board, l.rowCornerRadius);
    panel.SetRaycastTarget(false);
    if (complete) {
        panel.SetOutlineWidth(l.completeOutline);
        panel.SetOutlineColor(palette.accent);
    }
    look.group = &panel.Owner();
    // The claim button's width comes off in both looks, although one has no button, so the bar is
    // equally long in both. In a row 900 wide this gives 900 - 170 - 260 = 470, and a bar of 470 -
    // 40 = 430.
    const float textWidth = width - l.claimSize.x - l.textRoom;
    // Distance of the reward's right edge from the row's: 170 + 40 = 210 when complete, else the
    // padding of 28. The title's width follows from it: in a row 900 wide it is 504 or 686.
    // titleGap also has to cover the left padding and diamondGap, so 52 - 28 - 2 = 22 stay free
    // between title and diamond.
    const float rewardRight = complete ? l.claimSize.x + l.rewardClaimGap : l.padding;
    // The title keeps clear of the reward; a long one shrinks, never below the smallest text.
    look.title = &Label(*look.group, {"", l.titleTextSize, true, palette.text, Platform::TextAlign::Left},
                        Pinned({0, 1}, {l.padding, -l.titleY},
                               {width - rewardRight - l.rewardWidth - l.diamondSize - l.titleGap, l.titleHeight}));
    // With wrapping off, best fit has one line to work with and must shrink the font instead of
    // breaking the title over the bar.
    look.title->SetWrap(false);
    look.title->SetBestFit(true);
    // Must stay equal to kMinText in ProgressionLayout.cpp.
    look.title->SetMinFontSize(28);
    const float barWidth = textWidth - l.barInset;
    // Track and bar share this box, so a full bar covers its track exactly. The track is created
    // first and lies underneath.
    const Ui::Box bar = Pinned({0, 0}, {l.padding, l.barY}, {barWidth, l.barHeight});
    Ui::MakePanel(*look.group, "Track", bar, palette.line, l.barCornerRadius).SetRaycastTarget(false);
    look.bar = &Ui::MakePanel(*look.group, "Bar", bar, complete ? palette.accent : palette.primary, l.barCornerRadius);
    look.bar->SetRaycastTarget(false);
    // A filled image shows a share of itself, so progress can change without touching the box or
    // the count placed after it.
    look.bar->SetType(Platform::ImageType::Filled);
    // Starts where the bar ends plus countGap: 28 + 16 + 430 = 474 in a row 900 wide.
    look.count = &Label(*look.group, {"", l.countTextSize, true, palette.muted, Platform::TextAlign::Left},
                        Pinned({0, 0}, {l.padding + l.countGap + barWidth, l.countY}, l.countSize));
    look.reward = &Label(*look.group, {"", l.rewardTextSize, true, palette.accent, Platform::TextAlign::Right},
                         Pinned({1, 0.5f}, {-rewardRight, 0}, {l.rewardWidth, l.rewardHeight}));
    // Placed against the reward's box, not its digits: 210 + 90 + 2 = 302 from the right edge when
    // complete. The reward is right-aligned, so a short number leaves a wider space beside the
    // diamond.
    Icon(*look.group, "Diamond", ShapeKind::Diamond,
         Pinned({1, 0.5f}, {-rewardRight - l.rewardWidth - l.diamondGap, 0}, {l.diamondSize, l.diamondSize}), palette.primary);
    return look;
}

MissionGroupItem& BuildMissionRow(SceneObject& page, int index, Packs::Mission::MissionType type, GameAssets& assets, UiAssets& ui,
                     float width, const ProgressionScreenHooks& hooks) {
    // Stacks the look in progress, the complete look and the claimed mark in one row, then wires
    // them all to a MissionGroupItem. index counts from 0 within the page.
    const UiPalette& palette = ui.Style().palette;
    const MissionsLayout& l = Missions();
    SceneObject& row = SceneObject::Create("Mission" + std::to_string(index), &page);
    // Stretched over the page's width and hung from its top: index 2 lies at -2 * (128 + 16) =
    // -288. BuildMissionPopup reserves its height with the same rowHeight and rowSpacing, so the
    // two formulas must change together.
    Ui::Place(row, {{0, 1}, {1, 1}, {0, -index * (l.rowHeight + l.rowSpacing)}, {0, l.rowHeight}, {0.5f, 1}});
    RowLook progress = BuildRowLook(row, "InProgress", false, palette, width);
    RowLook complete = BuildRowLook(row, "Complete", true, palette, width);
    // Used for both the claim button and the claimed mark, so that the mark hides the button
    // completely.
    const Ui::Box claimBox = Pinned({1, 0.5f}, {-l.claimInset, 0}, l.claimSize);
    Ui::ButtonParts claim =
        Ui::MakeButton(*complete.group, {"Claim", "missions.claim", Ui::ButtonRole::Primary, claimBox}, ui);
    claim.caption->SetFontSize(l.claimTextSize);
    // Over the claim button once the reward is taken: it takes the touches the button would.
    Platform::Image& done = Ui::MakePanel(row, "Claimed", claimBox, palette.board, l.claimSize.y / 2);
    done.SetOutlineWidth(l.outlineWidth);
    done.SetOutlineColor(palette.line);
    Icon(done.Owner(), "Check", ShapeKind::Check, Pinned({0, 0.5f}, {l.checkX, 0}, {l.checkSize, l.checkSize}), palette.muted);
    Ui::MakeTextLabel(done.Owner(), "missions.claimed", {"", l.claimedTextSize, true, palette.muted}, ui,
                      Pinned({1, 0.5f}, {-l.claimedX, 0}, {l.claimSize.x - l.claimedTextInset, l.claimedTextHeight}))
        .SetRaycastTarget(false);

    auto& item = row.AddComponent<MissionGroupItem>();
    // Pays through one way or the other: with a payReward hook the item gets no diamonds object
    // and the hook is told the amount. Setting both would let the same reward count twice.
    item.CurrentDiamond = hooks.payReward ? nullptr : assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Diamonds");
    // In this item's fields Select stands for the complete look and UnSelect for the one in
    // progress. The pairs below must keep to that, or a text would be written into the look that
    // does not show.
    item.selectGroup = complete.group;
    item.unSelectGroup = progress.group;
    item.GetGroup = &done.Owner();
    item.buttonGetReward = claim.button;
    item.titleSelect = complete.title;
    item.titleUnSelect = progress.title;
    item.misionItemType = type;
    item.processImageSelect = complete.bar;
    item.processImageUnSelect = progress.bar;
    item.processTextSelect = complete.count;
    item.processTextUnSelect = progress.count;
    item.diamondEarnSelect = complete.reward;
    item.diamondEarnUnSelect = progress.reward;
    item.toastEvent = &ui.Toasts();
    // The hooks are captured by value because the callback runs long after the builder has
    // returned. Either may be unset, and checkpoint runs before payReward.
    item.onRewardPaid.Bind([hooks](int reward) {
        if (hooks.checkpoint) hooks.checkpoint();
        if (hooks.payReward) hooks.payReward(reward);
    });
    return item;
}

// A tab: the chosen look (filled) over the other (outlined), and the button between them.
struct Tab {
    SceneObject* select = nullptr;
    SceneObject* unSelect = nullptr;
    Platform::Button* button = nullptr;
};

// captionKey serves as the object's name and as the text key of both captions. x is the tab's left
// edge from the parent's. The tab does not change its own look; BuildMissionPopup gives both looks
// to PopupMission.
Tab BuildTab(SceneObject& parent, const std::string& captionKey, float x, float width, const UiPalette& palette, UiAssets& ui) {
    const MissionsLayout& l = Missions();
    Tab tab;
    SceneObject& object = SceneObject::Create(captionKey, &parent);
    Ui::Place(object, Pinned({0, 1}, {x, 0}, {width, l.tabHeight}));
    auto& hit = object.AddComponent<Platform::Image>();
    // Fully transparent, there to be hit: both looks and their captions ignore touches, so this
    // image is the tab's touch area.
    hit.SetColor({0, 0, 0, 0});
    tab.button = &object.AddComponent<Platform::Button>();
    auto& helper = object.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>();
    // The sound and the zoom are shared by address, so ui has to outlive the tab.
    helper.elements = {&ui.PressSound(), &ui.PressZoom()};
    Platform::Image& on = Ui::MakePanel(object, "Select", Ui::Box::Fill(), palette.primary, l.tabHeight / 2);
    on.SetRaycastTarget(false);
    Ui::MakeTextLabel(on.Owner(), captionKey, {"", l.tabTextSize, true, palette.board}, ui).SetRaycastTarget(false);
    Platform::Image& off = Ui::MakePanel(object, "UnSelect", Ui::Box::Fill(), palette.board, l.tabHeight / 2);
    off.SetRaycastTarget(false);
    off.SetOutlineWidth(l.outlineWidth);
    off.SetOutlineColor(palette.line);
    Ui::MakeTextLabel(off.Owner(), captionKey, {"", l.tabTextSize, true, palette.muted}, ui).SetRaycastTarget(false);
    tab.select = &on.Owner();
    tab.unSelect = &off.Owner();
    return tab;
}
}  // namespace

Packs::Mission::MissionManager& AddMissionManager(Platform::Scene& scene, GameAssets& assets, UiAssets& ui) {
    // Comes before the mission lists are asked for below.
    assets.Progression().UseTexts(ui.Texts());
    auto& object = SceneObject::CreateIn(scene, "MissionManager");
    // The object stays inactive until both lists are set, so the manager does not become active
    // with empty ones.
    object.SetActive(false);
    auto& manager = object.AddComponent<Packs::Mission::MissionManager>();
    manager.missionDaily = assets.Progression().DailyMissions();
    manager.missionMain = assets.Progression().MainMissions();
    object.SetActive(true);
    return manager;
}

namespace {
// The daily and main pages under the tabs, a row per mission; returns every row.
std::shared_ptr<std::vector<MissionGroupItem*>> BuildMissionPages(PopupMission& popup, SceneObject& content, GameAssets& assets,
                                                                  UiAssets& ui, float width, const ProgressionScreenHooks& hooks) {
    const MissionsLayout& l = Missions();
    const float top = l.tabHeight + ui.Style().popupSpacing;
    // The box stretches over the content, is made shorter by top and moved down by half of it. If
    // top were 120, the page would be 120 lower in height with its centre 60 further down: the
    // bottom edge stays put and the space opens up under the tabs.
    const Ui::Box pageBox{{0, 0}, {1, 1}, {0, -top / 2}, {0, -top}};
    SceneObject& dailyPage = SceneObject::Create("DailyQuestPage", &content);
    Ui::Place(dailyPage, pageBox);
    SceneObject& mainPage = SceneObject::Create("MainQuestPage", &content);
    Ui::Place(mainPage, pageBox);
    // Shared because the popup's onOpen callback goes on using the list after the builders return.
    // The rows themselves belong to the pages; the list just points to them.
    auto rows = std::make_shared<std::vector<MissionGroupItem*>>();
    int index = 0;
    for (const MissionItem& mission : assets.Progression().DailyMissions())
        rows->push_back(&BuildMissionRow(dailyPage, index++, mission.type, assets, ui, width, hooks));
    // Each page counts from 0, as the index sets the row's distance from its own page's top.
    index = 0;
    for (const MissionItem& mission : assets.Progression().MainMissions())
        rows->push_back(&BuildMissionRow(mainPage, index++, mission.type, assets, ui, width, hooks));
    popup.dailyQuestPage = &dailyPage;
    popup.mainQuestPage = &mainPage;
    return rows;
}
}  // namespace

// Works out the height first, since MakePopup wants it up front, then fills the content with tabs
// and pages and connects them to the popup.
PopupMission& BuildMissionPopup(SceneObject& managerObject, GameAssets& assets, UiAssets& ui, const ProgressionScreenHooks& hooks) {
    const UiStyle& style = ui.Style();
    const ProgressionAssets& progression = assets.Progression();
    const MissionsLayout& l = Missions();
    // The pages share one place, so the popup is sized for the longer list.
    const size_t rows = std::max(progression.DailyMissions().size(), progression.MainMissions().size());
    // Three rows need 3 * 128 + 2 * 16 = 416. rows is unsigned, so with no missions rows - 1 would
    // wrap to a huge number; the test makes it 0.
    const float listHeight = rows * l.rowHeight + (rows > 0 ? rows - 1 : 0) * l.rowSpacing;
    Ui::PopupParts parts;
    auto& popup = Ui::MakePopup<PopupMission>(
        managerObject,
        {"PopupMission", "missions.title", "", l.tabHeight + style.popupSpacing + listHeight,
         {{"Close", "common.close", Ui::ButtonRole::Secondary, {}}}},
        ui, &parts);
    // The width inside the popup's padding, passed down as a number because the tabs and row parts
    // are calculated from it.
    const float width = style.popupWidth - 2 * style.popupPadding;
    SceneObject& content = *parts.content;
    // Two tabs and the gap fill the width exactly: at 900 each is (900 - 16) / 2 = 442 wide and
    // the second starts at 458.
    const float tabWidth = (width - l.tabGap) / 2;
    const Tab daily = BuildTab(content, "missions.daily", 0, tabWidth, style.palette, ui);
    const Tab main = BuildTab(content, "missions.main", tabWidth + l.tabGap, tabWidth, style.palette, ui);
    // The popup is captured by reference and has to live as long as its tabs can be pressed.
    daily.button->OnClick.Subscribe([&popup] { popup.showDailyQuestPage(); });
    main.button->OnClick.Subscribe([&popup] { popup.showMainQuestPage(); });
    auto missionRows = BuildMissionPages(popup, content, assets, ui, width, hooks);

    popup.dailyQuestTabSelect = daily.select;
    popup.dailyQuestTabUnSelect = daily.unSelect;
    popup.mainQuestTabSelect = main.select;
    popup.mainQuestTabUnSelect = main.unSelect;
    popup.toastEvent = &ui.Toasts();
    // Every opening starts on the daily page, its rows in the language chosen meanwhile.
    popup.onOpen.Bind([&popup, missionRows] {
        popup.showDailyQuestPage();
        for (MissionGroupItem* row : *missionRows) {
            // The list holds the rows of both pages, including ones that have not started yet;
            // those are passed over.
            if (row->HasStarted()) row->UpdateView();
        }
    });
    return popup;
}

namespace {
// One look of a theme cell: its panel with the ball, the name and what the bottom line says.
SceneObject& BuildCellLook(SceneObject& root, const std::string& name, const UiPalette& palette, Platform::Image*& icon,
                           Platform::Text*& label, bool current) {
    // icon and label are outputs, overwritten on each call. MakeThemeRow uses the same two
    // variables for three looks, so it must store them in the item before building the next.
    const ShopLayout& l = Shop();
    Platform::Image& panel = Ui::MakePanel(root, name, Ui::Box::Fill(), palette.board, l.cellCornerRadius);
    if (current) {
        panel.SetOutlineWidth(l.currentOutline);
        panel.SetOutlineColor(palette.primary);
    }
    // White leaves the sprite's own colours unchanged. By default the ball takes 16 to 104 below
    // the cell's top and the name 108 to 152; the struck-out price begins at 250 - 56 - 34 = 160,
    // so 8 remain between them.
    icon = &Icon(panel.Owner(), "Ball", ShapeKind::Ball, Pinned({0.5f, 1}, {0, l.ballY}, {l.ballSize, l.ballSize}), Color{1, 1, 1, 1});
    // Keeps a sprite that is not square from being stretched into the square box.
    icon->SetPreserveAspect(true);
    label = &Label(panel.Owner(), {"", l.nameTextSize, true, palette.text},
                   Pinned({0.5f, 1}, {0, l.nameY}, {l.cellSize.x - l.textInset, l.nameHeight}));
    // One line between the ball and the prices: a long name shrinks rather than wrapping over them.
    label->SetWrap(false);
    label->SetBestFit(true);
    return panel.Owner();
}

std::unique_ptr<Platform::Prefab> MakeThemeRow(UiAssets& ui) {
    // The function builds a cell under the root it is given. It captures ui by reference, so ui
    // must outlive the prefab, which BuildShopPopup hands to the progression assets.
    return std::make_unique<Platform::Prefab>("ThemeRow", [&ui](SceneObject& root) {
        const UiPalette& palette = ui.Style().palette;
        const ShopLayout& l = Shop();
        const Ui::Box bottomLine = Pinned({0.5f, 0}, {0, l.lineY}, {l.cellSize.x - l.textInset, l.nameHeight});
        Ui::Place(root, Pinned({0, 1}, {0, 0}, l.cellSize));
        auto& item = root.AddComponent<BallPackShopItem>();
        Platform::Image* icon = nullptr;
        Platform::Text* label = nullptr;

        // Three looks fill the same cell: Selected for the theme in use, UnSelect for one still
        // for sale, Availble for one bought but not in use. The item is given each as a group with
        // its own icon and name.
        SceneObject& current = BuildCellLook(root, "Selected", palette, icon, label, true);
        item.iconSelected = icon;
        item.labelSelected = label;
        Ui::MakeTextLabel(current, "shop.inUse", {"", l.inUseTextSize, true, palette.primary}, ui, bottomLine).SetRaycastTarget(false);

        SceneObject& forSale = BuildCellLook(root, "UnSelect", palette, icon, label, false);
        item.iconUnSelect = icon;
        item.labelUnSelect = label;
        // Level with the price beside it, and below the struck-out price.
        Icon(forSale, "Diamond", ShapeKind::Diamond,
             Pinned({0.5f, 0}, {l.priceDiamondX, l.priceDiamondY}, {l.priceDiamondSize, l.priceDiamondSize}), palette.primary);
        // Not Pinned, because the anchor is the bottom middle while the pivot is the lower left
        // corner: priceX is then the left edge. By default the diamond spans -68 to -32 from the
        // middle and the price starts at -26.
        Platform::Text& price = Label(forSale, {"", l.priceTextSize, true, palette.accent, Platform::TextAlign::Left},
                                      {{0.5f, 0}, {0.5f, 0}, {l.priceX, l.priceY}, l.priceSize, {0, 0}});
        item.currentPriceText = &price;
        // The former price, struck out.
        Platform::Text& old =
            Label(forSale, {"", l.oldPriceTextSize, false, palette.muted}, Pinned({0.5f, 0}, {0, l.oldPriceY}, l.oldPriceSize));
        // A child of the old price, so the line is hidden and moved along with it.
        Ui::MakePanel(old.Owner(), "Strike", Pinned({0.5f, 0.5f}, {0, 0}, l.strikeSize), palette.muted, 0).SetRaycastTarget(false);
        item.oldPriceTextSelect = &old;
        // Sits on the look's panel, which BuildCellLook leaves as a raycast target, so a tap
        // anywhere on the cell counts. The Selected look gets no button.
        item.btnUseUnSelect = &forSale.AddComponent<Platform::Button>();

        SceneObject& bought = BuildCellLook(root, "Availble", palette, icon, label, false);
        item.iconAvailble = icon;
        item.labelAvaible = label;
        Ui::MakeTextLabel(bought, "shop.use", {"", l.useTextSize, true, palette.text}, ui, bottomLine).SetRaycastTarget(false);
        item.btnAvaibleSelected = &bought.AddComponent<Platform::Button>();
        item.selectedGroup = &current;
        item.unSelectGroup = &forSale;
        item.availbleGroup = &bought;
        for (Platform::Button* button : {item.btnUseUnSelect.Get(), item.btnAvaibleSelected.Get()}) {
            auto& helper = button->Owner().AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>();
            helper.elements = {&ui.PressSound(), &ui.PressZoom()};
        }
    });
}
}  // namespace

namespace {
// The question before diamonds are spent, with the theme and its price. Its default, the one
// Enter and Escape press, keeps the diamonds.
PopupConfirmPurchase& BuildPurchaseQuestion(SceneObject& managerObject, UiAssets& ui) {
    Ui::PopupParts parts;
    // The true after Cancel marks it as the default button. Cancel has no action of its own, while
    // Buy calls Confirm(); the cast there holds because this very call creates the popup as a
    // PopupConfirmPurchase.
    auto& question = Ui::MakePopup<PopupConfirmPurchase>(
        managerObject,
        {"PopupConfirmPurchase", "shop.confirmTitle", "shop.confirmMessage", 0,
         {{"Cancel", "shop.confirmCancel", Ui::ButtonRole::Primary, {}, true},
          {"Buy", "shop.confirmBuy", Ui::ButtonRole::Secondary, [](Packs::Popup::Popup& p) { static_cast<PopupConfirmPurchase&>(p).Confirm(); }}}},
        ui, &parts);
    // Gives the question its message label, so that it can write the theme and the price there.
    question.message = parts.messageText;
    return question;
}
}  // namespace

namespace {
// The balance, following every payment.
void AddBalance(SceneObject& content, Packs::DataManager::SavedDataIntObject* diamonds, const UiPalette& palette, const ShopLayout& l) {
    Icon(content, "Diamond", ShapeKind::Diamond,
         Pinned({0.5f, 1}, {l.balanceDiamondX, l.balanceDiamondY}, {l.balanceDiamondSize, l.balanceDiamondSize}), palette.primary);
    // Anchored at the top middle with its upper left corner as pivot, so the number grows to the
    // right and the diamond beside it stays where it is.
    Platform::Text& balance = Label(content, {"", l.balanceTextSize, true, palette.text, Platform::TextAlign::Left},
                                    {{0.5f, 1}, {0.5f, 1}, {l.balanceX, 0}, {l.balanceWidth, l.balanceHeight}, {0, 1}});
    // Without a diamonds object the label stays empty and nothing watches it.
    if (!diamonds) return;
    // The view sits on the label's own object, so the reference to balance in its callback lasts
    // as long as the view.
    auto& view = balance.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
    view.targets = {diamonds};
    view.updateFirstIntCallBack.Bind([&balance](int32_t n) { balance.SetContent(Packs::FormatGrouped(n)); });
}

// The grid of themes under the balance. A tap is reported as a ball-pack click, then buys or
// chooses the theme; a tap that would spend diamonds asks first.
SceneObject& BuildThemePage(SceneObject& content, SceneObject& managerObject, PopupShopping& shop, ProgressionAssets& progression,
                            UiAssets& ui, float top) {
    const ShopLayout& l = Shop();
    SceneObject& page = SceneObject::Create("BallPage", &content);
    // Shortened by top and moved down by half of it, which keeps the bottom edge and clears the
    // balance. top must be the same sum that BuildShopPopup puts into the popup's height.
    Ui::Place(page, {{0, 0}, {1, 1}, {0, -top / 2}, {0, -top}});
    // Inactive until the list has its manager, grid, row prefab and click handler.
    page.SetActive(false);
    SceneObject& grid = SceneObject::Create("Grid", &page);
    Ui::Place(grid, Ui::Box::Fill());
    auto& layout = grid.AddComponent<Platform::GridLayoutGroup>();
    layout.SetCellSize(l.cellSize);
    layout.SetSpacing({l.cellSpacing, l.cellSpacing});
    // The column count is fixed because BuildShopPopup derives the popup's height from the same
    // number.
    layout.SetConstraint(Platform::GridLayoutGroup::Constraint::FixedColumnCount, l.columns);
    auto& list = page.AddComponent<BallPackShopList>();
    list.ballThemeManager = &progression.Themes();
    list.gridRoot = &grid;
    // BuildShopPopup has to set the theme row before this is read.
    list._ballPackItemUi = progression.ThemeRow();
    PopupConfirmPurchase& question = BuildPurchaseQuestion(managerObject, ui);
    list.clickUseBallPackItem.Subscribe([&shop, &question](BallTheme& theme) {
        shop.UseBallPackItem(BallUseItem{BallPackType::circle, theme.NormalSprite(), theme.label, theme.OldPrice(), theme.CurrentPrice()});
        // Without a cost the theme is applied at once; otherwise the same call waits in the
        // question's callback. That callback keeps a reference to the theme, so the theme must
        // stay in place until the question is answered.
        if (!shop.WouldSpendDiamonds(theme)) {
            shop.UseBallPackItem(theme);
            return;
        }
        question.Ask(theme, [&shop, &theme] { shop.UseBallPackItem(theme); });
    });
    page.SetActive(true);
    // The names in the language chosen meanwhile.
    shop.onOpen.Bind([&list, &progression] {
        // Skipped while the list has not started or no theme is current, since the pointer is
        // dereferenced right after.
        if (list.HasStarted() && progression.Themes().CurrentBallTheme()) list.UpdateUI(*progression.Themes().CurrentBallTheme());
    });
    return page;
}
}  // namespace

PopupShopping& BuildShopPopup(SceneObject& managerObject, GameAssets& assets, UiAssets& ui, const ProgressionScreenHooks& hooks) {
    const UiStyle& style = ui.Style();
    const ShopLayout& l = Shop();
    ProgressionAssets& progression = assets.Progression();
    // Made once: a row prefab that is already set is kept. It must exist before BuildThemePage
    // runs.
    if (!progression.ThemeRow()) progression.SetThemeRow(MakeThemeRow(ui));
    progression.UseTexts(ui.Texts());
    const int themes = static_cast<int>(progression.Themes().GetListBallThemes().size());
    // Rounds up: 9 themes in 4 columns give (9 + 3) / 4 = 3 rows, 8 give 2 and none give 0.
    const int gridRows = (themes + l.columns - 1) / l.columns;
    // Three rows need 3 * 250 + 2 * 16 = 782. Without the max, an empty shop would come out one
    // spacing below zero.
    const float gridHeight = gridRows * l.cellSize.y + std::max(0, gridRows - 1) * l.cellSpacing;
    Ui::PopupParts parts;
    auto& shop = Ui::MakePopup<PopupShopping>(
        managerObject,
        {"PopupShopping", "shop.title", "", l.balanceHeight + style.popupSpacing + gridHeight,
         {{"Close", "common.close", Ui::ButtonRole::Secondary, {}}}},
        ui, &parts);
    // The balance and the shop share this one object, so a payment made by the shop shows in the
    // balance.
    auto* diamonds = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Diamonds");
    AddBalance(*parts.content, diamonds, style.palette, l);
    SceneObject& page = BuildThemePage(*parts.content, managerObject, shop, progression, ui, l.balanceHeight + style.popupSpacing);

    shop.analyticController = &progression.Analytics();
    shop.toastEvent = &ui.Toasts();
    shop.currentDiamond = diamonds;
    shop.ballThemeManager = &progression.Themes();
    shop.BallPage = &page;
    shop.notEnoughDiamondsText = ui.Texts().Find("shop.notEnoughDiamonds");
    shop.ballAppliedText = ui.Texts().Find("shop.ballApplied");
    // The hooks are copied, as purchases happen after this function has returned. A purchase uses
    // just the checkpoint hook.
    shop.onPurchased.Bind([hooks] {
        if (hooks.checkpoint) hooks.checkpoint();
    });
    return shop;
}

void AddMissionsButton(SceneObject& parent, Platform::Vector2 position, PopupMission& popup, Packs::Mission::MissionManager& missions,
                       UiAssets& ui) {
    const UiPalette& palette = ui.Style().palette;
    Ui::ButtonParts button = Ui::MakeButton(parent,
                                            {"Missions", "missions.open", Ui::ButtonRole::Secondary,
                                             Ui::Box::At({0.5f, 0.5f}, position, {Missions().menuButtonWidth, 0})},
                                            ui);
    button.button->OnClick.Subscribe([&popup] { popup.Open(); });
    const MissionsLayout& l = Missions();
    // Its upper right corner lies badgeOffset beyond the button's, 6 to the right and 6 up by
    // default. Half the size as corner radius makes it a circle.
    Platform::Image& badge = Ui::MakePanel(button.button->Owner(), "Badge", Pinned({1, 1}, {l.badgeOffset, l.badgeOffset}, {l.badgeSize, l.badgeSize}),
                                           palette.danger, l.badgeSize / 2);
    badge.SetRaycastTarget(false);
    badge.Owner().SetActive(false);
    // The watcher sits on the button and not on the badge, which starts inactive here; on the
    // badge it would be switched off along with it.
    auto& watch = button.button->Owner().AddComponent<Packs::Mission::MissionRewardBadge>();
    watch.badge = &badge.Owner();
    watch.manager = &missions;
}

// Takes its width from the missions layout, so that both menu buttons are equally wide.
void AddShopButton(SceneObject& parent, Platform::Vector2 position, PopupShopping& shop, UiAssets& ui) {
    Ui::ButtonParts button = Ui::MakeButton(parent,
                                            {"Shop", "shop.open", Ui::ButtonRole::Secondary,
                                             Ui::Box::At({0.5f, 0.5f}, position, {Missions().menuButtonWidth, 0})},
                                            ui);
    // Opens through ShowBallPage, where the missions button calls Open directly.
    button.button->OnClick.Subscribe([&shop] { shop.ShowBallPage(); });
}

}  // namespace BrickVolley
