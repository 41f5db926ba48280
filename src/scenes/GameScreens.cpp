// The play scenes' screens and their wiring to the game.
#include "scenes/GameScreens.h"

#include <cmath>
#include <functional>
#include <string>

#include "data/MoneyStoreObject.h"
#include "data/SavedObjectViews.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "play/Checkers.h"
#include "scenes/AdPlacements.h"
#include "scenes/MenuPopupsBuilder.h"
#include "scenes/PlayRewards.h"
#include "scenes/ProceduralSprites.h"
#include "scenes/UiBuilders.h"
#include "screens/ActionByWinCount.h"
#include "screens/BannerPlace.h"
#include "screens/EndGamePopups.h"
#include "screens/FastForward.h"
#include "screens/GameResultView.h"
#include "screens/PlayAreaView.h"
#include "screens/PlayKeyboard.h"
#include "screens/PopupInGame.h"
#include "screens/RayCastPadView.h"
#include "screens/TimedHide.h"
#include "services/DelayInvoke.h"
#include "ui/TextFormat.h"
#include "ui/UIProgressBar.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using MapGenerator::GameModeRecord;
using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
namespace Ui = UiBuild;

namespace {

// A sprite icon on the canvas.
Platform::Image& Icon(SceneObject& parent, const std::string& name, ShapeKind shape, const Ui::Box& box,
                      Color color) {
    // The new object becomes the parent's next child. Star and the sound toggle later fetch their
    // icons by child number, so icons must be added in the order those lookups expect.
    auto& object = SceneObject::Create(name, &parent);
    Ui::Place(object, box);
    auto& image = object.AddComponent<Platform::Image>();
    image.SetSprite(&ProceduralSprites::Get(shape));
    image.SetColor(color);
    return image;
}

// The mode's own saved level index, or the shared one.
Packs::DataManager::SavedDataIntObject* LevelIndexOf(const GameModeRecord& mode, GameAssets& assets) {
    // A mode that names an index the registry does not hold falls through to the shared one. The
    // result can still be null; the titles then use the mode's plain title and the best score
    // reads 0.
    if (!mode.levelIndexValue.empty()) {
        if (auto* own = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(mode.levelIndexValue)) return own;
    }
    return assets.Game().levelIndex;
}

// The mode's best score now: its own saved best, or the best result of the level being played.
std::function<int()> BestScoreOf(const GameModeRecord& mode, GameAssets& assets) {
    // A named best score decides the branch by itself. If the registry does not hold it, the best
    // reads 0 and does not fall back to the level's result.
    if (!mode.bestScoreValue.empty()) {
        auto* best = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(mode.bestScoreValue);
        // The pointer is captured and the value read at call time, so one function serves game
        // after game and returns the best as it stands at that moment.
        return [best] { return best ? best->Value() : 0; };
    }
    // Both pointers are looked up once, but the level number is read at each call. When the saved
    // index moves from 4 to 5, the next call reads the result of level 5 without any rewiring.
    auto* results = assets.Game().levelResults;
    auto* level = LevelIndexOf(mode, assets);
    return [results, level] {
        // Missing results, a missing index and a level without a result yet end the same way: a
        // best of 0.
        const auto* result = results && level ? results->GetLevelResult(level->Value()) : nullptr;
        return result ? result->score : 0;
    };
}

// The score line and, under it, the best line of an end popup, filled as the popup opens.
Screens::GameResultView& BuildResultLines(Packs::Popup::Popup& popup, SceneObject& content, float scoreY,
                                          const PopupContentLayout& layout, const GameModeRecord& mode,
                                          GameAssets& assets, UiAssets& ui, const UiPalette& palette) {
    // Both lines span the content's width and share size and colour, differing in name, height and
    // text key. The label starts empty because Localize supplies the words.
    auto line = [&](const std::string& name, float y, const std::string& key) -> Platform::Text& {
        Platform::Text& text = Ui::MakeLabel(content, {"", layout.winScoreTextSize, true, palette.muted},
                                             {{0, 0}, {1, 0}, {0, y}, {0, layout.winScoreHeight}});
        text.Owner().SetName(name);
        Ui::Localize(text, key, ui);
        return text;
    };
    Platform::Text& score = line("Score", scoreY, "win.score");
    // Heights grow upwards, so the best line sits one gap lower. With scoreY at -30 and a gap of
    // 30 it lands at -60.
    Platform::Text& best = line("Best", scoreY - layout.resultLineGap, "result.best");
    auto& view = content.AddComponent<Screens::GameResultView>();
    view.score = assets.Game().score;
    // The view gets a function, not a number, because the popup is built once and the best score
    // changes between games.
    view.best = BestScoreOf(mode, assets);
    // Localize has put a TextLocalize on each label's own object, so these lookups depend on
    // line() having run for both labels first.
    view.scoreLine = score.Owner().GetComponent<Packs::TextLocalize::TextLocalize>();
    view.bestLine = best.Owner().GetComponent<Packs::TextLocalize::TextLocalize>();
    view.bestLabel = &best;
    view.bestText = ui.Texts().Find("result.best");
    view.newBestText = ui.Texts().Find("result.newBest");
    view.bestColor = palette.muted;
    view.newBestColor = palette.accent;
    // view is itself a reference, so this capture binds to the component and not to the local
    // name. It stays valid after the function returns, for as long as the component lives.
    popup.EventOnOpen.Subscribe([&view] { view.Show(); });
    return view;
}

// A star mark: the lit star over the unlit one.
ScoreProgressView::StarView& Star(SceneObject& parent, const std::string& name, const Ui::Box& box, const UiPalette& palette) {
    auto& object = SceneObject::Create(name, &parent);
    Ui::Place(object, box);
    auto& star = object.AddComponent<ScoreProgressView::StarView>();
    // The order of the two icons matters: the unlit star must become child 0 and the lit one child
    // 1, as the lines below fetch them by number. Neither takes presses, so a star does not get in
    // the way of what lies under it.
    Icon(object, "Unlit", ShapeKind::Star, Ui::Box::Fill(), palette.line).SetRaycastTarget(false);
    star.inactiveView = &object.Child(0);
    Icon(object, "Lit", ShapeKind::Star, Ui::Box::Fill(), palette.accent).SetRaycastTarget(false);
    star.activeView = &object.Child(1);
    // A mark starts unlit, whatever drives it later: the score bar's progress view or the win
    // popup's star row.
    star.SetActive(false);
    return star;
}

// A round icon button.
Platform::Button& IconButton(SceneObject& parent, const std::string& name, ShapeKind shape, const Ui::Box& box,
                             UiAssets& ui) {
    const UiPalette& palette = ui.Style().palette;
    auto& object = SceneObject::Create(name, &parent);
    Ui::Place(object, box);
    auto& back = object.AddComponent<Platform::Image>();
    back.SetColor(palette.panel);
    // Half the height as radius makes a square box a circle: 48 by 48 gets a radius of 24. A box
    // wider than it is high would come out as a pill.
    back.SetCornerRadius(box.size.y / 2);
    auto& button = object.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&back);
    auto& helper = object.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>();
    // The press sound and zoom are shared objects of the UI assets, held here by pointer, so they
    // have to outlive the button.
    helper.elements = {&ui.PressSound(), &ui.PressZoom()};
    // The glyph takes half the button's size, centred, and lets presses through to the round back.
    // It is the button's first child, which the sound toggle relies on to swap its sprite.
    Icon(object, "Icon", shape, Ui::Box::At({0.5f, 0.5f}, {0, 0}, box.size * 0.5f), palette.text).SetRaycastTarget(false);
    return button;
}

