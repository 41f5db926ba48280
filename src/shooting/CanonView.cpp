// Firing, catching, recalling and tripling balls.
#include "shooting/CanonView.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

namespace Tolvaris::GameComponents::CanonView {

using Platform::Vector2;

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
// A missing anchor yields the fallback instead of failing.
float XOf(const Platform::ObjectPtr<Platform::SceneObject>& object, float fallback) {
    return object ? object->GetTransform().Position().x : fallback;
}
}  // namespace

void CanonView::Awake() {
    if (ballView) ballView->Inactive();
}

void CanonView::OnEnable() {
    onShowCount.Invoke(ShownCount());
    // Optional: without the saved count the canon counts its balls itself.
    if (!currentBallCount) return;
    // The handler captures this, so OnDisable drops the connection.
    _countChanged = currentBallCount->SubscribeOnDataChanged([this](int) { ShowCount(); });
}

void CanonView::OnDisable() { _countChanged.Reset(); }

int CanonView::ShownCount() const { return Tripled() ? _tripledCount : HeldCount(); }

void CanonView::ShowCount() {
    const int shown = ShownCount();
    if (Platform::SceneObject* label = ballNumberView.Get()) label->SetActive(shown > 0);
    onShowCount.Invoke(shown);
}

// Without currentBallCount this does nothing and HeldCount reads 0; no other copy is kept.
void CanonView::SetHeldCount(int count) {
    if (currentBallCount) currentBallCount->SetValue(count);
}

void CanonView::Setup(int requested) {
    const int ballCount = std::clamp(requested, 0, kMaxBallCount);
    // Must come before the new count is set: it stops the firing and adds the flying balls to the
    // held count, which is then overwritten.
    RecallBall();
    // Every ball of the game is made now rather than one by one in the frames of the first shot.
    if (ballView && ballCount > 0) _pooler.GetPooler(ballView).Reserve(ballView, static_cast<size_t>(ballCount), ballStore.Get());
    // The count given is a whole one: a tripling left over from an earlier game or turn would
    // otherwise divide it at the next ready-to-shoot.
    if (enableTripleBall) enableTripleBall->SetValue(false);
    SetHeldCount(ballCount);
    // Called directly too, because the subscription exists only while enabled.
    ShowCount();
    const float x = XOf(centerAnchor, GetTransform().Position().x);
    const float y = bottomAnchor ? bottomAnchor->GetTransform().Position().y : GetTransform().Position().y;
    GetTransform().SetPosition({x, y, 0});
}

int CanonView::ActiveBallCount() const {
    if (!ballView) return 0;
    return _pooler.GetPooler(ballView).CountActive();
}

bool CanonView::Bouncing() const { return ActiveBallCount() > 0; }

// Stays constant through a shot: of 5 balls with one caught, one flying and three unfired, 1 + 1 +
// 3 = 5.
int CanonView::BallCountRemain() const { return HeldCount() + ActiveBallCount() + _ballCountWaitingToShoot; }

Vector2 CanonView::WorldPosition() const { return GetTransform().Position().XY(); }

void CanonView::SetWorldPosition(Vector2 position) { GetTransform().SetPosition({position.x, position.y, 0}); }

Vector2 CanonView::ShootPoint() const {
    return shootPoint ? shootPoint->GetTransform().Position().XY() : WorldPosition();
}

// The limits may be given in either order. If one is missing, x itself becomes an end of the range
// and passes unchanged.
void CanonView::UpdateCanonPosition(float x) {
    const Platform::Vector3 now = GetTransform().Position();
    const float left = XOf(limitLeft, x);
    const float right = XOf(limitRight, x);
    GetTransform().SetPosition({Platform::Mathf::Clamp(x, std::min(left, right), std::max(left, right)), now.y, now.z});
}

void CanonView::Shoot(Vector2 direction) {
    // Both tests are needed: between two launches the field can be empty, and after the last one
    // balls still fly.
    if (_shooting || Bouncing()) {
        Platform::Log::Warning(std::string("Cannot Shoot Because Shooting:") + Flag(_shooting) + "; Bouncing:" +
                               Flag(Bouncing()));
        return;
    }
    _pooler.InActiveAll();
    _everShot = true;
    _coShoot = StartRoutine(IeShoot(direction));
}

