// The cannon: holds the player's balls, fires them one per interval, calls them back.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/SceneObject.h"
#include "shooting/BallView.h"
#include "shooting/ICanonView.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::CanonView {

class CanonView : public Platform::Component, public ICanonView {
public:
    // The most balls the cannon owns (three times as many fly in a tripled shot): far beyond any
    // game, and few enough that a saved game's balls are made in a moment.
    static constexpr int kMaxBallCount = 10'000;

    // The ball template standing in the scene starts hidden, so its copies do too.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Holds ballCount balls (at most kMaxBallCount), at the start point, every ball called back.
    void Setup(int ballCount) override;
    void Shoot(Platform::Vector2 direction) override;
    Platform::Vector2 WorldPosition() const override;
    void SetWorldPosition(Platform::Vector2 position) override;
    Platform::Vector2 ShootPoint() const override;
    bool Shooting() const override { return _shooting; }
    bool Bouncing() const override;
    void UpdateCanonPosition(float x) override;
    int BallCountRemain() const override;
    // The count a resumed game sets up with: through a tripled shot, what it divides back to.
    int BaseBallCountRemain() const { return Tripled() ? BallCountRemain() / 3 : BallCountRemain(); }
    bool Tripled() const { return enableTripleBall && enableTripleBall->Value(); }

    // Every ball back at once, counted into the cannon; nothing before the first shot.
    void RecallBall();
    // Triples the held count for one shot; refused while a shot runs.
    void TripleBall();
    // At ready-to-shoot: ends a tripled shot (whole division by 3).
    void TryResetTripleBall();
    // Stops at kMaxBallCount owned.
    void AddBall(int bonus);
    void OnUseTripleBall() { onUseTripleBall.Invoke(); }
    // What the count label reads: the held count, or through a tripled shot the count it was
    // tripled to, so balls coming home do not add to the announced shot.
    int ShownCount() const;
    int ActiveBallCount() const;
    Packs::PoolerPack::Pooler& BallPool() { return _pooler; }

    Platform::ObjectPtr<Platform::SceneObject> bottomAnchor;   // its y: the start height
    Platform::ObjectPtr<Platform::SceneObject> centerAnchor;   // its x: the start x
    Platform::ObjectPtr<Platform::SceneObject> shootPoint;     // balls leave from here
    Platform::ObjectPtr<Platform::SceneObject> ballStore;      // parent of the balls
    Packs::DataManager::SavedDataIntObject* currentBallCount = nullptr;       // balls held
    Packs::DataManager::SavedDataBoolObject* needUpdateCanonPosition = nullptr;  // until the first landing
    Packs::DataManager::SavedDataBoolObject* enableTripleBall = nullptr;      // a tripled shot runs
    BallView::BallView* ballView = nullptr;                    // the ball template
    Platform::ObjectPtr<Platform::SceneObject> ballNumberView; // the count label, shown above 0
    float deltaTimeShootBall = 0.08f;                          // seconds between two balls
    Platform::BoundEvent<Platform::Vector3> onBallRecallAtWorldPosition;
    Platform::ObjectPtr<Platform::SceneObject> limitLeft;      // leftmost x
    Platform::ObjectPtr<Platform::SceneObject> limitRight;     // rightmost x
    Platform::BoundEvent<> onUseTripleBall;
    Platform::BoundEvent<int> onShowCount;                     // the label's text: ShownCount

private:
    Platform::FrameRoutine IeShoot(Platform::Vector2 direction);
    int HeldCount() const { return currentBallCount ? currentBallCount->Value() : 0; }
    void SetHeldCount(int count);
    // The label follows the held count and the tripling.
    void ShowCount();

    mutable Packs::PoolerPack::Pooler _pooler;  // the balls; looking one up may add its store
    Platform::RoutineHandle _coShoot;      // the last shot's firing routine
    bool _everShot = false;                // _coShoot has been set
    int _ballCountWaitingToShoot = 0;      // of the running shot, not yet fired
    bool _shooting = false;                // the firing routine runs
    int _tripledCount = 0;                 // the held count right after the last tripling
    Platform::ScopedConnection _countChanged;  // the label follows the count
};

// The catcher on the bottom line: balls coming down leave the field and return to the cannon.
class BorderBottomView : public Platform::Component {
public:
    // Every trigger contact of the bottom line; only a ball moving down is caught.
    void TriggerWhenHaveTrigger(Platform::Collider2D& collider);

    Packs::DataManager::SavedDataIntObject* currentBallCount = nullptr;
    Packs::DataManager::SavedDataBoolObject* needUpdateCanonPosition = nullptr;
    CanonView* canonView = nullptr;
    Platform::BoundEvent<Platform::Vector3> onBallCollideBottomAtPosition;
};

}  // namespace Tolvaris::GameComponents::CanonView