// A banner: a band across the board over its empty stretch, popping in and hiding on its own.
// Built hidden.
SceneObject& Banner(SceneObject& root, const std::string& name, float height, PlayScene& play, GameAssets& assets,
                    ScreenAssets& screens) {
    const BannerLayout& banners = screens.Layout().banners;
    SceneObject& object = SceneObject::Create(name, &root);
    // This sets only the width and height of the band. Its vertical position is the business of
    // the BannerPlace below, which gets the camera, the field's lines and the clearances for that.
    Ui::Place(object, {{0, 0}, {1, 0}, {0, 0}, {0, height}});
    // A banner lies over the field while the game goes on, so presses must pass through it to the
    // aiming beneath.
    object.AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
    // A copy of the palette colour: changing its alpha here leaves the shared palette as it was.
    Color band = screens.Ui().Style().palette.background;
    band.a = banners.bandAlpha;
    Ui::MakePanel(object, "Band", Ui::Box::Fill(), band, 0).SetRaycastTarget(false);
    auto& place = object.AddComponent<Screens::BannerPlace>();
    place.camera = play.camera;
    place.mapGenerator = play.field.mapGenerator;
    place.bottomLine = play.field.bottomLine;
    place.topLine = play.field.topLine;
    place.cellSize = assets.Layout().cellSize;
    place.cannonClear = banners.cannonClear;
    place.blockClear = banners.blockClear;
    object.AddComponent<Platform::Animator>().SetController(&screens.Banner());
    // The time on screen comes from the screen assets and is the same for the start, speed-up and
    // triple-shot banners.
    object.AddComponent<TimedHide>().seconds = screens.BannerSeconds();
    object.SetActive(false);
    return object;
}

// A title on one line, shrunk to fit when it is long.
void FitOneLine(Platform::Text& text, float minSize) {
    // With wrapping off, a long title cannot spill onto a second line, so best fit has to shrink
    // it instead, down to minSize.
    text.SetWrap(false);
    text.SetBestFit(true);
    text.SetMinFontSize(minSize);
}

// The aiming pad: a wide slider whose handle is the aim, straight up in the middle. It keeps
// leftRoom and rightRoom of the bar free at its ends.
Platform::Slider& BuildPad(SceneObject& parent, GameAssets& assets, const UiPalette& palette, const BottomBarLayout& bar,
                           float leftRoom, float rightRoom) {
    // The pad spans its parent less both rooms, then moves by half their difference. With leftRoom
    // 100 and rightRoom 60 it is 160 narrower and shifted 20 to the right, which leaves exactly
    // 100 free on the left and 60 on the right.
    SceneObject& object = Ui::MakePanel(parent, "Pad",
                                        {{0, 0}, {1, 0}, {(leftRoom - rightRoom) / 2, bar.padY}, {-(leftRoom + rightRoom), bar.padHeight}},
                                        palette.board, bar.padCornerRadius)
                              .Owner();
    // The track and the handle area below are trimmed by the same trackInset, so the handle's
    // travel matches the line drawn for it. Change one and the other has to follow.
    Ui::MakePanel(object, "Track", {{0, 0.5f}, {1, 0.5f}, {0, 0}, {-bar.trackInset, bar.trackHeight}}, palette.line,
                  bar.trackHeight / 2)
        .SetRaycastTarget(false);
    auto& handleArea = SceneObject::Create("Handle Area", &object);
    Ui::Place(handleArea, {{0, 0}, {1, 1}, {0, 0}, {-bar.trackInset, 0}});
    // The handle is a child of the area, not of the pad, and stretches over its height less
    // handleInset. The slider added below takes this rectangle as the one to move.
    Platform::Image& handle = Ui::MakePanel(handleArea, "Handle", {{0, 0}, {0, 1}, {0, 0}, {bar.handleWidth, -bar.handleInset}},
                                            palette.primary, bar.handleCornerRadius);
    Icon(handle.Owner(), "Arrows", ShapeKind::Cannon,
         Ui::Box::At({0.5f, 0.5f}, {0, 0}, {bar.handleIconSize, bar.handleIconSize}), palette.board)
        .SetRaycastTarget(false);
    auto& slider = object.AddComponent<Platform::Slider>();
    slider.SetHandleRect(handle.Owner().GetComponent<Platform::RectTransform>());
    slider.SetTargetGraphic(&handle);
    // The aim is a share from 0 to 1, so straight up is 0.5. SetAnglePercent receives this share
    // as it is; a different range would need converting there.
    slider.SetRange(0, 1);
    auto& view = object.AddComponent<Popups::PopupInGame::RayCastPadView>();
    view.gameViewInstance = &assets.GameViewHolder();
    view.slider = &slider;
    slider.OnValueChanged.Subscribe([&view](float v) { view.SetAnglePercent(v); });
    return slider;
}

