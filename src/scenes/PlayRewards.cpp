// Building the play scene's rewards and paid actions.
#include "scenes/PlayRewards.h"

#include <functional>
#include <memory>
#include <utility>

#include "data/DataManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/widgets/CanvasGroup.h"
#include "scenes/MenuBuilders.h"
#include "scenes/ProgressionAssets.h"
#include "screens/ButtonDiamond.h"
#include "ui/TextFormat.h"

namespace BrickVolley {

using Platform::SceneObject;
namespace Ui = UiBuild;
using namespace Tolvaris::GameComponents;
using MapGenerator::GameModeRecord;

namespace {

// The attack: a flash over the field, then every block is weakened.
Popups::PopupInGame::AttackBallAnim::AttackBlocksAnim& BuildAttackAnim(SceneObject& displayRoot, GameAssets& assets,
                                                                        ScreenAssets& screens) {
    // The overlay is built once and kept under the popup's root. Its callBack does the damage
    // through the game view holder, so the blocks lose strength only when the animation reports
    // back, not when the button is pressed.
    UiAssets& ui = screens.Ui();
    const UiPalette& palette = ui.Style().palette;
    SceneObject& object = SceneObject::Create("AttackAnim", &displayRoot);
    Ui::Place(object, Ui::Box::Fill());
    // The group switches off raycasts for everything under it, so the icon and the text can't
    // swallow presses meant for the field or the buttons behind.
    object.AddComponent<Platform::CanvasGroup>().SetBlocksRaycasts(false);
    Ui::MakePanel(object, "Flash", Ui::Box::Fill(), Platform::Color{1, 0.71f, 0.28f, 0.18f}, 0).SetRaycastTarget(false);
    Ui::MakeIcon(object, "Lightning", ShapeKind::Lightning, Ui::Box::At({0.5f, 0.5f}, {0, 80}, {260, 260}), palette.accent);
    Ui::MakeTextLabel(object, "paid.attack", {"", 80, true, palette.accent}, ui, Ui::Box::At({0.5f, 0.5f}, {0, -120}, {900, 110}));
    object.AddComponent<Platform::Animator>().SetController(&screens.Banner());
    auto& anim = object.AddComponent<Popups::PopupInGame::AttackBallAnim::AttackBlocksAnim>();
    anim.animLength = 0.8f;
    auto& holder = assets.GameViewHolder();
    anim.callBack.Bind([&holder] { holder.AttackAllBlocks(); });
    // Starts inactive, so the flash and the text stay off the field until the attack is bought.
    object.SetActive(false);
    return anim;
}

// Both pointers refer to components on the same scene object, which owns them. Copying the struct
// copies only the pointers, and they must not be used once that object is destroyed.
struct PaidButton {
    ButtonDiamond::ButtonDiamond* pay = nullptr;
    Platform::Button* button = nullptr;
};

// A rounded box with the action's icon (and a badge beside it when set) and, under it, its price
// with a diamond or the word for free.
PaidButton MakePaidButton(SceneObject& parent, const std::string& name, ShapeKind icon, const std::string& badge,
                          const Ui::Box& box, const PaidActionPrice& price, GameAssets& assets, UiAssets& ui,
                          const PaidActionsLayout& layout) {
    const UiPalette& palette = ui.Style().palette;
    Platform::Image& back = Ui::MakePanel(parent, name, box, palette.panel, layout.cornerRadius);
    back.SetOutlineWidth(2);
    back.SetOutlineColor(palette.line);
    SceneObject& object = back.Owner();
    auto& button = object.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&back);
    object.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>().elements = {&ui.PressSound(),
                                                                                                  &ui.PressZoom()};
    const float iconX = badge.empty() ? 0 : -layout.badgeShift;
    Ui::MakeIcon(object, "Icon", icon, Ui::Box::At({0.5f, 0.5f}, {iconX, layout.iconY}, {layout.iconSize, layout.iconSize}),
                 palette.text);
    if (!badge.empty()) {
        Ui::MakeLabel(object, {badge, layout.textSize, true, palette.accent},
                      Ui::Box::At({0.5f, 0.5f}, {iconX + layout.iconSize / 2 + layout.badgeSize.x / 2, layout.iconY}, layout.badgeSize))
            .Owner()
            .SetName("Badge");
    }
    auto& pay = object.AddComponent<ButtonDiamond::ButtonDiamond>();
    pay.currentDiamond = Ui::Diamonds(assets);
    pay.freeCount = price.freeUsesValue.empty() ? nullptr
                                                : assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(price.freeUsesValue);
    pay.cost = price.cost;

