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

// Rank, name and score across one line of the given width.
void LineLabels(SceneObject& line, float width, const LeaderboardLayout& l, const UiPalette& colors, bool bold,
                Platform::Text** rank, Platform::Text** name, Platform::Text** score) {
    *rank = &Ui::MakeLabel(line, {"", l.lineTextSize, true, colors.muted, Platform::TextAlign::Left},
                           Ui::Box::At({0, 0.5f}, {l.rankX, 0}, {l.rankWidth, l.lineHeight}));
    *name = &Ui::MakeLabel(line, {"", l.lineTextSize, bold, colors.text, Platform::TextAlign::Left},
                           Ui::Box::At({0, 0.5f}, {l.nameX + (width - l.nameRoom) / 2, 0}, {width - l.nameRoom, l.lineHeight}));
    *score = &Ui::MakeLabel(line, {"", l.lineTextSize, true, colors.accent, Platform::TextAlign::Right},
                            Ui::Box::At({1, 0.5f}, {-l.scoreX, 0}, {l.scoreWidth, l.lineHeight}));
    // With wrapping off and best fit on, a long name or score shrinks into its box instead of
    // breaking onto a second line.
    for (Platform::Text* text : {*rank, *name, *score}) {
        text->SetWrap(false);
        text->SetBestFit(true);
    }
}

// Made on the first call and then kept in online.leaderboardRow, so the width counts only that
// once: a later call with another width gets rows of the first. The build function holds online
// and ui by reference, so both must live as long as the prefab is used.
const Platform::Prefab& RowPrefab(float width, OnlineAssets& online, UiAssets& ui) {
    std::unique_ptr<Platform::Prefab>& made = online.leaderboardRow;
    if (!made) {
        made = std::make_unique<Platform::Prefab>("TopPlayerItem", [width, &online, &ui](SceneObject& root) {
            const UiPalette& colors = ui.Style().palette;
            const LeaderboardLayout& l = online.Layout();
            Ui::Place(root, Ui::Box::At({0.5f, 1}, {0, 0}, {width, l.rowHeight}));
            // The Rows column in List is laid out and fitted by preferred heights, so a row has to
            // state its own.
            root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(l.rowHeight);
            auto& back = root.AddComponent<Platform::Image>();
            back.SetColor(colors.board);
            back.SetCornerRadius(l.rowCornerRadius);
            back.SetRaycastTarget(false);
            auto& row = root.AddComponent<LB::TopPlayerItem>();
            Platform::Text *rank, *name, *score;
            LineLabels(root, width, l, colors, false, &rank, &name, &score);
            row.noText = rank;
            row.nameText = name;
            row.scoreText = score;
        });
    }
    return *made;
}

// What the parts of the popup share while it is built: y runs down the content from its top.
struct Builder {
    // The Builder is a local of MakeLeaderboardPopup and gone once that returns, so handlers must
    // capture the popup or the widgets, not this.
    LB::PopupLeaderBoard& popup;
    SceneObject& content;
    OnlineAssets& online;
    UiAssets& ui;
    const LeaderboardLayout& l;
    const UiPalette& colors;
    float width;  // of the content
    // Counted as a positive number and negated when placing. A part of height h has its middle at
    // -y - h / 2: with y at 100 and h at 60, at -130. Each part but the last then adds its height
    // and a gap, so the order of the calls is the order on the screen.
    float y = 0;

    void Tabs();
    void List();
    void OwnLine();
    void NicknameLine();
};

