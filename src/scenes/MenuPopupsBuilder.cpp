// Building the menu's popups and the pictures of the help pages.
#include "scenes/MenuPopupsBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/SavedDataObjects.h"
#include "data/SavedObjectViews.h"
#include "platform/core/SceneObject.h"
#include "play/GameStageData.h"
#include "progression/MapResultSavedObject.h"
#include "scenes/GameAssets.h"
#include "scenes/HelpPages.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuBuilders.h"
#include "scenes/ScreenAssets.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguagesCode.h"

namespace BrickVolley {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
namespace Ui = UiBuild;
using namespace Tolvaris::GameComponents;

namespace {

// A full-width secondary button in a popup's content, top to bottom, rows gap apart.
Ui::ButtonParts ContentButton(SceneObject& content, const std::string& name, const std::string& key, int row, float gap,
                              UiAssets& ui) {
    // The box hangs from the content's top edge and is placed by its middle, hence the half
    // height. With a height of 100 and a gap of 20, row 2 has its middle at -50 - 2 * 120 = -290
    // and covers -240 to -340.
    const float height = ui.Style().secondaryHeight;
    return Ui::MakeButton(content, {name, key, Ui::ButtonRole::Secondary,
                                    {{0, 1}, {1, 1}, {0, -height / 2 - row * (height + gap)}, {0, height}}},
                          ui);
}

// Gaps lie only between rows, so there is one fewer of them than rows: 3 rows of 100 with a gap of
// 20 need 340, which is where ContentButton's row 2 ends. The count must be at least 1.
float ContentHeight(int rows, float gap, UiAssets& ui) { return rows * ui.Style().secondaryHeight + (rows - 1) * gap; }

// A switch row: a button that flips a saved on/off value, its caption saying the value in the
// player's language; the saved-value view beside the button keeps the caption with the value.
// A change is saved at once. Returns what brings the caption up to date after a change of language.
std::function<void()> SwitchRow(SceneObject& content, const std::string& name, const std::string& key, int row, float gap,
                                Packs::DataManager::SavedDataBoolObject* value, UiAssets& ui) {
    Ui::ButtonParts button = ContentButton(content, name, key, row, gap, ui);
    // With no saved value there is nothing to flip, so the button is hidden, and the empty
    // function lets the caller keep and call the result like any other. The rows below do not move
    // up, since each is placed by its own number.
    if (!value) {
        button.button->Owner().SetActive(false);
        return [] {};
    }
    // The caption pointer is copied but ui is held by reference, so the assets must outlive the
    // popup's handlers. The word is looked up at each call, which is what lets it follow the
    // current language.
    auto show = [&ui, caption = button.captionText](bool on) {
        caption->SetArguments({ui.Texts().Text(on ? "settings.on" : "settings.off")});
    };
    auto& view = button.button->Owner().AddComponent<Packs::SavedBoolObjectView::SavedBoolObjectView>();
    view.target = value;
    view.onActive.Bind([show] { show(true); });
    view.onInactive.Bind([show] { show(false); });
    // The handler leaves the caption alone; showing the new value is the view's part. The flip
    // comes before the checkpoint request so that the save covers it.
    button.button->onClick.Bind([value] {
        value->InvertValue();
        Packs::DataManager::DataManager::RequestCheckpoint();
    });
    // A change of language leaves the saved value as it was, so the view has no change to react
    // to. The caller runs this function to put the word in again.
    return [show, value] { show(value->Value()); };
}

// Every language the texts are written in, from one to the next; the other rows' arguments follow.
void LanguageRow(SceneObject& content, int row, float gap, const std::vector<std::string>& codes, Packs::Popup::Popup& popup,
                 UiAssets& ui, std::vector<std::function<void()>> others) {
    Ui::ButtonParts button = ContentButton(content, "Language", "settings.language", row, gap, ui);
    auto refresh = [&ui, caption = button.captionText] { caption->SetArguments({ui.Texts().Text("settings.languageName")}); };
    // Run once now so that the caption has its argument from the start, and again at each opening
    // in case the language changed while the popup was shut.
    refresh();
    popup.onOpen.Bind(refresh);
    // The vector of other rows is a parameter that ends with this function, so the handler keeps
    // its own copy, and a copy of the codes as well.
    button.button->onClick.Bind([codes, refresh, others] {
        // An empty list would also make the remainder below divide by zero.
        if (codes.empty()) return;
        using Packs::TextLocalize::CurrentLanguage;
        using Packs::TextLocalize::LanguagesCode;
        const std::string now = LanguagesCode::GetCode(CurrentLanguage::SelectedLanguage());
        size_t at = 0;
        while (at < codes.size() && codes[at] != now) ++at;
        // The remainder leads from the last language back to the first: with en, de, fr and fr
        // selected, at is 2 and (2 + 1) % 3 gives 0, so en comes next. A list of one code picks
        // that code again.
        const std::string next = codes[(at + 1) % codes.size()];
        // A code that FindLanguage does not know leaves the selected language as it is.
        if (const auto language = LanguagesCode::FindLanguage(next)) CurrentLanguage::SetSelectedLanguage(*language);
        // The captions are refreshed after the switch because they look their words up in the
        // language selected at that moment. Done earlier, they would show the old one.
        refresh();
        for (const auto& other : others) other();
    });
}

// Forgets the levels' progress and every saved game; diamonds and bought themes stay.
void ResetProgress(GameAssets& game) {
    const GameValues& values = game.Game();
    // A new empty object is set instead of emptying the one held, so the change goes through
    // SetValue as it does for the plain numbers below.
    if (values.levelResults) values.levelResults->SetValue(std::make_shared<MapResultSavedObject::AllLevelResultData>());
    if (values.levelIndex) values.levelIndex->SetValue(0);
    // The new stage is made inside the loop, so the two saved games never share one object. A name
    // the registry does not hold under this type is passed over.
    for (const char* name : {"SavedGameStage", "SavedClassicGameStage"}) {
        if (auto* stage = game.Registry().Find<GameStageDataObject::GameStageDataObject>(name))
            stage->SetValue(std::make_shared<GameStageDataObject::GameStageData>());
    }
    for (const char* name : {"BestScore", "ClassicLevelIndex", "RewardOldScore", "RewardNewScore"}) {
        if (auto* value = game.Registry().Find<Packs::DataManager::SavedDataIntObject>(name)) value->SetValue(0);
    }
    // Asked for once, after all the values are set, so that the save covers the whole reset and
    // not a part of it.
    Packs::DataManager::DataManager::RequestCheckpoint();
}

// The help pages' pictures: the game's own pieces, drawn in the palette.
struct PagePainter {
    // The painter only refers to the page, the palette and the sizes. It is made and used up
    // within one turn of the loop in PaintPages and must not be kept longer than they live.
    SceneObject& page;
    const UiPalette& palette;
    const HelpPieceSizes& sizes;