// The display over the field: the top bar with pause, title, score bar and diamonds; the bottom
// bar with the recall button while balls fly; the start and speed-up banners.
Popups::PopupInGame::PopupInGame& BuildInGameDisplay(SceneObject& managerObject, PlayScene& play, GameAssets& assets,
                                                     ScreenAssets& screens, const GameModeRecord& mode,
                                                     Popups::PopupPause::PopupPause& pause) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    const TopBarLayout& bar = screens.Layout().topBar;
    const BottomBarLayout& bottomBar = screens.Layout().bottomBar;
    const BannerLayout& banners = screens.Layout().banners;
    const GameValues& values = assets.Game();
    Packs::DataManager::SavedDataIntObject* levelIndex = LevelIndexOf(mode, assets);
    auto& root = SceneObject::Create("PopupInGame", &managerObject);
    Ui::Place(root, Ui::Box::Fill());
    // The bars take the board's width and sit on its edges, whatever the window's shape.
    auto& area = root.AddComponent<Screens::PlayAreaView>();
    area.camera = play.camera;
    area.worldArea = play.viewArea;
    area.maxWidth = screens.Layout().playArea.maxWidth;
    auto& display = root.AddComponent<Popups::PopupInGame::PopupInGame>();
    display.takesKeys = false;  // the play keys are the game's while it is up

    // Top bar.
    Platform::Image& top =
        Ui::MakePanel(root, "TopBar", {{0, 1}, {1, 1}, {0, -bar.height / 2}, {0, bar.height}}, palette.background, 0);
    top.SetRaycastTarget(true);  // a press on the bar never aims
    Platform::Button& pauseButton = IconButton(top.Owner(), "Pause", ShapeKind::Pause,
                                               Ui::Box::At({0, 0.5f}, {bar.pauseX, 0}, {bar.iconButtonSize, bar.iconButtonSize}), ui);
    // The pause popup is captured by reference, so it has to be built before this display and live
    // as long as the button.
    pauseButton.OnClick.Subscribe([&pause] { pause.Open(); });

    Platform::Text& title = Ui::MakeLabel(top.Owner(), {"", bar.titleTextSize, true, palette.text},
                                          Ui::Box::At({0.5f, 1}, {0, -bar.titleY}, bar.titleSize));
    // The numbered title needs both a text key and an index to count from. If either is missing,
    // the mode's plain title is used, with no number to keep up to date.
    if (!mode.levelTitleKey.empty() && levelIndex) {
        auto& titleText = Ui::Localize(title, mode.levelTitleKey, ui);
        auto& levelView = title.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
        levelView.targets = {levelIndex};
        // Saved indexes count from 0 and players count from 1: a stored 4 shows as level 5. The
        // start banner adds the same 1, so the two have to stay in step.
        levelView.delta = 1;
        // The number goes in as an argument of the localised text, so each language can put it
        // where it belongs in the phrase.
        levelView.updateFirstStringCallBack.Bind([&titleText](const std::string& n) { titleText.SetArguments({n}); });
    } else {
        Ui::Localize(title, mode.titleKey, ui);
    }

    if (mode.scoreView == GameModeRecord::ScoreView::ScoreAndBest) {
        // An endless game has no target: its score, big, and the best one beside it.
        Platform::Text& score = Ui::MakeLabel(top.Owner(), {"0", bar.endlessScoreTextSize, true, palette.accent},
                                              Ui::Box::At({0.5f, 0}, {0, bar.scoreBarY}, bar.endlessScoreSize));
        // The view watches the saved score and pushes new values into the label, so nothing in the
        // game has to know about this text.
        auto& scoreView = score.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
        scoreView.targets = {values.score};
        scoreView.updateFirstIntCallBack.Bind([&score](int32_t n) { score.SetContent(Packs::FormatGrouped(n)); });
        // Without a saved best in the game values, no best label is built and the score stands
        // alone.
        if (values.bestScore) {
            Platform::Text& best = Ui::MakeLabel(top.Owner(), {"", bar.bestTextSize, false, palette.muted, Platform::TextAlign::Right},
                                                 Ui::Box::At({1, 0}, {-bar.sideInset, bar.scoreBarY}, bar.bestSize));
            // With the pivot on the right edge, sideInset is the gap between the bar's edge and
            // the label's edge. With a centred pivot, half of the label would stick out past that
            // point.
            best.Owner().GetComponent<Platform::RectTransform>()->SetPivot({1, 0.5f});
            auto& bestText = Ui::Localize(best, "play.best", ui);
            auto& bestView = best.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
            bestView.targets = {values.bestScore};
            bestView.updateFirstIntCallBack.Bind([&bestText](int32_t n) { bestText.SetArguments({Packs::FormatGrouped(n)}); });
        }
    } else {
        // The score bar with its star marks, and the score beside it.
        SceneObject& scoreBar =
            Ui::MakePanel(top.Owner(), "ScoreBar", Ui::Box::At({0.5f, 0}, {bar.scoreBarX, bar.scoreBarY}, bar.scoreBarSize), palette.line,
                          bar.scoreBarSize.y / 2)
                .Owner();
        Platform::Image& fill = Ui::MakePanel(scoreBar, "Fill", Ui::Box::Fill(), palette.primary, bar.scoreBarSize.y / 2);
        fill.SetRaycastTarget(false);
        // The progress bar gets two rectangles: the whole bar as the outer one and the fill as the
        // inner one that shows the share reached.
        auto& progressBar = scoreBar.AddComponent<UIProgressBar>();
        progressBar.outer = scoreBar.GetComponent<Platform::RectTransform>();
        progressBar.inner = fill.Owner().GetComponent<Platform::RectTransform>();
        // The progress view was made with the play scene and gets its visible parts here. A scene
        // without one still has the bar and the score, but no stars.
        if (ScoreProgressView::ScoreProgressView* progress = play.scoreProgress) {
            progress->uiProgressBar = &progressBar;
            progress->outer = scoreBar.GetComponent<Platform::RectTransform>();
            // One mark is made for each configured star, so the count follows the configuration.
            // They all start at the left end of the bar; the progress view has been handed the
            // bar's rectangle to place them along it.
            for (size_t i = 0; i < progress->starConfigs.size(); ++i) {
                progress->starConfigs[i].star = &Star(scoreBar, "Star" + std::to_string(i + 1),
                                                      {{0, 0.5f}, {0, 0.5f}, {0, 0}, {bar.starSize, bar.starSize}}, palette);
            }
        }
        // The score beside the bar, named: "SCORE 120".
        Platform::Text& score = Ui::MakeLabel(top.Owner(), {"", bar.scoreTextSize, true, palette.muted, Platform::TextAlign::Right},
                                              Ui::Box::At({1, 0}, {-bar.sideInset, bar.scoreBarY}, bar.scoreSize));
        score.Owner().SetName("Score");
        score.Owner().GetComponent<Platform::RectTransform>()->SetPivot({1, 0.5f});
        auto& scoreText = Ui::Localize(score, "play.score", ui);
        auto& scoreView = score.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
        scoreView.targets = {values.score};
        scoreView.updateFirstIntCallBack.Bind([&scoreText](int32_t n) { scoreText.SetArguments({Packs::FormatGrouped(n)}); });
    }

    // The diamond icon and count appear only if the registry holds a money store of this name,
    // whatever the mode.
    if (auto* diamonds = assets.Registry().Find<Packs::DataManager::MoneyStoreObject>("Diamonds")) {
        Icon(top.Owner(), "Diamond", ShapeKind::Diamond,
             Ui::Box::At({1, 1}, {-bar.diamondInset, -bar.diamondInset}, {bar.diamondIconSize, bar.diamondIconSize}),
             palette.primary);
        Platform::Text& count =
            Ui::MakeLabel(top.Owner(), {"0", bar.diamondCountTextSize, true, palette.text, Platform::TextAlign::Right},
                          Ui::Box::At({1, 1}, {-bar.diamondCountInset, -bar.diamondInset}, bar.diamondCountSize));
        count.Owner().GetComponent<Platform::RectTransform>()->SetPivot({1, 0.5f});
        auto& view = count.Owner().AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
        view.targets = {diamonds};
        view.updateFirstIntCallBack.Bind([&count](int32_t n) { count.SetContent(Packs::FormatGrouped(n)); });
    }

    // Bottom bar: the recall button shows while the balls fly.
    SceneObject& bottom = SceneObject::Create("BottomBar", &root);
    Ui::Place(bottom, {{0, 0}, {1, 0}, {0, bottomBar.height / 2}, {0, bottomBar.height}});
    // The shooting look and the ready look below fill the same bar, one over the other. Which of
    // them is seen and takes presses is decided by their canvas groups, not by switching objects
    // on and off.
    SceneObject& shootingLook = SceneObject::Create("Shooting", &bottom);
    Ui::Place(shootingLook, Ui::Box::Fill());
    auto& group = shootingLook.AddComponent<Platform::CanvasGroup>();
    Ui::ButtonParts recall = Ui::MakeButton(shootingLook, {"Recall", "play.recall", Ui::ButtonRole::Secondary,
                                                          Ui::Box::At({0.5f, 0.5f}, {bottomBar.recallX, 0}, {bottomBar.recallWidth, 0})}, ui);
    // The game pointer is copied into the handler, so the handler does not depend on the PlayScene
    // reference after building. It is used unchecked here and below: play.gameView must be set
    // before the screens are built.
    recall.button->OnClick.Subscribe([game = play.gameView] { game->RecallBall(); });
    Ui::ButtonParts fast = Ui::MakeButton(shootingLook, {"FastForward", "fastForward.button", Ui::ButtonRole::Secondary,
                                                        Ui::Box::At({0.5f, 0.5f}, {bottomBar.fastForwardX, 0}, {bottomBar.fastForwardWidth, 0})}, ui);
    // The component sits on the shooting look, not on its button. BuildGameScreens later searches
    // for it under the popup manager to give the keyboard the same control.
    auto& fastForward = shootingLook.AddComponent<Screens::FastForward>();
    fastForward.gameView = play.gameView;
    // The component is given the button's caption so that it can change the words as the speed
    // changes.
    fastForward.label = fast.captionText;
    fast.button->OnClick.Subscribe([&fastForward] { fastForward.Press(); });
    SceneObject& readyLook = SceneObject::Create("Ready", &bottom);
    Ui::Place(readyLook, Ui::Box::Fill());
    auto& readyGroup = readyLook.AddComponent<Platform::CanvasGroup>();
    Platform::Text& hint = Ui::MakeTextLabel(readyLook, mode.hintKey, {"", bottomBar.hintTextSize, false, palette.muted}, ui,
                                             {{0, 1}, {1, 1}, {0, -bottomBar.hintY}, {0, bottomBar.hintHeight}});
    // The offer is built inside the ready look, so it comes and goes with the pad, and it gets the
    // hint's object because the two share that space.
    if (mode.offersAddBalls) BuildAddBallOffer(readyLook, hint.Owner(), *play.gameView, assets, screens.Services(), ui);
    // Where paid actions are sold their buttons flank the pad, which narrows to the room between.
    const PaidActionsLayout& paid = screens.Layout().paidActions;
    // padInset is the total for both ends, hence the halves. With a padInset of 40 and no paid
    // actions each side keeps 20, and BuildPad centres the pad with 40 taken off its width.
    const float leftRoom = mode.offersPaidActions ? paid.LeftRoom() : bottomBar.padInset / 2;
    const float rightRoom = mode.offersPaidActions ? paid.RightRoom() : bottomBar.padInset / 2;
    Platform::Slider& pad = BuildPad(readyLook, assets, palette, bottomBar, leftRoom, rightRoom);
    // The display keeps the pad so that others can reach it; the keyboard wiring takes it from
    // here.
    display.rayCastPad = &pad;
    auto& animator = bottom.AddComponent<Platform::Animator>();
    animator.SetController(&screens.ModeSwitch());
    auto& modeSwitch = bottom.AddComponent<Popups::PopupInGame::SwitchModeAnim::ModeSwitchAnimView>();
    modeSwitch.anim = &animator;
    display.modeSwitchAnim = &modeSwitch;
    // The bar starts ready to aim. An invisible group can still catch presses, so the shooting
    // look is made transparent and also told to let presses through to the pad.
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    // These two handlers switch only who takes presses, at once, while the fading is left to the
    // mode switch animation. The two groups must change together, or the recall button and the pad
    // would both answer, or neither.
    play.gameView->onShooting.Bind([&group, &readyGroup] {
        group.SetBlocksRaycasts(true);
        readyGroup.SetBlocksRaycasts(false);
    });
    // The ready look shows by its alpha, never re-enabled: the pad is put back to the middle here.
    play.gameView->onReadyShoot.Bind([&group, &readyGroup, &pad] {
        group.SetBlocksRaycasts(false);
        readyGroup.SetBlocksRaycasts(true);
        // BuildPad puts this view on the same object as the slider, so it is found there.
        // Recentring at each new turn keeps the last shot's angle from carrying over.
        if (auto* view = pad.Owner().GetComponent<Popups::PopupInGame::RayCastPadView>()) view->Recentre();
    });

    // The start banner: the level's title, fading out on its own.
    SceneObject& start = Banner(root, "StartAnim", banners.height, play, assets, screens);
    // The inset counts once for each side: with textInset 20 the label is 40 narrower than the
    // banner and, being centred, leaves 20 free at both ends.
    Platform::Text& banner = Ui::MakeLabel(start, {"", banners.textSize, true, palette.text},
                                           {{0, 0}, {1, 1}, {0, 0}, {-2 * banners.textInset, 0}});
    FitOneLine(banner, banners.minTextSize);
    // The same choice as for the top bar's title, so the banner and the title name the level
    // alike.
    if (!mode.levelTitleKey.empty() && levelIndex) {
        auto& bannerText = Ui::Localize(banner, mode.levelTitleKey, ui);
        auto& view = start.AddComponent<Packs::SavedIntObjectView::SavedIntObjectView>();
        view.targets = {levelIndex};
        view.delta = 1;
        view.updateFirstStringCallBack.Bind([&bannerText](const std::string& n) { bannerText.SetArguments({n}); });
    } else {
        Ui::Localize(banner, mode.titleKey, ui);
    }
    display.startAnim = &start.AddComponent<Popups::PopupInGame::StartAnim::StartAnimView>();

    // The speed-up banner, shown by the ball speed control.
    SceneObject& speed = Banner(root, "SpeedUp", banners.speedHeight, play, assets, screens);
    FitOneLine(Ui::MakeTextLabel(speed, "play.speedUp", {"", banners.speedTextSize, true, palette.accent}, ui,
                                 {{0, 0}, {1, 1}, {0, 0}, {-2 * banners.textInset, 0}}),
               banners.minTextSize);
    display.speedUpAnim = &speed.AddComponent<Popups::PopupInGame::SpeedUpAnim::SpeedUpAnim>();
    // Scenes without a speed control still get the banner, but nothing triggers it. The display is
    // captured by reference and has to live as long as the control.
    if (play.speedControl) play.speedControl->onTriggerIncrease.Bind([&display] { display.ShowSpeedUpAnim(); });

    // The triple-shot banner: every tripling is announced, as the count alone does not explain it.
    SceneObject& triple = Banner(root, "TripleShot", banners.speedHeight, play, assets, screens);
    FitOneLine(Ui::MakeTextLabel(triple, "play.tripleShot", {"", banners.speedTextSize, true, palette.accent}, ui,
                                 {{0, 0}, {1, 1}, {0, 0}, {-2 * banners.textInset, 0}}),
               banners.minTextSize);
    display.tripleShotAnim = &triple.AddComponent<Popups::PopupInGame::TripleShotAnim::TripleShotAnim>();
    // The cannon reports the tripling and the display shows the banner, so the cannon needs no
    // knowledge of the screens.
    if (play.field.canonView) play.field.canonView->onUseTripleBall.Bind([&display] { display.ShowTripleShotAnim(); });

    // Building only wires the display up and leaves it hidden. Searches under the popup manager
    // must therefore include inactive objects to find anything in here.
    root.SetActive(false);
    return display;
}