// Four tabs side by side, the first one shown at each opening.
void Builder::Tabs() {
    auto& tabs = popup.Owner().AddComponent<LB::TabsView>();
    tabs.isShowViewFirstTab = true;
    // Captions and views are paired by index, so both arrays must keep the same order.
    const std::array<const char*, 4> captions{"leaderboard.today", "leaderboard.week", "leaderboard.month", "leaderboard.allTime"};
    const std::array<void (LB::PopupLeaderBoard::*)(), 4> views{&LB::PopupLeaderBoard::UpdateViewToday, &LB::PopupLeaderBoard::UpdateViewWeek,
                                                               &LB::PopupLeaderBoard::UpdateViewThisMonth,
                                                               &LB::PopupLeaderBoard::UpdateViewAllTime};
    // Four tabs have three gaps between them. At a width of 840 and a gap of 20 a tab is (840 -
    // 60) / 4 = 195 wide, and the second tab's middle lies at 97.5 + 215 = 312.5.
    const float tabWidth = (width - 3 * l.tabGap) / 4;
    for (size_t i = 0; i < captions.size(); ++i) {
        SceneObject& tabObject = SceneObject::Create("Tab" + std::to_string(i), &content);
        Ui::Place(tabObject, Ui::Box::At({0, 1}, {tabWidth / 2 + i * (tabWidth + l.tabGap), -l.tabHeight / 2}, {tabWidth, l.tabHeight}));
        // A clear picture as the tab's hit area: the two looks below let the pointer through, so a
        // click does not depend on which one is showing.
        auto& hit = tabObject.AddComponent<Platform::Image>();
        hit.SetColor({0, 0, 0, 0});
        auto& tab = tabObject.AddComponent<LB::MyTabButton>();
        auto& on = Ui::MakePanel(tabObject, "Active", Ui::Box::Fill(), colors.primary, l.tabHeight / 2);
        Ui::MakeTextLabel(on.Owner(), captions[i], {"", l.tabTextSize, true, colors.background}, ui);
        auto& off = Ui::MakePanel(tabObject, "Inactive", Ui::Box::Fill(), {0, 0, 0, 0}, l.tabHeight / 2);
        off.SetOutlineWidth(l.outlineWidth);
        off.SetOutlineColor(colors.line);
        Ui::MakeTextLabel(off.Owner(), captions[i], {"", l.tabTextSize, true, colors.muted}, ui);
        for (Platform::Image* look : {&on, &off}) look->SetRaycastTarget(false);
        on.Owner().SetActive(false);
        tab.activeGroup = &on.Owner();
        tab.inActiveGroup = &off.Owner();
        tab.onActive.emplace_back();
        // The view is copied, as the array ends with this function; the popup is captured by its
        // own reference, which outlasts the Builder.
        tab.onActive.back().Bind([&popup = popup, view = views[i]] { (popup.*view)(); });
        // The click names the tab to the TabsView; which board is shown hangs on the tab's
        // onActive handler above.
        tabObject.AddComponent<Platform::Button>().OnClick.Subscribe([&tabs, &tab] { tabs.TriggerTab(&tab); });
        tabs.tabButtons.emplace_back(&tab);
    }
    y += l.tabHeight + l.gap;
}

