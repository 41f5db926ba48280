// The more-games popup's objects and wiring.
#include "scenes/MoreGamesPopup.h"

#include "online/BestGameView.h"
#include "online/ItemView.h"
#include "online/MoreGameDailyManger.h"
#include "online/StoreGameStatusView.h"
#include "platform/core/Prefab.h"
#include "platform/device/AdScreen.h"
#include "platform/device/LinkOpener.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "progression/AnalyticController.h"
#include "scenes/GameAssets.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuAssets.h"
#include "scenes/MenuBuilders.h"
#include "scenes/OnlineAssets.h"
#include "scenes/ProgressionAssets.h"
#include "scenes/ScreenAssets.h"
#include "scenes/UiBuilders.h"

namespace BrickVolley {

namespace Store = GameComponents::StoreGameManager;
namespace Ui = UiBuild;
using Platform::SceneObject;

namespace {

// A banner row: the board colour and the list's icon until the banner comes, then the banner.
const Platform::Prefab& RowPrefab(float width, OnlineAssets& online, UiAssets& ui) {
    std::unique_ptr<Platform::Prefab>& made = online.moreGamesRow;
    // The prefab is built at the first call and kept in the online assets. Later calls return the
    // same one, so the width of the first call holds for all rows.
    if (!made) {
        // The height follows from the banner's shape: a width of 900 at an aspect of 3 gives 300.
        // The aspect is read with a minimum of 1, so a row is never taller than it is wide.
        const float height = width / online.MoreGames().bannerAspect;
        const float corner = online.MoreGames().rowCornerRadius;
        // The builder is stored in the prefab, so it copies the numbers but refers to online and
        // ui, which must live as long as rows are made from it. What it captures further down
        // belongs to the row being built.
        made = std::make_unique<Platform::Prefab>("ItemView", [width, height, corner, &online, &ui](SceneObject& root) {
            const UiPalette& colors = ui.Style().palette;
            Ui::Place(root, Ui::Box::At({0.5f, 1}, {0, 0}, {width, height}));
            // Tells the column how tall the row wants to be. The column's content fitter works
            // from preferred heights, so the scrolling range depends on it.
            root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(height);
            Platform::Image& back = root.AddComponent<Platform::Image>();
            back.SetColor(colors.board);
            back.SetCornerRadius(corner);
            Platform::Image& icon = Ui::MakeIcon(root, "Icon", ShapeKind::MoreGames, Ui::Box::At({0.5f, 0.5f}, {0, 0}, {height / 2, height / 2}),
                                                 colors.line);
            SceneObject& bannerObject = SceneObject::Create("Banner", &root);
            Ui::Place(bannerObject, Ui::Box::Fill());
            Platform::Image& banner = bannerObject.AddComponent<Platform::Image>();
            banner.SetPreserveAspect(true);
            // Banner and icon let taps through to the background image, which is the button's
            // target graphic.
            banner.SetRaycastTarget(false);
            bannerObject.SetActive(false);
            icon.SetRaycastTarget(false);

            auto& row = root.AddComponent<Store::BestGame::ItemView>();
            auto& downloads = online.Downloads();
            row.downloadManager.objTarget = &downloads;
            row.openLink = [](const std::string& link) { return Platform::LinkOpener::Open(link); };
            // The two actions are opposites: exactly one of banner and icon is active after either
            // of them, matching the start state with the banner off.
            row.actionClearTexture.Bind([&banner, &icon] {
                banner.Owner().SetActive(false);
                icon.Owner().SetActive(true);
            });
            row.actionSetTexture.Bind([&banner, &icon, &downloads](const GameComponents::DownloadCategoryManager::Texture& image) {
                banner.SetSprite(downloads.GetSprite(image).get());
                banner.Owner().SetActive(true);
                icon.Owner().SetActive(false);
            });
            auto& button = root.AddComponent<Platform::Button>();
            button.SetTargetGraphic(&back);
            // The button only passes the tap on; the row knows its link and opens it through the
            // openLink function set above.
            button.OnClick.Subscribe([&row] { row.TriggerClick(); });
            auto& press = root.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>();
            press.elements = {&ui.PressSound()};
        });
    }
    return *made;
}
}  // namespace

Store::PopupMoreApp& MakeMoreGamesPopup(SceneObject& managerObject, OnlineAssets& online, UiAssets& ui) {
    const UiStyle& style = ui.Style();
    const UiPalette& colors = style.palette;
    const MoreGamesLayout& layout = online.MoreGames();
    // The padding is taken off both sides: 900 with a padding of 40 leaves 820. The rows lose the
    // list's own padding as well, so with 10 they are 800 wide.
    const float width = style.popupWidth - 2 * style.popupPadding;

    Ui::PopupParts parts;
    Ui::PopupButton close{"Close", "common.close", Ui::ButtonRole::Primary, {}};
    close.back = true;
    // The content is exactly the list, the gap and the status line. The list is placed from the
    // top and the status from the bottom, so the gap stays free between them: 600 + 20 + 60 makes
    // 680.
    Ui::PopupOptions options{"PopupMoreApp", "moreGames.title", "", layout.listHeight + layout.gap + layout.statusHeight, {close}};
    auto& popup = Ui::MakePopup<Store::PopupMoreApp>(managerObject, options, ui, &parts);
    SceneObject& content = *parts.content;

    auto& list = Ui::MakePanel(content, "List", Ui::Box::At({0.5f, 1}, {0, -layout.listHeight / 2}, {width, layout.listHeight}),
                               colors.background, layout.listCornerRadius);
    // Clips the rows to the panel; without it, rows scrolled past the edge would be drawn over the
    // rest of the popup.
    list.Owner().AddComponent<Platform::RectMask2D>();
    SceneObject& rows = SceneObject::Create("Rows", &list.Owner());
    // The pivot lies at the top, so the column grows downwards as rows are added and the first row
    // stays at the list's upper edge.
    auto& rowsRect = Ui::Place(rows, {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    auto& column = rows.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({layout.padding, layout.padding, layout.padding, layout.padding});
    column.SetSpacing(layout.spacing);
    // Makes the column as tall as its rows together, which gives the scroll view its range.
    rows.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(Platform::FitMode::PreferredSize);
    list.Owner().AddComponent<Platform::ScrollRect>().SetContent(&rowsRect);
    SceneObject& rowTemplate = RowPrefab(width - 2 * layout.padding, online, ui).Instantiate(&rows);
    // The template stays in the column but switched off, so it is not seen as an empty row. The
    // list view gets it as the pattern for its rows.
    rowTemplate.SetActive(false);

    auto& view = list.Owner().AddComponent<Store::BestGame::BestGameView>();
    view.storeGameManager = &online.Store();
    view.itemViewTemplate = rowTemplate.GetComponent<Store::BestGame::ItemView>();

    Platform::Text& line = Ui::MakeTextLabel(content, "moreGames.loading", {"", layout.statusTextSize, false, colors.muted}, ui,
                                             Ui::Box::At({0.5f, 0}, {0, layout.statusHeight / 2}, {width, layout.statusHeight}));
    auto& status = line.Owner().AddComponent<Store::BestGame::StoreGameStatusView>();
    // The list and the status line watch the same store manager, so that they speak of the same
    // state.
    status.storeGameManager = &online.Store();
    // MakeTextLabel is given a text key, and the TextLocalize looked up here on the label is what
    // the status view uses to change the line.
    status.statusText = line.Owner().GetComponent<Packs::TextLocalize::TextLocalize>();
    const auto& words = ui.Texts();
    // The order has to match the fields of texts: loading, offline, empty, offline with the last
    // list, hint. Swapped entries would still compile and show the wrong line.
    status.texts = {words.Find("moreGames.loading"), words.Find("moreGames.offline"), words.Find("moreGames.empty"),
                    words.Find("moreGames.offlineLastList"), words.Find("moreGames.hint")};
    return popup;
}

void AddMoreGamesToMenu(MenuAssets& menu, OnlineAssets& online) {
    // The extension is kept by the menu assets and runs for later menus, so online must outlive
    // them. The context is used only during the call: the handlers below capture the popup, the
    // analytics and the manager, never the context itself.
    menu.AddExtension([&online](MenuContext& context) {
        Store::PopupMoreApp& popup = MakeMoreGamesPopup(context.popupManagerObject, online, context.screens.Ui());
        Packs::Analytics::AnalyticController* analytics = &context.game.Progression().Analytics();
        // Hooked to the opening and not to the menu button, so that an opening by the daily opener
        // is logged too.
        popup.EventOnOpen.Subscribe([analytics] { analytics->LogOpenMoreGame(); });
        AddMenuRowButton(context, "MoreGames", ShapeKind::MoreGames, "moreGames.menuButton")
            .button->onClick.Bind([&popup] { popup.Open(); });

        // The menu only passed through on the way back into a game shows nothing by itself.
        if (context.passingThrough) return;
        auto& daily = SceneObject::CreateIn(context.scene, "MoreGameDailyManger").AddComponent<Store::MoreGameDailyManger>();
        daily.popupMoreApp = &popup;
        daily.storeGameManager = &online.Store();
        // Uses the storage already given to the store manager, so the online assets must be loaded
        // before a menu is built.
        daily.dataStore.objTarget = online.Store().dataStore.objTarget;
        daily.isNeedShowMoreAppPopup = online.MoreGames().isNeedShowMoreAppPopup;
        auto* manager = context.popupManagerObject.GetComponent<Packs::Popup::PopupManager>();
        daily.isOtherScreenUp = [manager] {
            // Without a popup manager only the ad check counts. The question is asked anew at each
            // call, since popups and ads come and go.
            return (manager && !manager->GetShowingPopup().empty()) || Platform::Ads::AdScreen::Showing();
        };
    });
}

}  // namespace BrickVolley