    // The price ends just right of the middle, the diamond after it, so the pair looks centred.
    const Ui::Box row = Ui::Box::At({0.5f, 0}, {0, layout.priceY}, layout.priceSize);
    SceneObject& chip = SceneObject::Create("Price", &object);
    Ui::Place(chip, row);
    const float split = layout.diamondSize / 2;
    Platform::Text& cost = Ui::MakeLabel(chip, {"", layout.textSize, true, palette.text, Platform::TextAlign::Right},
                                         {{0, 0}, {0.5f, 1}, {split / 2, 0}, {split, 0}});
    Ui::MakeIcon(chip, "Diamond", ShapeKind::Diamond,
                 Ui::Box::At({0.5f, 0.5f}, {split + layout.diamondSize / 2 + 4, 0}, {layout.diamondSize, layout.diamondSize}),
                 palette.primary);
    SceneObject& freeChip = Ui::MakePanel(object, "Free", row, palette.accent, layout.priceSize.y / 2).Owner();
    freeChip.GetComponent<Platform::Image>()->SetRaycastTarget(false);
    Ui::MakeTextLabel(freeChip, "paid.free", {"", layout.textSize, true, palette.board}, ui);
    pay.actionSetCostInt.Bind([&cost](int value) { cost.SetContent(Packs::FormatGrouped(value)); });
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
    return {&pay, &button};
}

// A triple bought at this ready-to-shoot stays through an undo (the game keeps it in the position
// undo goes back to), unless that position has a tripled shot of its own: the undo then gives the
// price back. Returns the undo action; binds before the paid buttons' own bindings so that the
// price is read before it is taken.
std::function<void()> UndoRefundingABoughtTriple(GameView::GameView& game, const PaidButton& triple, GameAssets& assets,
                                                 UiAssets& ui) {
    struct Paid {
        bool refundOnUndo = false;  // bought at this ready-to-shoot over an undo position tripled already
        int freeUses = 0;           // what it took
        int diamonds = 0;
    };
    auto paid = std::make_shared<Paid>();
    auto* diamonds = Ui::Diamonds(assets);
    auto* freeUses = triple.pay->freeCount;
    auto read = [diamonds, freeUses] {
        return std::pair{freeUses ? freeUses->Value() : 0, diamonds ? diamonds->Value() : 0};
    };
    auto before = std::make_shared<std::pair<int, int>>();
    triple.button->onClick.Bind([before, read] { *before = read(); });
    triple.pay->callBackBought.Bind([&game, paid, before, read] {
        const auto [free, owned] = read();
        *paid = {game.CanTimeBack() && game.TimeBackTripled(), before->first - free, before->second - owned};
    });
    game.onShooting.Bind([paid] { paid->refundOnUndo = false; });
    auto& toasts = ui.Toasts();
    return [&game, paid, diamonds, freeUses, &toasts, &ui] {
        const bool refund = paid->refundOnUndo;
        paid->refundOnUndo = false;
        game.TimeBackToLastShoot();
        if (!refund) return;
        if (freeUses) freeUses->AddInt(paid->freeUses);
        if (diamonds) diamonds->AddInt(paid->diamonds);
        toasts.InvokeEventShowToast(ui.Texts().Text("paid.tripleRefunded"));
    };
}

void BuildPaidActions(SceneObject& displayRoot, PlayScene& play, GameAssets& assets, ScreenAssets& screens,
                      Popups::PopupInGame::PopupInGame& display) {
    UiAssets& ui = screens.Ui();
    const EconomyConfig& economy = screens.Rewards().Economy();
    const PaidActionsLayout& layout = screens.Layout().paidActions;
    GameView::GameView& game = *play.gameView;
    display.attackBlocksAnim = &BuildAttackAnim(displayRoot, assets, screens);
    // In the ready-to-shoot bar beside the pad, off the board: the cannon, its count and the
    // returning balls stay in sight. The bar hides them while balls fly.
    SceneObject* bar = displayRoot.FindChild("BottomBar");
    SceneObject* ready = bar ? bar->FindChild("Ready") : nullptr;
    if (!ready) return;
    SceneObject& group = SceneObject::Create("PaidActions", ready);
    Ui::Place(group, Ui::Box::Fill());

    const Platform::Vector2 size = layout.buttonSize;
    const float left = layout.edgeInset + size.x / 2;
    PaidButton undo = MakePaidButton(group, "Undo", ShapeKind::Back, "", Ui::Box::At({0, 0}, {left, layout.y}, size),
                                     economy.undo, assets, ui, layout);
    PaidButton triple = MakePaidButton(group, "TripleBalls", ShapeKind::Ball, "x3",
                                       Ui::Box::At({0, 0}, {left + size.x + layout.gap, layout.y}, size), economy.tripleBalls,
                                       assets, ui, layout);
    PaidButton attack = MakePaidButton(group, "Attack", ShapeKind::Lightning, "", Ui::Box::At({1, 0}, {-left, layout.y}, size),
                                       economy.attack, assets, ui, layout);

    // What may be bought when: undo needs a position to go back to, and a shot is tripled once,
    // before it flies. An undo that cannot be used looks so and takes no click.
    auto shooting = std::make_shared<bool>(false);
    game.onShooting.Bind([shooting] { *shooting = true; });
    auto& undoLook = undo.button->Owner().AddComponent<Platform::CanvasGroup>();
    auto showUndo = [&game, button = undo.button, &undoLook, dim = layout.disabledAlpha] {
        const bool can = game.CanTimeBack();
        button->SetInteractable(can);
        undoLook.SetAlpha(can ? 1 : dim);
    };
    showUndo();
    game.onReadyShoot.Bind([shooting, showUndo] {
        *shooting = false;
        showUndo();
    });
    auto* tripled = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall");
    auto undoRefundingTriple = UndoRefundingABoughtTriple(game, triple, assets, ui);
    SceneObject* counter = nullptr;
    if (SceneObject* top = displayRoot.FindChild("TopBar")) counter = top->FindChild("Diamond");
    for (const auto& [paid, allowed, action] :
         {std::tuple{undo, std::function<bool()>([&game] { return game.CanTimeBack(); }),
                     undoRefundingTriple},
          std::tuple{triple, std::function<bool()>([shooting, tripled] { return !*shooting && !(tripled && tripled->Value()); }),
                     std::function<void()>([&game] { game.TripleBall(); })},
          std::tuple{attack, std::function<bool()>([shooting] { return !*shooting; }),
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
}

}  // namespace BrickVolley
