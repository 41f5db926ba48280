// Wiring the rewarded-video buttons.
#include "scenes/AdPlacements.h"

#include <memory>

#include "data/SavedDataObjects.h"
#include "play/GameView.h"
#include "progression/PopupGetDiamondReward.h"
#include "scenes/GameAssets.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/widgets/RectTransform.h"
#include "scenes/ServiceAssets.h"
#include "services/localize/TextLocalize.h"
#include "services/BannerSizeViewUI.h"
#include "services/UiReadyShootHelper.h"

namespace BrickVolley {

Packs::AdsManager::ButtonReward& MakeRewardedButton(UiBuild::ButtonParts& parts, ServiceAssets& services,
                                                     RewardedCaptions captions, UiAssets& ui, std::function<void()> onEarned) {
    Platform::Button* button = parts.button;
    Packs::TextLocalize::TextLocalize* caption = parts.captionText;
    // The caption's text is swapped, not its content, so a language switch keeps the right one.
    auto show = [caption](const Packs::TextLocalize::TextLocalizeData* text) {
        if (!caption || !text) return;
        caption->data = text;
        caption->UpdateText();
    };
    auto& reward = button->Owner().AddComponent<Packs::AdsManager::ButtonReward>();
    reward.adsManager = &services.Ads();
    reward.onRewardReady.Bind([button, show, text = ui.Texts().Find(captions.ready)] {
        show(text);
        button->SetInteractable(true);
    });
    reward.onRewardNotReady.Bind([button, show, text = ui.Texts().Find(captions.notReady)] {
        show(text);
        button->SetInteractable(false);
    });
    // The reward is paid when the video has closed, so the game goes on in front of the player.
    auto earned = std::make_shared<bool>(false);
    reward.onRewardOpen.Bind([earned, button] {
        *earned = false;
        button->SetInteractable(false);
    });
    reward.onRewardSuccess.Bind([earned] { *earned = true; });
    reward.onRewardClosed.Bind([earned, onEarned, &reward] {
        const bool paid = *earned;
        *earned = false;
        reward.CheckAndProcessRewardLoaded();
        if (paid && onEarned) onEarned();
    });
    reward.onRewardFailedOpen.Bind([&reward] { reward.CheckAndProcessRewardLoaded(); });
    button->OnClick.Subscribe([&reward] { reward.ShowReward(); });
    return reward;
}

void BuildAddBallOffer(Platform::SceneObject& readyBar, Platform::SceneObject& hint,
                       Tolvaris::GameComponents::GameView::GameView& game, GameAssets& assets, ServiceAssets& services,
                       UiAssets& ui) {
    using Tolvaris::GameComponents::Popups::PopupInGame::UiReadyToShoot::UiReadyShootHelper;
    const AdPlacementValues& values = services.Placements();
    UiBuild::ButtonParts offer = UiBuild::MakeButton(
        readyBar, {"AddBallOffer", "ads.addBalls", UiBuild::ButtonRole::Primary, UiBuild::Box::At({0.5f, 1}, {0, -34}, {620, 60})}, ui);
    offer.caption->SetFontSize(30);
    if (offer.captionText) offer.captionText->SetCount(values.addBallCount);
    readyBar.SetActive(false);
    auto& helper = readyBar.AddComponent<UiReadyShootHelper>();
    helper.score = assets.Game().score;
    helper.adsManager = &services.Ads();
    helper.currentDiamond = assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Diamonds");
    helper.groupTwoButton = &hint;
    helper.groupAddBall = &offer.button->Owner();
    helper.maxDiamondShowAddBallUi = values.maxDiamondShowAddBallUi;
    const int balls = values.addBallCount;
    MakeRewardedButton(offer, services, {"ads.addBalls", "ads.noAd"}, ui, [&game, balls] { game.AddBall(balls); });
    // The offer is used by the click, whatever the video then does.
    offer.button->OnClick.Subscribe([&helper] { helper.TriggerTurnOffBecauseClicked(); });
    readyBar.SetActive(true);
}

void MakeDoubleRewardButton(UiBuild::ButtonParts& parts,
                            Tolvaris::GameComponents::Popups::PopupGetDiamondReward::PopupGetDiamondReward& popup,
                            ServiceAssets& services, UiAssets& ui) {
    MakeRewardedButton(parts, services, {"ads.doubleDiamonds", "ads.noAd"}, ui, [&popup] {
        // Paid once: the take that follows closes the offer.
        if (!popup.Showing() || popup.Closing()) return;
        if (Packs::DataManager::SavedDataIntObject* offer = popup.diamondInPopupGetDiamond) offer->SetValue(offer->Value() * 2);
        popup.TriggerGetDiamond();
    });
}

namespace {
// Keeps the bottom edge of a rectangle on the top of the banner area (a sibling under the same
// canvas), so that nothing of it lies under the banner.
class StayAboveBannerArea : public Platform::Component {
public:
    void LateUpdate() override {
        Platform::RectTransform* below = area.Get();
        Platform::RectTransform* above = content.Get();
        if (!below || !above) return;
        const float bottom = below->GetRect().height;
        if (above->OffsetMin().y != bottom) above->SetOffsetMin({above->OffsetMin().x, bottom});
    }

    Platform::ObjectPtr<Platform::RectTransform> area;     // the banner's strip
    Platform::ObjectPtr<Platform::RectTransform> content;  // what must stay clear of it
};
}  // namespace

void AddMenuBanner(Platform::Scene& scene, ServiceAssets& services) {
    Platform::SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) return;
    // An empty strip at the bottom as high as the banner: the menu's column stands on it.
    auto& area = Platform::SceneObject::Create("BannerArea", canvas);
    area.SetActive(false);
    Platform::RectTransform& rect = UiBuild::Place(area, {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}});
    auto& view = area.AddComponent<Packs::AdsManager::BannerSizeViewUI>();
    view.adsManager = &services.Ads();
    view.bannerRect = &rect;
    if (Platform::SceneObject* column = canvas->FindChild("Column")) {
        auto& clear = area.AddComponent<StayAboveBannerArea>();
        clear.area = &rect;
        clear.content = column->GetComponent<Platform::RectTransform>();
    }
    area.SetActive(true);
    services.Ads().ShowBanner();
}

void HideBannerInPlay(ServiceAssets& services) { services.AdsController().HideBanner(); }

}  // namespace BrickVolley
