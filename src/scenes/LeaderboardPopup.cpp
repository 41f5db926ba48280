// The leaderboard popup's objects and wiring.
#include "scenes/LeaderboardPopup.h"

#include <array>

#include "online/MyTabButton.h"
#include "online/NicknameField.h"
#include "online/TabsView.h"
#include "platform/core/Prefab.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuAssets.h"
#include "scenes/OnlineAssets.h"
#include "scenes/ScreenAssets.h"
#include "scenes/UiBuilders.h"
#include "ui/TextFormat.h"

namespace BrickVolley {

namespace LB = Harnoth::GameComponents::LeaderBoard;
namespace Ui = UiBuild;
using Platform::SceneObject;

namespace {
constexpr float kGap = 20;

// Rank, name and score across one line of the given width.
void LineLabels(SceneObject& line, float width, const UiPalette& colors, bool bold, Platform::Text** rank,
                Platform::Text** name, Platform::Text** score) {
    *rank = &Ui::MakeLabel(line, {"", 36, true, colors.muted, Platform::TextAlign::Left},
                           Ui::Box::At({0, 0.5f}, {24 + 60, 0}, {120, 60}));
    *name = &Ui::MakeLabel(line, {"", 36, bold, colors.text, Platform::TextAlign::Left},
                           Ui::Box::At({0, 0.5f}, {170 + (width - 420) / 2, 0}, {width - 420, 60}));
    *score = &Ui::MakeLabel(line, {"", 36, true, colors.accent, Platform::TextAlign::Right},
                            Ui::Box::At({1, 0.5f}, {-24 - 100, 0}, {200, 60}));
    for (Platform::Text* text : {*rank, *name, *score}) {
        text->SetWrap(false);
        text->SetBestFit(true);
    }
}

const Platform::Prefab& RowPrefab(float width, float height, OnlineAssets& online, UiAssets& ui) {
    std::unique_ptr<Platform::Prefab>& made = online.leaderboardRow;
    if (!made) {
        made = std::make_unique<Platform::Prefab>("TopPlayerItem", [width, height, &ui](SceneObject& root) {
            const UiPalette& colors = ui.Style().palette;
            Ui::Place(root, Ui::Box::At({0.5f, 1}, {0, 0}, {width, height}));
            root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(height);
            auto& back = root.AddComponent<Platform::Image>();
            back.SetColor(colors.board);
            back.SetCornerRadius(18);
            back.SetRaycastTarget(false);
            auto& row = root.AddComponent<LB::TopPlayerItem>();
            Platform::Text *rank, *name, *score;
            LineLabels(root, width, colors, false, &rank, &name, &score);
            row.noText = rank;
            row.nameText = name;
            row.scoreText = score;
        });
    }
    return *made;
}
}  // namespace

LB::PopupLeaderBoard& MakeLeaderboardPopup(SceneObject& managerObject, OnlineAssets& online, UiAssets& ui) {
    const UiStyle& style = ui.Style();
    const UiPalette& colors = style.palette;
    const LeaderboardLayout& layout = online.Layout();
    const float width = style.popupWidth - 2 * style.popupPadding;
    const float ownHeight = layout.rowHeight;
    const float nickHeight = style.secondaryHeight;
    const float contentHeight = layout.tabHeight + kGap + layout.listHeight + kGap + ownHeight + kGap + nickHeight;

    Ui::PopupParts parts;
    Ui::PopupButton close{"Close", "common.close", Ui::ButtonRole::Primary,
                          [](Packs::Popup::Popup& p) { static_cast<LB::PopupLeaderBoard&>(p).TriggerClose(); }};
    close.back = true;
    Ui::PopupOptions options{"PopupLeaderBoard", "leaderboard.title", "", contentHeight, {close}};
    auto& popup = Ui::MakePopup<LB::PopupLeaderBoard>(managerObject, options, ui, &parts);
    popup.cloudScoreManager = &online.Scores();
    popup.toastEvent = &ui.Toasts();
    const auto& words = ui.Texts();
    // In the language of each opening.
    auto fillTexts = [&popup, &words] {
        const auto limit = static_cast<int64_t>(BrickVolley::ScoreProtocol::kNicknameMaxChars);
        popup.texts = {words.Text("leaderboard.offline"), words.Text("leaderboard.offlineSince"),
                       words.Text("leaderboard.loading"), words.Text("leaderboard.nicknameEmpty"),
                       words.Plural("leaderboard.nicknameTooLong", limit, {Packs::FormatGrouped(limit)}),
                       words.Text("leaderboard.nicknameBadCharacters"), words.Text("leaderboard.nicknameSent"),
                       words.Text("leaderboard.nicknameFailed")};
    };
    fillTexts();
    popup.EventOnOpen.Subscribe(fillTexts);
    SceneObject& content = *parts.content;
    float y = 0;

    // Tabs.
    auto& tabs = popup.Owner().AddComponent<LB::TabsView>();
    tabs.isShowViewFirstTab = true;
    const std::array<const char*, 4> captions{"leaderboard.today", "leaderboard.week", "leaderboard.month", "leaderboard.allTime"};
    const std::array<void (LB::PopupLeaderBoard::*)(), 4> views{&LB::PopupLeaderBoard::UpdateViewToday, &LB::PopupLeaderBoard::UpdateViewWeek,
                                                               &LB::PopupLeaderBoard::UpdateViewThisMonth,
                                                               &LB::PopupLeaderBoard::UpdateViewAllTime};
    const float tabWidth = (width - 3 * 12) / 4;
    for (size_t i = 0; i < captions.size(); ++i) {
        SceneObject& tabObject = SceneObject::Create("Tab" + std::to_string(i), &content);
        Ui::Place(tabObject, Ui::Box::At({0, 1}, {tabWidth / 2 + i * (tabWidth + 12), -layout.tabHeight / 2}, {tabWidth, layout.tabHeight}));
        auto& hit = tabObject.AddComponent<Platform::Image>();
        hit.SetColor({0, 0, 0, 0});
        auto& tab = tabObject.AddComponent<LB::MyTabButton>();
        auto& on = Ui::MakePanel(tabObject, "Active", Ui::Box::Fill(), colors.primary, layout.tabHeight / 2);
        Ui::MakeTextLabel(on.Owner(), captions[i], {"", 30, true, colors.background}, ui);
        auto& off = Ui::MakePanel(tabObject, "Inactive", Ui::Box::Fill(), {0, 0, 0, 0}, layout.tabHeight / 2);
        off.SetOutlineWidth(3);
        off.SetOutlineColor(colors.line);
        Ui::MakeTextLabel(off.Owner(), captions[i], {"", 30, true, colors.muted}, ui);
        for (Platform::Image* look : {&on, &off}) look->SetRaycastTarget(false);
        on.Owner().SetActive(false);
        tab.activeGroup = &on.Owner();
        tab.inActiveGroup = &off.Owner();
        tab.onActive.emplace_back();
        tab.onActive.back().Bind([&popup, view = views[i]] { (popup.*view)(); });
        tabObject.AddComponent<Platform::Button>().OnClick.Subscribe([&tabs, &tab] { tabs.TriggerTab(&tab); });
        tabs.tabButtons.emplace_back(&tab);
    }
    y += layout.tabHeight + kGap;

    // The list.
    auto& list = Ui::MakePanel(content, "List", Ui::Box::At({0.5f, 1}, {0, -y - layout.listHeight / 2}, {width, layout.listHeight}),
                               colors.background, 24);
    list.Owner().AddComponent<Platform::RectMask2D>();
    SceneObject& rows = SceneObject::Create("Rows", &list.Owner());
    auto& rowsRect = Ui::Place(rows, {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    auto& column = rows.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({12, 12, 12, 12});
    column.SetSpacing(8);
    rows.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(Platform::FitMode::PreferredSize);
    list.Owner().AddComponent<Platform::ScrollRect>().SetContent(&rowsRect);
    popup.gridRoot = &rows;
    SceneObject& rowTemplate = RowPrefab(width - 24, layout.rowHeight, online, ui).Instantiate(&list.Owner());
    rowTemplate.SetActive(false);
    popup._playerItemUi = rowTemplate.GetComponent<LB::TopPlayerItem>();
    auto& status = Ui::MakeLabel(list.Owner(), {"", 36, false, colors.muted}, Ui::Box::Fill());
    status.Owner().SetActive(false);
    popup.statusText = &status;
    // Over the foot of a board from before, clear of the leaders at its top.
    // Two lines of room: a board from another day carries its date.
    auto& band = Ui::MakePanel(list.Owner(), "OfflineNotice", Ui::Box::At({0.5f, 0}, {0, 12 + 50}, {width - 24, 100}), colors.line, 18);
    band.SetRaycastTarget(false);
    auto& notice = Ui::MakeLabel(band.Owner(), {"", 30, true, colors.accent}, Ui::Box::At({0.5f, 0.5f}, {0, 0}, {width - 64, 92}));
    notice.SetWrap(true);
    notice.SetRaycastTarget(false);
    band.Owner().SetActive(false);
    popup.offlineNotice = &notice;
    popup.offlineNoticeView = &band.Owner();
    y += layout.listHeight + kGap;

    // The player's own line.
    auto& own = Ui::MakePanel(content, "MyScore", Ui::Box::At({0.5f, 1}, {0, -y - ownHeight / 2}, {width, ownHeight}), colors.line, 18);
    own.SetRaycastTarget(false);
    Platform::Text *rank, *name, *score;
    LineLabels(own.Owner(), width, colors, true, &rank, &name, &score);
    popup.txtMyNo = rank;
    popup.txtMyPlayerName = name;
    popup.txtMyScore = score;
    popup.myScoreView = &own.Owner();
    y += ownHeight + kGap;

    // The nickname line: a field and its send button.
    const float sendWidth = 240;
    auto& fieldBack = Ui::MakePanel(content, "Nickname",
                                    Ui::Box::At({0, 1}, {(width - sendWidth - 16) / 2, -y - nickHeight / 2}, {width - sendWidth - 16, nickHeight}),
                                    colors.board, nickHeight / 2);
    fieldBack.SetOutlineWidth(3);
    fieldBack.SetOutlineColor(colors.line);
    auto& fieldText = Ui::MakeLabel(fieldBack.Owner(), {"", 36, false, colors.text, Platform::TextAlign::Left},
                                    Ui::Box::At({0.5f, 0.5f}, {0, 0}, {width - sendWidth - 80, nickHeight}));
    fieldText.SetWrap(false);
    fieldText.SetBestFit(true);
    auto& field = fieldBack.Owner().AddComponent<LB::NicknameField>();
    field.label = &fieldText;
    field.placeholder = words.Text("leaderboard.nicknamePlaceholder");
    field.SetValue({});
    fieldBack.Owner().AddComponent<Platform::Button>().OnClick.Subscribe([&field] { field.Focus(true); });
    Ui::ButtonParts send = Ui::MakeButton(
        content, {"Rename", "leaderboard.rename", Ui::ButtonRole::Secondary, Ui::Box::At({1, 1}, {-sendWidth / 2, -y - nickHeight / 2}, {sendWidth, nickHeight})}, ui);
    send.button->OnClick.Subscribe([&field] { field.Submit(); });
    field.onSubmit = [&popup](const std::string& typed) { popup.ChangeNickname(typed); };
    field.nickname = online.Scores().playerName;
    return popup;
}

void OpenLeaderboard(LB::PopupLeaderBoard& popup, OnlineAssets& online) {
    popup.Open();
    auto* best = online.ReportedScore();
    if (!best) return;
    Platform::ObjectPtr<LB::PopupLeaderBoard> shown(&popup);
    // A best score the server did not have yet shows on the boards once it is taken.
    online.Scores().ReportScore(best->Value(), [shown](bool taken) {
        if (LB::PopupLeaderBoard* still = shown.Get(); still && taken) still->Refresh();
    });
}

void AddLeaderboardToMenu(MenuAssets& menu, OnlineAssets& online) {
    menu.AddExtension([&online](MenuContext& context) {
        LB::PopupLeaderBoard& popup = MakeLeaderboardPopup(context.popupManagerObject, online, context.screens.Ui());
        AddMenuRowButton(context, "Leaderboard", ShapeKind::Leaderboard, "leaderboard.menuButton")
            .button->onClick.Bind([&popup, &online] { OpenLeaderboard(popup, online); });
    });
}

}  // namespace BrickVolley