// Bursts around the win popup's panel, out of step with each other.
void BuildFireworks(SceneObject& popupRoot, ScreenAssets& screens, const UiPalette& palette) {
    const PopupContentLayout& layout = screens.Layout().popups;
    auto& sky = SceneObject::Create("Fireworks", &popupRoot);
    Ui::Place(sky, Ui::Box::Fill());
    // The bursts cover the whole popup, so they must not catch the presses meant for its buttons.
    sky.AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
    const Platform::Color colors[] = {palette.accent, palette.pink, palette.primary, palette.violet};
    // The list of places sets the number of bursts; an empty list simply gives none.
    const std::vector<Vector2>& places = layout.fireworks;
    for (size_t i = 0; i < places.size(); ++i) {
        auto& spark = SceneObject::Create("Firework" + std::to_string(i + 1), &sky);
        // Sizes run in a cycle of three. With a size of 100 and a step of 20 the bursts measure
        // 100, 120, 140 and then 100 again.
        const float size = layout.fireworkSize + layout.fireworkSizeStep * static_cast<float>(i % 3);
        Ui::Place(spark, Ui::Box::At({0.5f, 0.5f}, places[i], {size, size}));
        spark.AddComponent<Platform::CanvasGroup>();
        // Even places get rings and odd ones stars, while the colours go round in fours: accent
        // ring, pink star, primary ring, violet star. Together with the sizes the pattern repeats
        // after twelve bursts.
        Icon(spark, "Burst", i % 2 ? ShapeKind::Star : ShapeKind::Ring, Ui::Box::Fill(), colors[i % 4])
            .SetRaycastTarget(false);
        spark.AddComponent<Platform::Animator>().SetController(&screens.Firework());
    }
}