    void Icon(ShapeKind shape, Vector2 at, float size, Color color) {
        Ui::MakeIcon(page, "Icon", shape, Ui::Box::At({0.5f, 0.5f}, at, {size, size}), color);
    }
    void Block(const HelpPiece& piece) {
        // A size of 0 or less means the standard block size. The corner radius and the number's
        // text size stay the same for blocks that bring their own size.
        const float size = piece.size > 0 ? piece.size : sizes.blockSize;
        Platform::Image& block = Ui::MakePanel(page, "Block", Ui::Box::At({0.5f, 0.5f}, piece.at, {size, size}),
                                               piece.colour.Of(palette), sizes.blockCornerRadius);
        // The pictures are decoration and must not catch taps.
        block.SetRaycastTarget(false);
        Ui::MakeLabel(block.Owner(), {std::to_string(piece.health), sizes.blockTextSize, true, palette.board});
    }
    void Dots(const HelpPiece& piece) {
        for (int i = 1; i <= piece.count; ++i) {
            // The dots divide the way from at to to evenly and leave both ends free. With a count
            // of 3, t is 0.25, 0.5 and 0.75, so from x 0 to x 100 they stand at 25, 50 and 75. A
            // count of 0 draws nothing.
            const float t = static_cast<float>(i) / static_cast<float>(piece.count + 1);
            Icon(ShapeKind::Dot, piece.at + (piece.to - piece.at) * t, sizes.dotSize, piece.colour.Of(palette));
        }
    }
    void Strip(const std::string& name, Vector2 span, float y, float height, Color color, float cornerRadius) {
        // The span holds the left and right ends as fractions of the page's width, so the strip
        // stretches with the page: 0.1 to 0.9 on a page 800 wide gives 640. Its y is measured from
        // the page's middle.
        Ui::MakePanel(page, name, {{span.x, 0.5f}, {span.y, 0.5f}, {0, y}, {0, height}}, color, cornerRadius).SetRaycastTarget(false);
    }
    void Draw(const HelpPiece& piece) {
        using Kind = HelpPiece::Kind;
        // Each kind reads only some of the piece's fields: a cannon takes just its place and a
        // line just its y, with size and colour coming from the shared sizes and the palette. A
        // new kind draws nothing until it has a case here.
        switch (piece.kind) {
            case Kind::Block: Block(piece); break;
            case Kind::Icon: Icon(piece.shape, piece.at, piece.size, piece.colour.Of(palette)); break;
            case Kind::Dots: Dots(piece); break;
            case Kind::Cannon: Icon(ShapeKind::Cannon, piece.at, sizes.cannonSize, palette.primary); break;
            case Kind::Line: Strip("Line", sizes.lineSpan, piece.y, sizes.lineHeight, palette.line, sizes.lineCornerRadius); break;
            case Kind::Label:
                Ui::MakeLabel(page, {piece.text, piece.textSize, true, piece.colour.Of(palette)}, Ui::Box::At({0.5f, 0.5f}, piece.at, piece.box));
                break;
            case Kind::Band: Strip(piece.name, sizes.bandSpan, piece.y, piece.height, piece.colour.Of(palette), piece.cornerRadius); break;
        }
    }
};

void PaintPages(Popups::PopupHelps::PopupHelp& help, SceneObject& area, const UiPalette& palette) {
    const HelpPages& pictures = HelpPages::Shipped(Popups::PopupHelps::PopupHelp::MAX_PAGE);
    // Pages are numbered from 1, as in the help.page texts, while the vector of pictures starts at
    // 0, hence the number - 1 below.
    for (size_t number = 1; number <= pictures.pages.size(); ++number) {
        SceneObject& page = SceneObject::Create("Page" + std::to_string(number), &area);
        Ui::Place(page, Ui::Box::Fill());
        PagePainter paint{page, palette, pictures.sizes};
        for (const HelpPiece& piece : pictures.pages[number - 1]) paint.Draw(piece);
        // Added in page order, so help.pages[0] is the object named Page1. Another order would
        // part the pictures from their texts.
        help.pages.emplace_back(&page);
    }
}

}  // namespace

Popups::PopupRate::PopupRate& MakeRatePopup(SceneObject& managerObject, ScreenAssets& screens, Ui::PopupParts* parts) {
    // Collected even when the caller wants no parts, because the RateNow handler is bound through
    // it. That binding takes the front button, so RateNow has to stay first in the list.
    Ui::PopupParts made;
    auto& rate = Ui::MakePopup<Popups::PopupRate::PopupRate>(
        managerObject, {"PopupRate", "rate.title", "rate.message", 0,
                        {{"RateNow", "rate.now", Ui::ButtonRole::Primary, {}}, {"Later", "rate.later", Ui::ButtonRole::Secondary, {}}}},
        screens.Ui(), &made);
    // The store page opens in the system browser (http and https links only); a player who went
    // there is not asked again after wins.
    made.buttons.front().button->onClick.Bind([&rateConfig = screens.Services().Rate()] {
        rateConfig.OpenRateLink();
        rateConfig.SetIosShowedRateAsk(true);
    });
    // Copied out only after the handler is bound; a caller that passes null still gets a fully
    // wired popup.
    if (parts) *parts = made;
    return rate;
}

namespace {

// Help: seven pages with pictures, turned with the arrows.
Popups::PopupHelps::PopupHelp& BuildHelpPopup(SceneObject& managerObject, const HelpPopupLayout& l, UiAssets& ui) {
    const UiPalette& palette = ui.Style().palette;
    Ui::PopupParts parts;
    auto& help = Ui::MakePopup<Popups::PopupHelps::PopupHelp>(
        managerObject, {"PopupHelp", "help.title", "", l.contentHeight, {{"Close", "help.gotIt", Ui::ButtonRole::Primary, {}}}},
        ui, &parts);
    SceneObject& content = *parts.content;
    SceneObject& pictures = SceneObject::Create("Pages", &content);
    // The pictures hang from the content's top edge, while the text, the arrows and the page
    // number are measured from its bottom edge. A change of contentHeight therefore moves the two
    // groups apart or together.
    Ui::Place(pictures, {{0, 1}, {1, 1}, {0, -l.pagesY}, {0, l.pagesHeight}});
    PaintPages(help, pictures, palette);
    // The label starts empty and is handed to the popup, which gets the words for a page through
    // the pageText function set below.
    Platform::Text& desc = Ui::MakeLabel(content, {"", l.textSize, false, palette.text}, {{0, 0}, {1, 0}, {0, l.textY}, {0, l.textHeight}});
    desc.SetLineSpacing(l.lineSpacing);
    help.currPageDescText = &desc;
    // Builds the key from the page number, so page 3 reads help.page3. The lookup happens when the
    // popup asks, so a language changed since the build is respected.
    help.pageText = [&ui](int page) { return ui.Texts().Text("help.page" + std::to_string(page)); };
    const Vector2 arrow{l.arrowSize, l.arrowSize};
    // The arrows mirror each other at -arrowX and +arrowX around the middle, on the same height as
    // the page number between them.
    Ui::ButtonParts back = Ui::MakeIconButton(content, "Back", ShapeKind::Back, Ui::Box::At({0.5f, 0}, {-l.arrowX, l.arrowY}, arrow), ui);
    Ui::ButtonParts next = Ui::MakeIconButton(content, "Next", ShapeKind::Play, Ui::Box::At({0.5f, 0}, {l.arrowX, l.arrowY}, arrow), ui);
    back.button->onClick.Bind([&help] { help.showBackPage(); });
    next.button->onClick.Bind([&help] { help.showNextPage(); });
    // The popup also gets the two buttons themselves, besides the clicks that call into it.
    help.btnBackPage = back.button;
    help.btnNextPage = next.button;
    help.currPageText = &Ui::MakeLabel(content, {"", l.pageNumberTextSize, true, palette.muted},
                                       Ui::Box::At({0.5f, 0}, {0, l.arrowY}, l.pageNumberSize));
    return help;
}

// Reset: asked once more, since it cannot be undone.
Packs::Popup::Popup& BuildResetPopup(SceneObject& managerObject, GameAssets& game, ScreenAssets& screens) {
    // Taken out here so that the handler refers to the loader itself and not to screens. The
    // loader and the game must both outlive the popup.
    auto& sceneLoader = screens.SceneLoader();
    return Ui::MakePopup(managerObject, {"PopupResetProgress", "reset.title", "reset.message", 0,
                                         {{"Reset", "reset.confirm", Ui::ButtonRole::Primary,
                                           [&game, &sceneLoader](Packs::Popup::Popup& p) {
                                               p.Close();
                                               // The values are reset before the menu is loaded
                                               // again, so that the new menu is built from the
                                               // cleared progress and not from the old.
                                               ResetProgress(game);
                                               sceneLoader.LoadMenuScene();
                                           }},
                                          {"Keep", "reset.keep", Ui::ButtonRole::Secondary, {}, false, true}}},
                         screens.Ui());
}

// The popups the settings lead to.
struct SettingsLinks {
    // The links are references, so help, rating and reset have to be built before the settings.
    Popups::PopupHelps::PopupHelp& help;
    Popups::PopupRate::PopupRate& rate;
    bool canRate;  // the rating popup has its link
    Packs::Popup::Popup& reset;
};

// Settings: switches, language, and the ways to the other popups. The rating row shows only
// while the rating popup has its link. With usage data off nothing is recorded.
Popups::PopupSetting::PopupSetting& BuildSettingsPopup(MenuContext& menu, const SettingsLinks& links) {
    UiAssets& ui = menu.screens.Ui();
    const MenuLayout& layout = menu.screens.Menu().Layout();
    const SettingsPopupLayout& l = layout.settingsPopup;
    // The rows are music, sound, analytics, language, help, rating and reset, numbered 0 to 6.
    // Without the rating there are six, and reset, placed at rows - 1, moves up from 6 to 5 so
    // that no hole is left. A new row must change this count too.
    const int rows = links.canRate ? 7 : 6;
    Ui::PopupParts parts;
    auto& settings = Ui::MakePopup<Popups::PopupSetting::PopupSetting>(
        menu.popupManagerObject, {"PopupSetting", "settings.title", "", ContentHeight(rows, l.rowGap, ui) + l.versionRoom,
                                  {{"Close", "common.close", Ui::ButtonRole::Primary,
                                    [](Packs::Popup::Popup& p) { static_cast<Popups::PopupSetting::PopupSetting&>(p).TriggerClose(); }}}},
        ui, &parts);
    SceneObject& content = *parts.content;
    auto& registry = menu.game.Registry();
    // Gives null for a name that is not registered as an on/off value, in which case SwitchRow
    // hides that row.
    const auto saved = [&registry](const char* name) { return registry.Find<Packs::DataManager::SavedDataBoolObject>(name); };
    std::vector<std::function<void()>> switches{SwitchRow(content, "Music", "settings.music", 0, l.rowGap, saved("MusicOn"), ui),
                                                SwitchRow(content, "Sound", "settings.sound", 1, l.rowGap, saved("SoundOn"), ui),
                                                SwitchRow(content, "Analytics", "settings.analytics", 2, l.rowGap, saved("AnalyticsOn"), ui)};
    // The language row receives the switches' refresh functions, because their on and off words
    // must change together with the language.
    LanguageRow(content, 3, l.rowGap, layout.languages, settings, ui, switches);
    ContentButton(content, "Help", "settings.help", 4, l.rowGap, ui).button->onClick.Bind([&settings] { settings.TriggerHelp(); });
    // The row only triggers the settings popup's own action, and the opening hangs on that action.
    // The capture refers to the help popup itself, not to links, which is a temporary in
    // BuildMenuPopups and is gone once the building ends.
    settings.actionHelp.Bind([&help = links.help] { help.Open(); });
    if (links.canRate) {
        ContentButton(content, "Rate", "settings.rate", 5, l.rowGap, ui).button->onClick.Bind([&settings] { settings.TriggerReview(); });
        settings.actionReview.Bind([&rate = links.rate] { rate.Open(); });
    }
    // The settings close before the question opens, so the reset popup does not come up on top of
    // them.
    ContentButton(content, "Reset", "settings.reset", rows - 1, l.rowGap, ui).button->onClick.Bind([&settings, &reset = links.reset] {
        settings.Close();
        reset.Open();
    });
    // Stands in the versionRoom that was added below the rows when the content height was worked
    // out.
    settings.tvVersion = &Ui::MakeLabel(content, {"", l.versionTextSize, false, ui.Style().palette.muted},
                                        {{0, 0}, {1, 0}, {0, l.versionY}, {0, l.versionHeight}});
    return settings;
}

// Quit, asked by Escape.
Popups::PopupQuitGame::PopupQuitGame& BuildQuitPopup(SceneObject& managerObject, UiAssets& ui) {
    // The quit handler receives the base popup type. Its cast holds because MakePopup is asked for
    // a PopupQuitGame here, so the two types must be changed together.
    return Ui::MakePopup<Popups::PopupQuitGame::PopupQuitGame>(
        managerObject, {"PopupQuitGame", "quit.title", "quit.message", 0,
                        {{"Quit", "quit.confirm", Ui::ButtonRole::Primary,
                          [](Packs::Popup::Popup& p) { static_cast<Popups::PopupQuitGame::PopupQuitGame&>(p).QuitGame(); }},
                         {"Stay", "quit.stay", Ui::ButtonRole::Secondary, {}, false, true}}},
        ui);
}

// The day's bonus: already in the counter when this shows.
void BuildDailyPopup(SceneObject& managerObject, const DailyPopupLayout& l, UiAssets& ui, MenuPopups& made) {
    const UiPalette& palette = ui.Style().palette;
    Ui::PopupParts parts;
    // The popup, its diamond and its amount label go into made, so that the menu can fill in the
    // sum and start the flight from the diamond.
    made.daily = &Ui::MakePopup(managerObject, {"PopupDailyBonus", "daily.title", "daily.message", l.contentHeight,
                                                {{"Collect", "daily.collect", Ui::ButtonRole::Primary, {}}}},
                                ui, &parts);
    made.dailyGem = &Ui::MakeIcon(*parts.content, "Diamond", ShapeKind::Diamond,
                                  Ui::Box::At({0.5f, 0.5f}, {l.diamondX, 0}, {l.diamondSize, l.diamondSize}), palette.primary)
                         .Owner();
    // Left-aligned, so the amount keeps its left edge and grows to the right as it gets more
    // digits.
    made.dailyAmount = &Ui::MakeLabel(*parts.content, {"", l.amountTextSize, true, palette.accent, Platform::TextAlign::Left},
                                      Ui::Box::At({0.5f, 0.5f}, {l.amountX, 0}, l.amountSize));
}

}  // namespace

MenuPopups BuildMenuPopups(MenuContext& menu) {
    UiAssets& ui = menu.screens.Ui();
    const MenuLayout& layout = menu.screens.Menu().Layout();
    SceneObject& managerObject = menu.popupManagerObject;
    MenuPopups made;
    made.help = &BuildHelpPopup(managerObject, layout.helpPopup, ui);
    Ui::PopupParts rateParts;
    made.rate = &MakeRatePopup(managerObject, menu.screens, &rateParts);
    Packs::Popup::Popup& reset = BuildResetPopup(managerObject, menu.game, menu.screens);
    // Whether rating is possible is read from the RateNow button: if its object was switched off,
    // the settings get no rating row. The rating popup must therefore be finished before this
    // line.
    const bool canRate = rateParts.buttons.front().button->Owner().ActiveSelf();
    // Built after help, rating and reset, since its rows open them.
    made.settings = &BuildSettingsPopup(menu, {*made.help, *made.rate, canRate, reset});
    made.quit = &BuildQuitPopup(managerObject, ui);
    BuildDailyPopup(managerObject, layout.dailyPopup, ui, made);
    return made;
}

}  // namespace BrickVolley