// The scrolling rows, the status text over them and the offline notice at their foot.
void Builder::List() {
    auto& list = Ui::MakePanel(content, "List", Ui::Box::At({0.5f, 1}, {0, -y - l.listHeight / 2}, {width, l.listHeight}),
                               colors.background, l.listCornerRadius);
    list.Owner().AddComponent<Platform::RectMask2D>();
    SceneObject& rows = SceneObject::Create("Rows", &list.Owner());
    // Stretched along the panel's top with the pivot on that edge, so the column grows downwards
    // and its first row stays put.
    auto& rowsRect = Ui::Place(rows, {{0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    auto& column = rows.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({l.listPadding, l.listPadding, l.listPadding, l.listPadding});
    column.SetSpacing(l.rowSpacing);
    // Keeps the column as tall as its rows, which gives the scroll rect the length it can scroll
    // over.
    rows.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(Platform::FitMode::PreferredSize);
    list.Owner().AddComponent<Platform::ScrollRect>().SetContent(&rowsRect);
    popup.gridRoot = &rows;
    const float rowWidth = width - 2 * l.listPadding;
    // The template hangs under the list panel and not under Rows, where the layout group would
    // make room for it.
    SceneObject& rowTemplate = RowPrefab(rowWidth, online, ui).Instantiate(&list.Owner());
    rowTemplate.SetActive(false);
    popup._playerItemUi = rowTemplate.GetComponent<LB::TopPlayerItem>();
    auto& status = Ui::MakeLabel(list.Owner(), {"", l.statusTextSize, false, colors.muted}, Ui::Box::Fill());
    status.Owner().SetActive(false);
    popup.statusText = &status;
    // Over the foot of a board from before, clear of the leaders at its top.
    // Two lines of room: a board from another day carries its date.
    auto& band = Ui::MakePanel(list.Owner(), "OfflineNotice",
                               Ui::Box::At({0.5f, 0}, {0, l.listPadding + l.noticeHeight / 2}, {rowWidth, l.noticeHeight}), colors.line,
                               l.rowCornerRadius);
    // The band lies over the lowest rows, so it leaves the pointer to them and the list.
    band.SetRaycastTarget(false);
    auto& notice = Ui::MakeLabel(band.Owner(), {"", l.noticeTextSize, true, colors.accent},
                                 Ui::Box::At({0.5f, 0.5f}, {0, 0}, {width - l.noticeTextInset, l.noticeTextHeight}));
    notice.SetWrap(true);
    notice.SetRaycastTarget(false);
    // Hiding the band hides its label too. The popup gets both: the label for the words, the
    // band's object to show or hide.
    band.Owner().SetActive(false);
    popup.offlineNotice = &notice;
    popup.offlineNoticeView = &band.Owner();
    y += l.listHeight + l.gap;
}

// LineLabels gives it the columns of the list's rows, here with a bold name. The line takes the
// full content width, so it is wider than a row by twice the list padding.
void Builder::OwnLine() {
    auto& own = Ui::MakePanel(content, "MyScore", Ui::Box::At({0.5f, 1}, {0, -y - l.rowHeight / 2}, {width, l.rowHeight}), colors.line,
                              l.rowCornerRadius);
    own.SetRaycastTarget(false);
    Platform::Text *rank, *name, *score;
    LineLabels(own.Owner(), width, l, colors, true, &rank, &name, &score);
    popup.txtMyNo = rank;
    popup.txtMyPlayerName = name;
    popup.txtMyScore = score;
    popup.myScoreView = &own.Owner();
    y += l.rowHeight + l.gap;
}

// A field and its send button.
void Builder::NicknameLine() {
    // The field and the button share this height, which MakeLeaderboardPopup also counts in
    // contentHeight. Nothing follows this line, so y is left as it is.
    const float height = ui.Style().secondaryHeight;
    const float fieldWidth = width - l.sendWidth - l.fieldGap;
    auto& fieldBack = Ui::MakePanel(content, "Nickname", Ui::Box::At({0, 1}, {fieldWidth / 2, -y - height / 2}, {fieldWidth, height}),
                                    colors.board, height / 2);
    fieldBack.SetOutlineWidth(l.outlineWidth);
    fieldBack.SetOutlineColor(colors.line);
    auto& fieldText = Ui::MakeLabel(fieldBack.Owner(), {"", l.fieldTextSize, false, colors.text, Platform::TextAlign::Left},
                                    Ui::Box::At({0.5f, 0.5f}, {0, 0}, {width - l.sendWidth - l.fieldTextInset, height}));
    fieldText.SetWrap(false);
    fieldText.SetBestFit(true);
    auto& field = fieldBack.Owner().AddComponent<LB::NicknameField>();
    field.label = &fieldText;
    field.placeholder = ui.Texts().Text("leaderboard.nicknamePlaceholder");
    field.SetValue({});
    fieldBack.Owner().AddComponent<Platform::Button>().OnClick.Subscribe([&field] { field.Focus(true); });
    Ui::ButtonParts send = Ui::MakeButton(content, {"Rename", "leaderboard.rename", Ui::ButtonRole::Secondary,
                                                    Ui::Box::At({1, 1}, {-l.sendWidth / 2, -y - height / 2}, {l.sendWidth, height})},
                                          ui);
    // The button submits the field instead of reading its text; onSubmit below passes what was
    // typed to the popup's ChangeNickname.
    send.button->OnClick.Subscribe([&field] { field.Submit(); });
    field.onSubmit = [&popup = popup](const std::string& typed) { popup.ChangeNickname(typed); };
    field.nickname = online.Scores().playerName;
}

// The popup's texts in the language of each opening.
void FillTexts(LB::PopupLeaderBoard& popup, UiAssets& ui) {
    // Run once at building and again at each opening. The subscription keeps its own copy of this
    // function, but with references to the popup and the word tables, so both must outlive it.
    auto fill = [&popup, &words = ui.Texts()] {
        const auto limit = static_cast<int64_t>(BrickVolley::ScoreProtocol::kNicknameMaxChars);
        // Matched to the fields by position, so the order matters. The limit is passed twice to
        // the plural text: as the number that picks the form and as the grouped digits to show.
        popup.texts = {words.Text("leaderboard.offline"), words.Text("leaderboard.offlineSince"),
                       words.Text("leaderboard.loading"), words.Text("leaderboard.nicknameEmpty"),
                       words.Plural("leaderboard.nicknameTooLong", limit, {Packs::FormatGrouped(limit)}),
                       words.Text("leaderboard.nicknameBadCharacters"), words.Text("leaderboard.nicknameSent"),
                       words.Text("leaderboard.nicknameFailed")};
    };
    fill();
    popup.EventOnOpen.Subscribe(fill);
}

}  // namespace

LB::PopupLeaderBoard& MakeLeaderboardPopup(SceneObject& managerObject, OnlineAssets& online, UiAssets& ui) {
    const UiStyle& style = ui.Style();
    const LeaderboardLayout& l = online.Layout();
    const float width = style.popupWidth - 2 * style.popupPadding;
    // Must equal what the Builder's four parts take: their heights and the three gaps between
    // them. With heights of 80, 600, 70 and 90 and a gap of 20 that is 840 + 60 = 900. A new part
    // has to be added here too.
    const float contentHeight = l.tabHeight + l.gap + l.listHeight + l.gap + l.rowHeight + l.gap + style.secondaryHeight;

    Ui::PopupParts parts;
    // The handler is given the base popup. The cast holds because this button is put on the
    // PopupLeaderBoard made below and nowhere else.
    Ui::PopupButton close{"Close", "common.close", Ui::ButtonRole::Primary,
                          [](Packs::Popup::Popup& p) { static_cast<LB::PopupLeaderBoard&>(p).TriggerClose(); }};
    close.back = true;
    Ui::PopupOptions options{"PopupLeaderBoard", "leaderboard.title", "", contentHeight, {close}};
    auto& popup = Ui::MakePopup<LB::PopupLeaderBoard>(managerObject, options, ui, &parts);
    popup.cloudScoreManager = &online.Scores();
    popup.toastEvent = &ui.Toasts();
    FillTexts(popup, ui);
    Builder build{popup, *parts.content, online, ui, l, style.palette, width};
    build.Tabs();
    build.List();
    build.OwnLine();
    build.NicknameLine();
    return popup;
}

void OpenLeaderboard(LB::PopupLeaderBoard& popup, OnlineAssets& online) {
    popup.Open();
    auto* best = online.ReportedScore();
    if (!best) return;
    // The answer can come after the menu and its popup are gone, so the callback keeps an
    // ObjectPtr and asks it for the popup when it runs.
    Platform::ObjectPtr<LB::PopupLeaderBoard> shown(&popup);
    // A best score the server did not have yet shows on the boards once it is taken.
    online.Scores().ReportScore(best->Value(), [shown](bool taken) {
        // Both must hold: the popup still exists, and the score was taken. Otherwise the boards
        // stay as they are.
        if (LB::PopupLeaderBoard* still = shown.Get(); still && taken) still->Refresh();
    });
}

// The extension runs once for each menu built and makes a new popup there. It holds online by
// reference, so online must outlive those menus.
void AddLeaderboardToMenu(MenuAssets& menu, OnlineAssets& online) {
    menu.AddExtension([&online](MenuContext& context) {
        LB::PopupLeaderBoard& popup = MakeLeaderboardPopup(context.popupManagerObject, online, context.screens.Ui());
        AddMenuRowButton(context, "Leaderboard", ShapeKind::Leaderboard, "leaderboard.menuButton")
            .button->onClick.Bind([&popup, &online] { OpenLeaderboard(popup, online); });
    });
}

}  // namespace BrickVolley
