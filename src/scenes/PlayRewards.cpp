// Building the play scene's rewards and paid actions.
#include "scenes/PlayRewards.h"

#include <functional>
#include <memory>

#include "data/DataManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/widgets/CanvasGroup.h"
#include "scenes/MenuBuilders.h"
#include "scenes/ProgressionAssets.h"
#include "screens/ButtonDiamond.h"

namespace BrickVolley {

using Platform::SceneObject;
namespace Ui = UiBuild;
using namespace Tolvaris::GameComponents;
using MapGenerator::GameModeRecord;

namespace {

constexpr float kBottomBar = 200;
constexpr float kPaidButton = 104;

// The attack: a flash over the field, then every block is weakened.
Popups::PopupInGame::AttackBallAnim::AttackBlocksAnim& BuildAttackAnim(SceneObject& displayRoot, GameAssets& assets,
                                                                        ScreenAssets& screens) {
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    SceneObject& object = SceneObject::Create("AttackAnim", &displayRoot);
    Ui::Place(object, Ui::Box::Fill());
    object.AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
    Ui::MakePanel(object, "Flash", Ui::Box::Fill(), Platform::Color{1, 0.71f, 0.28f, 0.18f}, 0).SetRaycastTarget(false);
    Ui::MakeIcon(object, "Lightning", ShapeKind::Lightning, Ui::Box::At({0.5f, 0.5f}, {0, 80}, {260, 260}), palette.accent);
    Ui::MakeTextLabel(object, "paid.attack", {"", 80, true, palette.accent}, ui, Ui::Box::At({0.5f, 0.5f}, {0, -120}, {900, 110}));
    object.AddComponent<Platform::Animator>().SetController(&screens.Banner());
    auto& anim = object.AddComponent<Popups::PopupInGame::AttackBallAnim::AttackBlocksAnim>();
    anim.animLength = 0.8f;
    auto& holder = assets.GameViewHolder();
    anim.callBack.Bind([&holder] { holder.AttackAllBlocks(); });
    object.SetActive(false);
    return anim;
}

struct PaidButton {
    ButtonDiamond::ButtonDiamond* pay = nullptr;
    Platform::Button* button = nullptr;
};

// A round button with its price (or its free uses) under it.
PaidButton MakePaidButton(SceneObject& parent, const std::string& name, ShapeKind icon, Platform::Vector2 anchor,
                          Platform::Vector2 at, const PaidActionPrice& price, GameAssets& assets, UiAssets& ui) {
    const UiPalette& palette = ui.Style().palette;
    Ui::ButtonParts parts = Ui::MakeIconButton(parent, name, icon, Ui::Box::At(anchor, at, {kPaidButton, kPaidButton}), ui);
    SceneObject& object = parts.button->Owner();
    auto& pay = object.AddComponent<ButtonDiamond::ButtonDiamond>();
    pay.currentDiamond = Ui::Diamonds(assets);
    pay.freeCount = price.freeUsesValue.empty() ? nullptr
                                                : assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(price.freeUsesValue);
    pay.cost = price.cost;

    // Under the button: the price with a diamond, or the word for free.
    SceneObject& chip = Ui::MakePanel(object, "Price", Ui::Box::At({0.5f, 0}, {0, -10}, {128, 44}), palette.board, 22).Owner();
    chip.GetComponent<Platform::Image>()->SetRaycastTarget(false);
    Platform::Text& cost = Ui::MakeLabel(chip, {"", 28, true, palette.text, Platform::TextAlign::Right},
                                         {{0, 0}, {1, 1}, {-16, 0}, {-60, 0}});
    Ui::MakeIcon(chip, "Diamond", ShapeKind::Diamond, Ui::Box::At({1, 0.5f}, {-26, 0}, {26, 26}), palette.primary);
    SceneObject& freeChip = Ui::MakePanel(object, "Free", Ui::Box::At({0.5f, 0}, {0, -10}, {168, 44}), palette.accent, 22).Owner();
    freeChip.GetComponent<Platform::Image>()->SetRaycastTarget(false);
    Ui::MakeTextLabel(freeChip, "paid.free", {"", 28, true, palette.board}, ui);
    pay.actionSetCostString.Bind([&cost](const std::string& text) { cost.SetContent(text); });
    pay.actionWhenHaveFreeCount.Bind([&chip, &freeChip] {
        chip.SetActive(false);
        freeChip.SetActive(true);
    });
    pay.actionWhenHaveNotFreeCount.Bind([&chip, &freeChip] {
        chip.SetActive(true);
        freeChip.SetActive(false);
    });
    auto& toasts = ui.Toasts();
    pay.callBackFailedToBought.Bind([&toasts, &ui] { toasts.InvokeEventShowToast(ui.Texts().Text("paid.notEnough")); });
    return {&pay, parts.button};
}

void BuildPaidActions(SceneObject& displayRoot, PlayScene& play, GameAssets& assets, ScreenAssets& screens,
                      Popups::PopupInGame::PopupInGame& display) {
    UiAssets& ui = screens.Ui();
    const EconomyConfig& economy = screens.Rewards().Economy();
    GameView::GameView& game = *play.gameView;
    SceneObject& group = SceneObject::Create("PaidActions", &displayRoot);
    Ui::Place(group, Ui::Box::Fill());
    auto& look = group.AddComponent<Platform::CanvasGroup>();
    look.SetBlocksRaycasts(true);

    display.attackBlocksAnim = &BuildAttackAnim(displayRoot, assets, screens);
    const float y = kBottomBar + kPaidButton / 2 + 40;
    // By the field's bottom corners, which keep to the middle of a wide window.
    PaidButton undo = MakePaidButton(group, "Undo", ShapeKind::Back, {0.5f, 0}, {-450, y}, economy.undo, assets, ui);
    PaidButton triple =
        MakePaidButton(group, "TripleBalls", ShapeKind::Ball, {0.5f, 0}, {-270, y}, economy.tripleBalls, assets, ui);
    PaidButton attack = MakePaidButton(group, "Attack", ShapeKind::Lightning, {0.5f, 0}, {450, y}, economy.attack, assets, ui);
    Ui::MakeLabel(triple.button->Owner(), {"x3", 28, true, ui.Style().palette.accent}, Ui::Box::At({1, 1}, {-8, -8}, {60, 36}));

    // What may be bought when: undo needs a shot to take back, and a shot is tripled once, before it flies.
    auto state = std::make_shared<std::pair<bool, bool>>(false, false);  // a shot this game, shooting now
    game.OnGameStart.Subscribe([state] { state->first = false; });
    game.onShooting.Bind([state, &look] {
        state->first = true;
        state->second = true;
        look.SetAlpha(0.35f);
        look.SetBlocksRaycasts(false);
    });
    game.onReadyShoot.Bind([state, &look] {
        state->second = false;
        look.SetAlpha(1);
        look.SetBlocksRaycasts(true);
    });
    auto* tripled = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall");
    SceneObject* counter = nullptr;
    if (SceneObject* top = displayRoot.FindChild("TopBar")) counter = top->FindChild("Diamond");
    for (const auto& [paid, allowed, action] :
         {std::tuple{undo, std::function<bool()>([state] { return state->first && !state->second; }),
                     std::function<void()>([&game] { game.TimeBackToLastShoot(); })},
          std::tuple{triple, std::function<bool()>([state, tripled] { return !state->second && !(tripled && tripled->Value()); }),
                     std::function<void()>([&game] { game.TripleBall(); })},
          std::tuple{attack, std::function<bool()>([state] { return !state->second; }),
                     std::function<void()>([&display] { display.ShowAttackBlocksAnim(); })}}) {
        auto* diamonds = Ui::Diamonds(assets);
        auto spent = std::make_shared<int>(0);
        ButtonDiamond::ButtonDiamond* pay = paid.pay;
        // Init-captures: clang before 16 cannot capture a structured binding by name.
        paid.button->onClick.Bind([pay, allowed = allowed, diamonds, spent] {
            if (!allowed()) return;
            *spent = diamonds ? diamonds->Value() : 0;
            pay->TriggerClick();
        });
        SceneObject& buttonObject = paid.button->Owner();
        pay->callBackBought.Bind([action = action, diamonds, spent, &buttonObject, counter, &screens, &assets] {
            action();
            assets.Progression().Count(Packs::Mission::MissionType::use_item);
            Packs::DataManager::DataManager::RequestCheckpoint();
            if (diamonds && diamonds->Value() < *spent && counter) Ui::FlyDiamonds(*counter, buttonObject, screens);
        });
    }
}

}  // namespace

void BuildPlayRewards(SceneObject& canvas, SceneObject& managerObject, PlayScene& play, GameAssets& assets, ScreenAssets& screens,
                      const GameModeRecord& mode, Popups::PopupWin::PopupWin& win,
                      Popups::PopupInGame::PopupInGame& display) {
    Ui::MakeIconFlyLayer(canvas, screens);
    if (mode.offersPaidActions) BuildPaidActions(display.Owner(), play, assets, screens, display);
    // Gifts and the reward bar come with passed levels.
    if (!mode.recordsLevelResults) return;
    SceneObject* counter = nullptr;
    if (SceneObject* top = display.Owner().FindChild("TopBar")) counter = top->FindChild("Diamond");
    Ui::MakeRewardPopups(managerObject, assets, screens, counter);
    win.giftMapStore = &screens.Rewards().Gifts();
    // Every won level's score fills the reward bar of the menu.
    auto* rewardScore = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("RewardNewScore");
    auto* score = assets.Game().score;
    if (rewardScore && score) play.gameView->actionOnWin.Bind([rewardScore, score] { rewardScore->AddInt(score->Value()); });
}

}  // namespace BrickVolley