// The win popup's star row, lit one after the other.
Popups::PopupWin::ListStarViewAnim& BuildStarRow(SceneObject& content, const UiPalette& palette,
                                                 const PopupContentLayout& layout) {
    auto& row = SceneObject::Create("Stars", &content);
    Ui::Place(row, Ui::Box::Fill());
    auto& list = row.AddComponent<Popups::PopupWin::ListStarView>();
    // Three stars, the middle one bigger and higher.
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        const float size = middle ? layout.middleStarSize : layout.starSize;
        // i - 1 gives -1, 0 and 1, so with a spacing of 90 the stars stand at -90, 0 and 90 around
        // the centre.
        const Vector2 at{static_cast<float>(i - 1) * layout.starSpacing, middle ? layout.middleStarY : layout.starY};
        // The stars enter the list from left to right, and that is the order the row's animation
        // finds them in.
        list.listStar.emplace_back(&Star(row, "Star" + std::to_string(i + 1), Ui::Box::At({0.5f, 0.5f}, at, {size, size}), palette));
    }
    auto& anim = row.AddComponent<Popups::PopupWin::ListStarViewAnim>();
    anim.listStarView = &list;
    return anim;
}

}  // namespace

// Builds the whole interface of one play scene and binds it to the game. The order carries
// meaning: the board is dealt before anything reads the level index, the pause comes before the
// display that opens it, the game-over popup before the revive popup that falls back to it, and
// the level loader last. Handlers keep references to the popups, loaders and assets, so these must
// outlive the scene's objects.
void BuildGameScreens(Platform::Scene& scene, PlayScene& play, GameAssets& assets, ScreenAssets& screens,
                      const GameModeRecord& mode) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    const PopupContentLayout& popups = screens.Layout().popups;
    const float iconButton = screens.Layout().topBar.iconButtonSize;
    const GameValues& values = assets.Game();
    GameView::GameView& game = *play.gameView;
    auto& loader = screens.Loader();
    auto& sceneLoader = screens.SceneLoader();
    // A mode that deals its boards: a new one whenever the scene opens and at each play-again.
    std::function<void()> dealBoard = [] {};
    if (mode.dealsBoards) {
        // Pointers are captured by value because this function is copied into the win popup's
        // handler and runs long after this call has ended. Without maps or an index, or with an
        // empty store, the index stays as it is. Nothing rules out drawing the same board twice in
        // a row.
        dealBoard = [maps = assets.MapsFor(mode.mode), index = LevelIndexOf(mode, assets)] {
            if (maps && index && maps->MapCount() > 0) index->SetValue(Platform::Random::Range(0, maps->MapCount()));
        };
        // The first deal happens now, before the titles watch the index and before the level
        // loader at the end opens the level it points to.
        dealBoard();
    }

    SceneObject& canvas = Ui::MakeCanvas(scene, "Canvas", 10);
    Packs::Popup::PopupManager& manager = Ui::MakePopupManager(canvas, ui);
    SceneObject& managerObject = manager.Owner();

    // Pause: time stands still while it is open.
    Ui::PopupParts pauseParts;
    // Button handlers receive the base popup. The casts in them hold because MakePopup creates
    // exactly the type named here; changing that type means changing the casts too.
    auto& pause = Ui::MakePopup<Popups::PopupPause::PopupPause>(
        managerObject,
        {"PopupPause", "pause.title", "", popups.pauseHeight,
         {{"Resume", "pause.resume", Ui::ButtonRole::Primary, [](Packs::Popup::Popup& p) {
               static_cast<Popups::PopupPause::PopupPause&>(p).ResumeGame();
           }},
          {"Retry", "common.retry", Ui::ButtonRole::Secondary,
           [](Packs::Popup::Popup& p) { static_cast<Popups::PopupPause::PopupPause&>(p).TriggerWhenClickButtonRetry(); }},
          {"Menu", "common.menu", Ui::ButtonRole::Secondary,
           [](Packs::Popup::Popup& p) { static_cast<Popups::PopupPause::PopupPause&>(p).BackToMain(); }}}},
        ui, &pauseParts);
    // The popup holds a list of retry actions, so an empty one is added first and then bound in
    // place.
    pause.actionRetry.emplace_back();
    ProgressionAssets* progression = &assets.Progression();
    // The retry is counted, then the pause closes, then the level reloads. Closing comes before
    // the reload because time stands still while the popup is open.
    pause.actionRetry.back().Bind([&pause, &loader, progression] {
        progression->Count(Packs::Mission::MissionType::play_retry_game);
        pause.Close();
        loader.ReloadLevel();
    });
    // Without a saved sound setting there is nothing to switch, so the button is left out
    // altogether.
    if (auto* sound = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("SoundOn")) {
        pause.actionToggleVolume.Bind([sound] { sound->SetValue(!sound->Value()); });
        Platform::Button& toggle = IconButton(*pauseParts.content, "Sound", ShapeKind::Sound,
                                              Ui::Box::At({0.5f, 0.5f}, {0, 0}, {iconButton, iconButton}), ui);
        // IconButton adds its icon as the button's first child; the round back is an image on the
        // button itself, so it is not the one found here.
        Platform::Image* glyph = toggle.Owner().Child(0).GetComponent<Platform::Image>();
        auto& soundView = toggle.Owner().AddComponent<Packs::SavedBoolObjectView::SavedBoolObjectView>();
        soundView.target = sound;
        // The glyph follows the saved value and not the press, so it is also right when the
        // setting changes elsewhere. A press goes to the pause popup, whose toggle action flips
        // the value, and the view then swaps the sprite.
        soundView.onActive.Bind([glyph] { glyph->SetSprite(&ProceduralSprites::Get(ShapeKind::Sound)); });
        soundView.onInactive.Bind([glyph] { glyph->SetSprite(&ProceduralSprites::Get(ShapeKind::SoundOff)); });
        toggle.OnClick.Subscribe([&pause] { pause.ToogleVolume(); });
    }

    Popups::PopupInGame::PopupInGame& display = BuildInGameDisplay(managerObject, play, assets, screens, mode, pause);

    // Win: the star row, then the next level.
    Ui::PopupParts winParts;
    auto& win = Ui::MakePopup<Popups::PopupWin::PopupWin>(
        managerObject,
        {"PopupWin", mode.winTitleKey, "", popups.winHeight,
         {{"Next", mode.winNextKey, Ui::ButtonRole::Primary,
           [](Packs::Popup::Popup& p) { static_cast<Popups::PopupWin::PopupWin&>(p).TriggerNext(); }},
          {"Menu", "common.menu", Ui::ButtonRole::Secondary, [&sceneLoader](Packs::Popup::Popup& p) {
               // The popup closes before the menu scene is loaded, while it and its manager still
               // exist.
               p.Close();
               sceneLoader.LoadMenuScene();
           }}}},
        ui, &winParts);
    win.levelIndex = values.levelIndex;
    win.popupEvent = &ui.Popups();
    win.analyticController = &assets.Progression().Analytics();
    if (mode.afterWin == GameModeRecord::AfterWin::PlayAgain) {
        // dealBoard is a local, so it is copied into the handler; a reference would dangle once
        // this function returns. The deal comes first because the reload plays whatever level the
        // index then names. In a mode that deals no boards it does nothing, and the same level is
        // played again.
        win.actionNext.Bind([&loader, dealBoard] {
            dealBoard();
            loader.ReloadLevel();
        });
    }
    else win.actionNext.Bind([&loader] { loader.NextLevel(); });
    BuildFireworks(win.Owner(), screens, palette);
    Popups::PopupWin::ListStarViewAnim& stars = BuildStarRow(*winParts.content, palette, popups);
    // The score line is raised by one gap because BuildResultLines puts the best line one gap
    // below it. With winScoreY at -60 and a gap of 30, the score stands at -30 and the best at
    // -60.
    Screens::GameResultView& winResult = BuildResultLines(win, *winParts.content, popups.winScoreY + popups.resultLineGap,
                                                          popups, mode, assets, ui, palette);
    auto* starValue = values.star;
    // The star value's pointer is copied, but its number is read when the game is won, so the row
    // shows this game's stars. Without a star value the row shows none.
    game.actionOnWin.Bind([&win, &stars, starValue] {
        win.Open();
        stars.SetStarCount(starValue ? starValue->Value() : 0);
    });

    // A loss: the revive popup while the game has continues (the three lowest rows go), then game over.
    Ui::PopupParts overParts;
    // Built before the revive popup, whose give-up button and exhausted continues both lead here.
    auto& over = Ui::MakePopup<Popups::PopupGameOver::PopupGameOver>(
        managerObject,
        {"PopupGameOver", mode.loseTitleKey, mode.loseMessageKey, popups.loseHeight,
         {{"Retry", "common.retry", Ui::ButtonRole::Primary,
           [](Packs::Popup::Popup& p) { static_cast<Popups::PopupGameOver::PopupGameOver&>(p).TriggerReload(); }},
          {"Menu", "common.menu", Ui::ButtonRole::Secondary,
           [](Packs::Popup::Popup& p) { static_cast<Popups::PopupGameOver::PopupGameOver&>(p).BackToMain(); }}}},
        ui, &overParts);
    // Counts towards the same mission as the retry in the pause popup, so both ways of starting
    // over are worth the same.
    over.actionReload.Bind([&loader, progression] {
        progression->Count(Packs::Mission::MissionType::play_retry_game);
        loader.ReloadLevel();
    });
    Screens::GameResultView& overResult =
        BuildResultLines(over, *overParts.content, popups.winScoreY + popups.resultLineGap, popups, mode, assets, ui, palette);
    // The message may count the blocks still standing (a hundred-ball shot that did not clear).
    if (overParts.messageText) {
        over.EventOnOpen.Subscribe([&game, message = overParts.messageText] {
            // The checker is looked up as the popup opens, not now, so the one in use at that time
            // counts. With no checker, or one of another kind, the cast gives null and the count
            // is 0.
            auto* checker = dynamic_cast<Checker::WinChecker::NormalGameWinChecker*>(game.winChecker);
            message->SetCount(checker ? checker->BlocksLeft(game) : 0);
        });
    }
    // The best is captured as a game starts, so that the end popups can compare the final score
    // with what stood before it and not with a best this very game has just set.
    game.OnGameStart.Subscribe([&winResult, &overResult] {
        winResult.CaptureBest();
        overResult.CaptureBest();
    });
    // A result seen: the win or the game-over popup.
    for (Packs::Popup::Popup* result : {static_cast<Packs::Popup::Popup*>(&win), static_cast<Packs::Popup::Popup*>(&over)})
        result->EventOnOpen.Subscribe([progression] { progression->Count(Packs::Mission::MissionType::view_state_result); });

    Ui::PopupParts reviveParts;
    // The continue button has an empty handler here because MakeRewardedButton gives it its real
    // work further down. Giving up closes this popup before the game-over one opens.
    auto& revive = Ui::MakePopup<Popups::PopupRevive::PopupRevive>(
        managerObject,
        {"PopupRevive", "revive.title", "revive.message", 0,
         {{"Continue", "ads.watchToContinue", Ui::ButtonRole::Primary, [](Packs::Popup::Popup&) {}},
          {"GiveUp", "common.noThanks", Ui::ButtonRole::Secondary, [&over](Packs::Popup::Popup& p) {
               p.Close();
               over.Open();
           }}}},
        ui, &reviveParts);
    // A result covers the field: the banners over it go at once instead of fading out under the backdrop.
    for (Packs::Popup::Popup* result : {static_cast<Packs::Popup::Popup*>(&win), static_cast<Packs::Popup::Popup*>(&over),
                                        static_cast<Packs::Popup::Popup*>(&revive)}) {
        // The revive popup is in this list but not in the one for the mission count above: it
        // covers the field like a result, yet the game may still go on.
        result->EventOnOpen.Subscribe([&display] {
            if (display.startAnim) display.startAnim->Hide();
            if (display.speedUpAnim) display.speedUpAnim->Hide();
            if (display.tripleShotAnim) display.tripleShotAnim->Hide();
        });
    }
    // Escape: back to the game from the pause, out of the result popups to the menu, no continue.
    pause.backButton = pause.primaryButton;
    // These lines take the last button of each popup, so Menu and GiveUp must stay last in their
    // lists. A button added after them would become what Escape presses.
    win.backButton = winParts.buttons.back().button;
    over.backButton = overParts.buttons.back().button;
    revive.backButton = reviveParts.buttons.back().button;
    // Button 0 is Continue, the first in the list above. Of the two keys the first is its normal
    // caption and the second the one for when no ad can be had.
    MakeRewardedButton(reviveParts.buttons[0], screens.Services(), {"ads.watchToContinue", "ads.noAd"}, ui,
                       [&revive, game = &game, progression] {
                           // The continue is counted and the popup closed before the rows go, so
                           // the field is uncovered when play resumes.
                           progression->Count(Packs::Mission::MissionType::continue_game);
                           revive.Close();
                           game->Clear3RowsAndContinue();
                       });
    // A loss offers the mode's continues, then ends the game.
    revive.revivesPerGame = mode.revives;
    // The popup needs to know where to go when the mode's continues are used up: with 1 revive,
    // the first loss makes the offer and the second leads straight to game over.
    revive.gameOver = &over;
    game.actionOnLoose.Bind([&revive] { revive.OfferOrGiveUp(); });
    // Used continues are counted per game. Reloading keeps the scene's popups, so without this
    // reset a new game would start with the continues of the last one already spent.
    game.OnGameStart.Subscribe([&revive] { revive.ResetForNewGame(); });

    // Takes the win popup and the display as arguments, so it has to follow both.
    BuildPlayRewards(canvas, managerObject, play, assets, screens, mode, win, display);
    auto& rate = MakeRatePopup(managerObject, screens);  // asked after some wins, below
    Ui::MakeToastLayer(canvas, ui);
    // The manager is switched on only after the popups are in place beneath it.
    managerObject.SetActive(true);

    Ui::MakeKeyboardFocus(canvas, manager, nullptr, ui);
    auto& keys = canvas.AddComponent<Screens::PlayKeyboard>();
    keys.gameView = &game;
    keys.pause = &pause;
    keys.popupManager = &manager;
    // The keyboard moves the same slider as the finger does, so both ways of aiming go through the
    // pad's value.
    keys.pad = display.rayCastPad.Get();
    // The true lets the search look into inactive objects. It is needed because the in-game
    // display, which holds the speed control, is still hidden at this point.
    keys.fastForward = managerObject.GetComponentInChildren<Screens::FastForward>(true);

    // Every few wins (screens.json; the game counts them) a rating is asked, a moment after the win
    // popup, until the player has gone to the store page.
    auto& controllerObject = SceneObject::CreateIn(scene, "GameController");
    // Without a saved win count there is nothing to count from, and the rating is not asked for at
    // all.
    if (auto* wins = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("WinCount")) {
        auto& report = controllerObject.AddComponent<::GameComponents::AutoReportWinCount::ActionByWinCount>();
        report.winCount = wins;
        report.levelsWinThenShowRate = screens.Layout().winsBetweenReports;
        auto& ask = controllerObject.AddComponent<::GameComponents::ShowRateCaller::DelayInvoke>();
        ask.delay = screens.Layout().rateAskSeconds;
        // The flag is checked when the delay has run out, not when the scene is built, so a player
        // who has meanwhile gone to rate is not asked again.
        ask.action.Bind([&rate, &rateConfig = screens.Services().Rate()] {
            if (!rateConfig.IosShowedRateAsk()) rate.Open();
        });
        // The report passes a number that is not needed here; it just starts the delay, whose
        // action then opens the rating popup.
        report.actionReport.Bind([&ask](int) { ask.TriggerShow(); });
    }
    auto& controller = controllerObject.AddComponent<GameController::GameController>();
    controller.mapStore = assets.MapsFor(mode.mode);
    controller.gameView = &game;
    controller.popupEvent = &ui.Popups();
    // Each mode resumes only its own game, from its own slot; a mode without one never saves half-way.
    controller.savedGameStageDataObject =
        mode.saveSlot.empty() ? nullptr : assets.Registry().Find<GameStageDataObject::GameStageDataObject>(mode.saveSlot);
    // A mode with a level index of its own (the endless game is one game, whatever level it reached).
    game.levelIndex = LevelIndexOf(mode, assets);
    controller.instanceObject = &screens.Controller();
    // Depends on the object found and not on the slot's name, so a slot the registry does not know
    // also turns saving off.
    controller.enableSaveStage = controller.savedGameStageDataObject != nullptr;
    controller.fieldColumns = assets.Layout().columns;
    (void)display;

    // Last: opening the scene launches the level at once.
    auto& levelLoader = controllerObject.AddComponent<AutoPlayLastLevel::LevelLoaderHelper>();
    // Uses the index just given to the game, so this must stay after that assignment; otherwise a
    // mode with its own index would open at the wrong level.
    levelLoader.levelIndex = game.levelIndex;
    levelLoader.gameController = &controller;
    // The same loader that the popups' retry and next buttons call, so the first launch and later
    // reloads go the same way.
    levelLoader.instanceObject = &loader;
}

}  // namespace BrickVolley
