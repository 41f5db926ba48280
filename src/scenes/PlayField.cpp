// The field: thick walls, a bottom catcher, the board, the cannon with its ball pool.
#include "scenes/PlayField.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shooting/ColliderListener.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {
constexpr Platform::PhysicsMaterial2D kBouncy{0, 1};

SceneObject& Marker(const char* name, SceneObject& parent, Vector3 position) {
    SceneObject& marker = SceneObject::Create(name, &parent);
    marker.GetTransform().SetPosition(position);
    return marker;
}

SceneObject& Wall(const char* name, SceneObject& parent, Vector2 center, Vector2 size,
                  CollideBorderView::CollideBorderView& effects) {
    SceneObject& wall = Marker(name, parent, {center.x, center.y, 0});
    wall.AddComponent<Platform::BoxCollider2D>(size).SetMaterial(kBouncy);
    auto& helper = wall.AddComponent<BorderColliderHelper::BorderColliderHelper>();
    helper.onCollideWithBall.Bind([&effects](Vector2 p) { effects.ShowEffect({p.x, p.y, 0}); });
    return wall;
}
}  // namespace

FieldPrefabs::FieldPrefabs(const FieldLayout& layout, const FieldValues& values) {
    _ball = std::make_unique<Platform::Prefab>("Ball", [layout, values](SceneObject& root) {
        auto& body = root.AddComponent<Platform::Rigidbody2D>(Platform::RigidbodyType2D::Dynamic);
        auto& circle = root.AddComponent<Platform::CircleCollider2D>(layout.ballRadius);
        circle.SetMaterial(kBouncy);
        circle.SetLayer(kBallLayer);
        circle.SetCollidesWith(static_cast<uint16_t>(Platform::Collider2D::kAllLayers & ~(1u << kBallLayer)));
        auto& ball = root.AddComponent<BallView::BallView>();
        ball.rb = &body;
        ball.moveSpeed = values.ballSpeed;
        ball.minHorizontalAngle = layout.minHorizontalAngle;
    });
    _gainMarker = std::make_unique<Platform::Prefab>("BallAddEffect", [layout](SceneObject& root) {
        auto& marker = root.AddComponent<BallAddEffectView::BallAddEffectView>();
        marker.idleTime = layout.effectIdleTime;
        marker.moveSpeed = layout.effectMoveSpeed;
    });
    _borderHit = std::make_unique<Platform::Prefab>("BorderHit", [](SceneObject& root) {
        root.AddComponent<CollideBorderView::EffectView>();
    });
}

