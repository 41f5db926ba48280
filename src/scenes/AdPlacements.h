// Where the game offers rewarded videos: the revive popup's continue, the add-ball offer of the
// ready-to-shoot bar and the doubled diamond reward.
#pragma once

#include <functional>
#include <string>

#include "scenes/UiBuilders.h"
#include "services/ButtonReward.h"

namespace Platform {
class Scene;
}

namespace Tolvaris::GameComponents::GameView {
class GameView;
}

namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward {
class PopupGetDiamondReward;
}

namespace BrickVolley {

class GameAssets;
class ServiceAssets;

// Text keys of a rewarded button's caption.
struct RewardedCaptions {
    std::string ready;     // a video can be watched
    std::string notReady;  // none is loaded: the button is off and says so
};

// Makes a templated button a rewarded-video button: its caption and state follow the video's
// readiness, a click shows the video, and onEarned runs once the video watched to its end has
// closed. A video closed early pays nothing and the button offers the next one.
Packs::AdsManager::ButtonReward& MakeRewardedButton(UiBuild::ButtonParts& parts, ServiceAssets& services,
                                                     RewardedCaptions captions, UiAssets& ui, std::function<void()> onEarned);

// The add-ball offer in place of the bar's hint: shown by UiReadyShootHelper's rule, it pays
// the configured balls once.
void BuildAddBallOffer(Platform::SceneObject& readyBar, Platform::SceneObject& hint,
                       Tolvaris::GameComponents::GameView::GameView& game, GameAssets& assets, ServiceAssets& services,
                       UiAssets& ui);

// The diamond reward popup's second button: a video watched to its end doubles the amount on
// offer and takes it at once; closed early, the amount stays as it was for the take button.
void MakeDoubleRewardButton(UiBuild::ButtonParts& parts,
                            Tolvaris::GameComponents::Popups::PopupGetDiamondReward::PopupGetDiamondReward& popup,
                            ServiceAssets& services, UiAssets& ui);

// The menu shows the banner and keeps the bottom of its canvas clear for it; play scenes hide it,
// so the field and the ready-to-shoot bar keep the whole screen.
void AddMenuBanner(Platform::Scene& scene, ServiceAssets& services);
void HideBannerInPlay(ServiceAssets& services);

}  // namespace BrickVolley
