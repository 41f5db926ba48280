// The popups laid over the field when a game ends or pauses: win with its star row, game over,
// revive, pause; and the particle view of their celebrations.
#pragma once

#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "progression/AnalyticController.h"
#include "progression/GiftMapStore.h"
#include "screens/StarView.h"
#include "ui/Popup.h"
#include "ui/PopupEvent.h"

namespace Tolvaris::GameComponents::Popups::PopupWin {

class PopupWin : public Packs::Popup::Popup {
public:
    // A won gift level (every tenth) opens the gift popup over this one; the completed level is logged.
    void OnOpen() override;
    void TriggerNext();

    Packs::Analytics::AnalyticController* analyticController = nullptr;
    Platform::BoundEvent<> actionNext;
    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;  // the level just played
    const GiftMapStore::IGiftMapStore* giftMapStore = nullptr;     // which levels carry a gift
    Packs::Popup::PopupEvent* popupEvent = nullptr;

private:
    void OpenGiftOfTheLevel();
};

class ListStarView : public Platform::Component {
public:
    // Stars 0..starOnIndex lit, the rest unlit.
    void SetStarCount(int starOnIndex);

    std::vector<Platform::ObjectPtr<ScoreProgressView::StarView>> listStar;
};

class ListStarViewAnim : public Platform::Component {
public:
    // Lights the row one star after the other, delayEachStar apart.
    void SetStarCount(int star);

    Platform::ObjectPtr<ListStarView> listStarView;
    float delayEachStar = 0.35f;  // seconds

private:
    Platform::FrameRoutine IeShowStars(int star);

    Platform::RoutineHandle _routine;
};

}  // namespace Tolvaris::GameComponents::Popups::PopupWin

namespace Tolvaris::GameComponents::Popups::PopupGameOver {

class PopupGameOver : public Packs::Popup::Popup {
public:
    void TriggerReload();
    void BackToMain();

    Platform::BoundEvent<> actionReload;
};

}  // namespace Tolvaris::GameComponents::Popups::PopupGameOver

namespace Tolvaris::GameComponents::Popups::PopupRevive {

// Offered when a game is lost while it has continues left; once they are used up, a loss goes
// straight to the game-over popup.
class PopupRevive : public Packs::Popup::Popup {
public:
    void BackToMain();
    // Opens itself and counts a continue while the game has one left; otherwise opens gameOver.
    void OfferOrGiveUp();
    // A new game has all its continues again.
    void ResetForNewGame() { _revivesUsed = 0; }
    int RevivesLeft() const { return revivesPerGame - _revivesUsed; }

    int revivesPerGame = 1;                                  // continues offered per game
    PopupGameOver::PopupGameOver* gameOver = nullptr;        // where a loss goes once they are used

private:
    int _revivesUsed = 0;  // in the running game
};

}  // namespace Tolvaris::GameComponents::Popups::PopupRevive

namespace Tolvaris::GameComponents::Popups::PopupPause {

// The only popup that stops time: 0 while open, 1 again however it is left.
class PopupPause : public Packs::Popup::Popup {
public:
    using Popup::Close;
    void Open() override;
    void Close() override;
    void ResumeGame();
    void ToogleVolume() { actionToggleVolume.Invoke(); }
    void BackToMain();
    void TriggerWhenClickButtonRetry();
    // Retired; says so.
    void RetryGame();

    Platform::BoundEvent<> actionToggleVolume;
    std::vector<Platform::BoundEvent<>> actionRetry;
};

}  // namespace Tolvaris::GameComponents::Popups::PopupPause

namespace GameComponents::CongratsParticle {

class ParticleView : public Platform::Component {
public:
    void Play();
    void Play(Platform::Vector3 worldPosition);
    void Emit(int count, Platform::Vector3 worldPosition);

    Platform::ObjectPtr<Platform::ParticleSystem> ps;
    Platform::BoundEvent<> onPlay;
};

}  // namespace GameComponents::CongratsParticle