PlayField BuildPlayField(Platform::Scene& scene, const FieldLayout& layout, const FieldValues& values,
                         const FieldPrefabs& prefabs, BlockTemplates& blocks,
                         MapGenerator::AbstractMapGeneratorProcess& process,
                         BallAddEffectView::BallAddEffectGeneratorInstance* gainInstance) {
    PlayField field;
    SceneObject& root = SceneObject::CreateIn(scene, "PlayField");
    field.root = &root;
    const float half = layout.HalfWidth();
    const float top = layout.TopY();
    const float t = layout.wallThickness;

    SceneObject& effectsObject = SceneObject::Create("BorderEffects", &root);
    auto& borderTemplate = prefabs.BorderHit().Instantiate(&effectsObject);
    field.borderEffects = &effectsObject.AddComponent<CollideBorderView::CollideBorderView>();
    field.borderEffects->effectView = borderTemplate.GetComponent<CollideBorderView::EffectView>();
    field.borderEffects->effectView->Inactive();  // templates stand hidden

    // Thick walls: a fast ball can never tunnel through a thin edge.
    Wall("WallLeft", root, {-half - t / 2, top / 2}, {t, top + 2 * t + 4}, *field.borderEffects);
    Wall("WallRight", root, {half + t / 2, top / 2}, {t, top + 2 * t + 4}, *field.borderEffects);
    Wall("WallTop", root, {0, top + t / 2}, {2 * half + 2 * t, t}, *field.borderEffects);
    // Below the catcher, in case a ball ever slipped past it.
    Wall("Floor", root, {0, -1 - t / 2}, {2 * half + 2 * t, t}, *field.borderEffects);

    field.topLine = &Marker("TopLine", root, {0, top, 0});
    SceneObject& bottom = Marker("BottomLine", root, {0, 0, 0});
    field.bottomLine = &bottom;
    SceneObject& catcherObject = Marker("Catcher", bottom, {0, -0.5f, 0});
    catcherObject.AddComponent<Platform::BoxCollider2D>(Vector2{2 * half, 1}).SetTrigger(true);
    auto& catcher = catcherObject.AddComponent<CanonView::BorderBottomView>();
    field.catcher = &catcher;

    // The cannon and its balls.
    SceneObject& cannonObject = Marker("Cannon", root, {0, 0, 0});
    Marker("ShootPoint", cannonObject, {0, layout.shootPointHeight, 0});
    SceneObject& ballStore = SceneObject::Create("BallStore", &root);
    SceneObject& ballTemplate = prefabs.Ball().Instantiate(&ballStore);
    auto& cannon = cannonObject.AddComponent<CanonView::CanonView>();
    cannon.bottomAnchor = &Marker("BottomAnchor", root, {0, 0, 0});
    cannon.centerAnchor = &Marker("CenterAnchor", root, {0, 0, 0});
    cannon.shootPoint = cannonObject.FindChild("ShootPoint");
    cannon.ballStore = &ballStore;
    cannon.ballView = ballTemplate.GetComponent<BallView::BallView>();
    cannon.ballView->Inactive();
    cannon.currentBallCount = values.currentBallCount;
    cannon.needUpdateCanonPosition = values.needUpdateCanonPosition;
    cannon.enableTripleBall = values.enableTripleBall;
    cannon.deltaTimeShootBall = layout.deltaTimeShootBall;
    cannon.limitLeft = &Marker("LimitLeft", root, {-half + layout.cannonLimitMargin, 0, 0});
    cannon.limitRight = &Marker("LimitRight", root, {half - layout.cannonLimitMargin, 0, 0});
    cannon.ballNumberView = &SceneObject::Create("BallCount", &cannonObject);
    field.canonView = &cannon;
    catcher.currentBallCount = values.currentBallCount;
    catcher.needUpdateCanonPosition = values.needUpdateCanonPosition;
    catcher.canonView = &cannon;
    auto& catcherListener = catcherObject.AddComponent<ColliderListener::ColliderListener>();
    catcherListener.onTriggerEnter2D.Bind([&catcher](Platform::Collider2D& other) { catcher.TriggerWhenHaveTrigger(other); });

    // Ball-gain markers fly to the cannon.
    SceneObject& gainObject = SceneObject::Create("BallAddEffects", &root);
    SceneObject& markerTemplate = prefabs.GainMarker().Instantiate(&gainObject);
    auto& gains = gainObject.AddComponent<BallAddEffectView::BallAddEffectGenerator>();
    gains.effectTemplate = markerTemplate.GetComponent<BallAddEffectView::BallAddEffectView>();
    gains.effectTemplate->Inactive();
    gains.canonView = &cannon;
    gains.instanceObject = gainInstance;
    field.gainEffects = &gains;
    cannon.onBallRecallAtWorldPosition.Bind([&gains](Vector3 p) { gains.Show(p); });
    catcher.onBallCollideBottomAtPosition.Bind([&gains](Vector3 p) { gains.Show(p); });
    blocks.Actions().showBallGain = [&gains](Vector3 p) { gains.Show(p); };

    // The board: cell (x, y) of the store is column x, row y above the bottom line.
    SceneObject& board = SceneObject::Create("Board", &root);
    field.blockStore = &Marker("BlockStore", board, {-half + layout.cellSize / 2, layout.cellSize / 2, 0});
    auto& generator = board.AddComponent<MapGenerator::MapGenerator>();
    generator.blockAttributeDefine = &blocks.AttributeDefine();
    generator.blockTypeToPrefabDefine = &blocks.Define();
    generator.blockStore = field.blockStore;
    generator.blockViewConfig = &blocks.ViewConfig();
    generator.safeDistanceWithBottomToGenerateBlock = layout.safeDistanceWithBottomToGenerateBlock;
    generator.processData = &process;
    field.mapGenerator = &generator;
    return field;
}

}  // namespace BrickVolley