Platform::FrameRoutine CanonView::IeShoot(Vector2 direction) {
    // Read once, so every ball leaves from the same point even if the first landing moves the
    // cannon during the firing.
    const Vector2 shootPosition = ShootPoint();
    if (needUpdateCanonPosition) needUpdateCanonPosition->SetValue(true);
    _shooting = true;
    // Taken before the count is zeroed; balls caught while firing raise the held count but not n,
    // so they are not fired again.
    const int n = HeldCount();
    SetHeldCount(0);
    ShowCount();
    for (int i = 0; i < n; ++i) {
        _ballCountWaitingToShoot = n - i - 1;
        if (ballView) {
            if (BallView::BallView* ball = _pooler.GetObj(ballView, ballStore.Get()))
                ball->Shoot({shootPosition.x, shootPosition.y, 0}, direction);
        }
        // Also waits after the last ball, so Shooting stays true one interval longer.
        co_await Platform::WaitSeconds(deltaTimeShootBall);
    }
    _shooting = false;
}

void CanonView::RecallBall() {
    if (!_everShot) return;
    // A stopped routine never reaches its own last line, so _shooting and the waiting count are
    // reset below.
    StopRoutine(_coShoot);
    int active = 0;
    if (ballView) {
        for (Packs::PoolerPack::IObjPooler* ball : _pooler.GetPooler(ballView).ListActive()) {
            onBallRecallAtWorldPosition.Invoke(static_cast<BallView::BallView*>(ball)->WorldPosition());
            ++active;
        }
    }
    // Summed before the pool is emptied and the waiting count cleared: 2 held, 3 flying and 5
    // waiting give 10. A second call adds nothing.
    SetHeldCount(HeldCount() + active + _ballCountWaitingToShoot);
    _pooler.InActiveAll();
    _shooting = false;
    _ballCountWaitingToShoot = 0;
}

void CanonView::TripleBall() {
    if (_shooting || Bouncing()) {
        Platform::Log::Warning(std::string("Cannot Triple Ball While Shooting:") + Flag(_shooting) + "; Bouncing:" +
                               Flag(Bouncing()));
        return;
    }
    // Set before the flag and the held count, whose change makes ShowCount read it: 10 held balls
    // show 30.
    _tripledCount = HeldCount() * 3;
    if (enableTripleBall) enableTripleBall->SetValue(true);
    SetHeldCount(_tripledCount);
    ShowCount();
    OnUseTripleBall();
}

// Divides only held balls, so call it once all are home: 30 become 10, and 31 also become 10.
void CanonView::TryResetTripleBall() {
    if (!enableTripleBall || !enableTripleBall->Value()) return;
    enableTripleBall->SetValue(false);
    SetHeldCount(HeldCount() / 3);
    ShowCount();
}

void CanonView::AddBall(int bonus) {
    // Owned stays within the limit, so that every snapshot of the game can be resumed.
    const int64_t most = int64_t{kMaxBallCount} * (enableTripleBall && enableTripleBall->Value() ? 3 : 1);
    const int64_t elsewhere = int64_t{BallCountRemain()} - HeldCount();
    // With 4000 balls flying or waiting and a limit of 10000, at most 6000 are held. 64-bit sums
    // cannot overflow, and the inner max keeps the upper bound from falling below 0, as std::clamp
    // requires.
    const int64_t held = std::clamp<int64_t>(int64_t{HeldCount()} + bonus, 0, std::max<int64_t>(0, most - elsewhere));
    SetHeldCount(static_cast<int>(held));
}

void BorderBottomView::TriggerWhenHaveTrigger(Platform::Collider2D& collider) {
    Platform::Rigidbody2D* body = collider.AttachedRigidbody();
    auto* ball = body ? body->Owner().GetComponent<BallView::BallView>() : nullptr;
    // Rising balls pass, so a launch through the line is not caught.
    if (!ball || body->Velocity().y >= 0) return;
    onBallCollideBottomAtPosition.Invoke(ball->WorldPosition());
    ball->Inactive();
    if (currentBallCount) currentBallCount->AddInt(1);
    // Only the first landing of a shot moves the cannon; IeShoot sets the flag again.
    if (needUpdateCanonPosition && needUpdateCanonPosition->Value()) {
        needUpdateCanonPosition->SetValue(false);
        if (canonView) canonView->UpdateCanonPosition(body->Position().x);
    }
}

}  // namespace Tolvaris::GameComponents::CanonView
