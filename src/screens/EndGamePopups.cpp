// What the end-of-game and pause popups do themselves.
#include "screens/EndGamePopups.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "progression/PopupGiftReceive.h"
#include "ui/PopupManager.h"

namespace Tolvaris::GameComponents::Popups {

namespace {
// Gives the win, game-over, revive and pause popups their own behaviour, and plays the
// congratulation particles. The popups announce the player's choice through events or load the
// menu scene directly. Pausing works through the global time scale, so the ways out of the pause
// popup set it back to 1.
constexpr const char* kMenuScene = "Main";
}

void PopupWin::PopupWin::OnOpen() {
    Popup::OnOpen();
    OpenGiftOfTheLevel();
    if (analyticController && levelIndex) analyticController->LogCompleteLevel(levelIndex->Value());
}

// Opens the gift popup only when the store has a gift for this level; a missing link or no gift
// simply leaves the win popup as it is.
void PopupWin::PopupWin::OpenGiftOfTheLevel() {
    if (!giftMapStore || !levelIndex || !popupEvent) return;
    const GiftMapStore::GiftType gift = giftMapStore->GetGift(levelIndex->Value());
    if (gift == GiftMapStore::GiftType::None) return;
    Packs::Popup::PopupManager* manager = popupEvent->PopupManager.Get();
    if (!manager) return;
    if (auto* popup = manager->GetPopup<PopupGiftReceive::PopupGiftReceive>()) popup->Open(gift);
}

void PopupWin::PopupWin::TriggerNext() {
    Close();
    actionNext.Invoke();
}

// Takes the index of the last lit star, not a count: 2 lights three stars and -1 lights none.
void PopupWin::ListStarView::SetStarCount(int starOnIndex) {
    for (size_t i = 0; i < listStar.size(); ++i) {
        if (ScoreProgressView::StarView* star = listStar[i].Get()) star->SetActive(static_cast<int>(i) <= starOnIndex);
    }
}

// Stops the running sequence first, so two of them never set the same stars in turn.
void PopupWin::ListStarViewAnim::SetStarCount(int star) {
    StopRoutine(_routine);
    _routine = StartRoutine(IeShowStars(star));
}

Platform::FrameRoutine PopupWin::ListStarViewAnim::IeShowStars(int star) {
    ListStarView* view = listStarView.Get();
    if (!view) co_return;
    view->SetStarCount(0);
    for (int i = 0; i < star; ++i) {
        // The pointer is fetched again on each pass because the view may have been destroyed
        // during the wait. For 3 stars the passes send 0, 1 and 2, one delay apart.
        if (ListStarView* live = listStarView.Get()) live->SetStarCount(i);
        co_await Platform::WaitSeconds(delayEachStar);
    }
}

void PopupGameOver::PopupGameOver::TriggerReload() {
    Close();
    actionReload.Invoke();
}

void PopupGameOver::PopupGameOver::BackToMain() { Platform::Scenes::LoadScene(kMenuScene); }

void PopupRevive::PopupRevive::BackToMain() { Platform::Scenes::LoadScene(kMenuScene); }

// The revive is counted when it is offered, not when it is accepted, so a declined offer uses one
// up too. Once none are left, control passes to the game-over popup.
void PopupRevive::PopupRevive::OfferOrGiveUp() {
    if (RevivesLeft() > 0) {
        ++_revivesUsed;
        Open();
        return;
    }
    if (gameOver) gameOver->Open();
    else Platform::Log::Error("The revive popup has no game-over popup to open", this);
}

void PopupPause::PopupPause::Open() {
    Popup::Open();
    Platform::Time::SetTimeScale(0);
}

void PopupPause::PopupPause::Close() {
    Popup::Close();
    Platform::Time::SetTimeScale(1);
}

void PopupPause::PopupPause::ResumeGame() {
    Close();
    Platform::Time::SetTimeScale(1);
}

void PopupPause::PopupPause::BackToMain() {
    // The time scale outlives the scene, so it is restored before loading; otherwise the menu
    // would start with game time stopped.
    Platform::Time::SetTimeScale(1);
    Platform::Scenes::LoadScene(kMenuScene);
}

// Time runs again before the retry actions are invoked, so whatever they start is not frozen. The
// popup is not closed here.
void PopupPause::PopupPause::TriggerWhenClickButtonRetry() {
    Platform::Time::SetTimeScale(1);
    for (Platform::BoundEvent<>& action : actionRetry) action.Invoke();
}

void PopupPause::PopupPause::RetryGame() { Platform::Log::Error("This Method Is Obsolete!", this); }

}  // namespace Tolvaris::GameComponents::Popups

namespace GameComponents::CongratsParticle {

void ParticleView::Play() {
    if (Platform::ParticleSystem* system = ps.Get()) system->Play();
    onPlay.Invoke();
}

// Moves this view's own object, then plays, so the listeners of onPlay find it at the new place.
void ParticleView::Play(Platform::Vector3 worldPosition) {
    GetTransform().SetPosition(worldPosition);
    Play();
}

// Adds a burst of particles without invoking onPlay, unlike Play.
void ParticleView::Emit(int count, Platform::Vector3 worldPosition) {
    GetTransform().SetPosition(worldPosition);
    if (Platform::ParticleSystem* system = ps.Get()) system->Emit(count);
}

}  // namespace GameComponents::CongratsParticle
