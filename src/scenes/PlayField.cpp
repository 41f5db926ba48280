// The field: thick walls, a bottom catcher, the board, the cannon with its ball pool, and how
// all of it looks.
#include "scenes/PlayField.h"

#include "board/LaserEffectView.h"
#include "board/WarningEffectView.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenes/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "scenes/FieldLookSprites.h"
#include "shooting/ColliderListener.h"
#include "shooting/DotView.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// Walls and balls both take this material, so the two sides of a ball's bounce off a wall bring
// the same values to the contact.
constexpr Platform::PhysicsMaterial2D kBouncy{0, 1};

// Places with SetPosition, while Picture and Words use SetLocalPosition. The parents passed in
// this file stay where they were created or at the origin during the build, so the two read alike
// here; under a moved parent they would differ.
SceneObject& Marker(const char* name, SceneObject& parent, Vector3 position) {
    SceneObject& marker = SceneObject::Create(name, &parent);
    marker.GetTransform().SetPosition(position);
    return marker;
}

// An object whose components start only once it is wired and switched on.
SceneObject& Dormant(const char* name, SceneObject& parent) {
    SceneObject& object = SceneObject::Create(name, &parent);
    // Switched off before the caller adds anything, so no component can start with its fields
    // still empty. The caller has to call SetActive(true) once the wiring is done, or the object
    // stays off.
    object.SetActive(false);
    return object;
}

// Gives the picture a child object of its own, so it can be placed and scaled apart from its
// parent. The returned renderer is what callers hand to fades and tints.
Platform::SpriteRenderer& Picture(SceneObject& parent, const char* name, const Platform::Sprite& sprite, Vector2 at,
                                  Vector2 size, Platform::Color color, int order) {
    SceneObject& object = SceneObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return AddPicture(object, sprite, size, color, order);
}

// The text counterpart of Picture: a child at a local offset, with the text component returned so
// its content can be changed later.
Platform::TextMesh& Words(SceneObject& parent, const char* name, const std::string& text, Vector2 at, float size,
                          Platform::Color color, int order) {
    SceneObject& object = SceneObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return AddText(object, text, size, color, order);
}

// A beam of a laser: a coloured band with a white core, thinning as it fades.
void BuildBeam(SceneObject& root, const FieldLook& look, Vector2 size, bool across, Platform::Color color) {
    // The root carries the effect and the fade, while the pictures hang under a separate "Shape"
    // child. The fade scales only that child, so the root's own transform stays free for placing
    // the beam.
    auto& beam = root.AddComponent<LaserView::LaserEffectView>();
    beam.aliveTime = look.laserTime;
    SceneObject& shape = SceneObject::Create("Shape", &root);
    // The core keeps the beam's full length and takes 35% of its thickness: a horizontal beam of 8
    // x 1 gets a core of 8 x 0.35, a vertical one of 1 x 8 a core of 0.35 x 8.
    const Vector2 core = across ? Vector2{size.x, size.y * 0.35f} : Vector2{size.x * 0.35f, size.y};
    auto& band = Picture(shape, "Band", FieldSprites::Plain(), {0, 0}, size, color, FieldLook::kLaserOrder);
    auto& middle = Picture(shape, "Core", FieldSprites::Plain(), {0, 0}, core, Platform::Color{1, 1, 1, 0.9f},
                           FieldLook::kLaserOrder);
    auto& fade = root.AddComponent<FadeLook>();
    // Each layer is paired with its full colour. The core's is read back from the renderer, so its
    // 0.9 alpha is written in one place only.
    fade.layers = {{&band, color}, {&middle, middle.GetColor()}};
    fade.shape = &shape;
    // Only the thickness shrinks, to a quarter, and the length stays at 1. With both axes scaled
    // the beam would draw back from the board's edges as it fades.
    fade.scaleTo = across ? Vector2{1, 0.25f} : Vector2{0.25f, 1};
    // The same time as aliveTime above, so the fade and the beam's life run for equal lengths;
    // change them together.
    fade.lifeTime = look.laserTime;
}

// The pulse goes from low alpha to high and back to low over one period. First and last key are
// equal, so a repeat starts where the last one ended: with a period of 2, low at 0, high at 1, low
// at 2.
std::unique_ptr<Platform::AnimationClip> MakeWarningClip(const FieldLook& look) {
    auto clip = std::make_unique<Platform::AnimationClip>("WarningPulse", look.warningPeriod, true);
    clip->Custom(
        "",
        [](SceneObject& target, float alpha) {
            // Writes the alpha alone and leaves the view's red, green and blue as they are. A
            // target without the warning view is passed over.
            if (auto* warning = target.GetComponent<WarningEffectView::WarningEffectView>()) warning->color.a = alpha;
        },
        {{0, look.warningAlphaLow}, {look.warningPeriod / 2, look.warningAlphaHigh}, {look.warningPeriod, look.warningAlphaLow}},
        Platform::KeyInterpolation::Smooth);
    return clip;
}

// Takes the wall's middle and full size, so callers add half the thickness to put the inner face
// on the board's edge. The effects component is needed here already and must exist before the
// first wall.
SceneObject& Wall(const char* name, SceneObject& parent, Vector2 center, Vector2 size,
                  CollideBorderView::CollideBorderView& effects) {
    SceneObject& wall = Marker(name, parent, {center.x, center.y, 0});
    wall.AddComponent<Platform::BoxCollider2D>(size).SetMaterial(kBouncy);
    auto& helper = wall.AddComponent<BorderColliderHelper::BorderColliderHelper>();
    // The callback holds effects by reference. That component sits under the same PlayField root
    // as the walls; moving it to an object that goes away earlier would leave the walls calling
    // into nothing.
    helper.onCollideWithBall.Bind([&effects](Vector2 p) { effects.ShowEffect({p.x, p.y, 0}); });
    return wall;
}
}  // namespace


// The builders below capture layout, look, palette and sizes by value, so they don't depend on the
// constructor's arguments once it has returned. FieldValues is copied too, but it holds only
// pointers: the saved objects behind it must live as long as balls are made from these prefabs.
FieldPrefabs::FieldPrefabs(const FieldLayout& layout, const FieldValues& values) {
    const FieldLook& look = layout.look;
    const UiPalette& palette = look.palette;
    // Pictures are sized by diameter and the collider by radius: a radius of 0.2 gives a picture
    // 0.4 wide, so the drawn ball matches the one that collides.
    const float ballSize = 2 * layout.ballRadius;
    _ball = std::make_unique<Platform::Prefab>("Ball", [layout, values, ballSize](SceneObject& root) {
        auto& body = root.AddComponent<Platform::Rigidbody2D>(Platform::RigidbodyType2D::Dynamic);
        auto& circle = root.AddComponent<Platform::CircleCollider2D>(layout.ballRadius);
        circle.SetMaterial(kBouncy);
        circle.SetLayer(kBallLayer);
        // Clears the ball layer's bit from the full mask. With kBallLayer 1 the bit is 1 << 1 = 2,
        // so layer 1 drops out and the others remain. The arithmetic is done in unsigned int,
        // hence the cast back to 16 bits.
        circle.SetCollidesWith(static_cast<uint16_t>(Platform::Collider2D::kAllLayers & ~(1u << kBallLayer)));
        auto& ball = root.AddComponent<BallView::BallView>();
        ball.rb = &body;
        // Hands over the saved object itself, not a number read from it now, so all balls built
        // here refer to the one saved speed.
        ball.moveSpeed = values.ballSpeed;
        ball.minHorizontalAngle = layout.minHorizontalAngle;
        // One picture on the ball itself: thousands of balls stay one draw each.
        AddPicture(root, ProceduralSprites::Get(ShapeKind::Ball), {ballSize, ballSize},
                   Platform::Color{1, 1, 1, 1}, FieldLook::kBallOrder);
    });
    // One marker serves both uses. It carries the ball picture and the "+1" text on the same
    // object, and GainMarkerLook gets pointers to both.
    _gainMarker = std::make_unique<Platform::Prefab>("BallAddEffect", [layout, look, palette, ballSize](SceneObject& root) {
        auto& marker = root.AddComponent<BallAddEffectView::BallAddEffectView>();
        marker.idleTime = layout.effectIdleTime;
        marker.moveSpeed = layout.effectMoveSpeed;
        auto& ball = AddPicture(root, ProceduralSprites::Get(ShapeKind::Ball), {ballSize, ballSize},
                                palette.text, FieldLook::kMarkerOrder);
        auto& gain = AddText(root, "+1", look.markerTextSize, palette.primary, FieldLook::kMarkerOrder);
        auto& style = root.AddComponent<GainMarkerLook>();
        style.ball = &ball;
        style.gain = &gain;
    });
    _borderHit = std::make_unique<Platform::Prefab>("BorderHit", [look, palette](SceneObject& root) {
        auto& effect = root.AddComponent<CollideBorderView::EffectView>();
        effect.lifeTime = look.borderHitTime;
        // A copy of the text colour with its own alpha. The same value goes to the ring and to the
        // fade's layer, so the fade starts from what is drawn.
        Platform::Color color = palette.text;
        color.a = look.borderHitAlpha;
        auto& ring = Picture(root, "Ring", FieldSprites::Disc(true), {0, 0}, {look.borderHitSize, look.borderHitSize}, color,
                             FieldLook::kBorderHitOrder);
        auto& fade = root.AddComponent<FadeLook>();
        fade.layers = {{&ring, color}};
        // The ring's own child object is scaled, not the effect's root. It starts at 0.3 of its
        // size: a ring of 1 begins 0.3 wide.
        fade.shape = &ring.Owner();
        fade.scaleFrom = {0.3f, 0.3f};
        fade.lifeTime = look.borderHitTime;
    });
    // Returns a builder for a given size, so both dots share one look and differ in size alone.
    // The inner lambda copies what it needs and can outlive this local one.
    auto dot = [look, palette](float size) {
        return [look, palette, size](SceneObject& root) {
            root.AddComponent<RayCastView::DotView>();
            Platform::Color color = palette.text;
            color.a = look.dotAlpha;
            AddPicture(root, ProceduralSprites::Get(ShapeKind::Dot), {size, size}, color,
                       FieldLook::kDotOrder);
        };
    };
    _dot = std::make_unique<Platform::Prefab>("Dot", dot(look.dotSize));
    _bigDot = std::make_unique<Platform::Prefab>("BigDot", dot(look.bigDotSize));
    // The beams take their length from the board: 8 columns of 1.2 make a horizontal beam 9.6
    // long. The height is simply TopY, because the bottom line lies at y = 0.
    const float width = layout.columns * layout.cellSize;
    const float height = layout.TopY();
    _beamHorizontal = std::make_unique<Platform::Prefab>("LaserHorizontal", [look, width, palette](SceneObject& root) {
        BuildBeam(root, look, {width, look.laserWidth}, true, palette.primary);
    });
    _beamVertical = std::make_unique<Platform::Prefab>("LaserVertical", [look, height, palette](SceneObject& root) {
        BuildBeam(root, look, {look.laserWidth, height}, false, palette.primary);
    });
    const float area = 3 * layout.cellSize;
    _beamArea = std::make_unique<Platform::Prefab>("LaserArea", [look, area, palette](SceneObject& root) {
        // Built apart from BuildBeam because this one grows on both axes and has a wash and a
        // frame in place of a band and a core.
        auto& beam = root.AddComponent<LaserView::LaserEffectView>();
        beam.aliveTime = look.laserTime;
        SceneObject& shape = SceneObject::Create("Shape", &root);
        // A light wash inside a bright frame: a dim orange fill over the board reads as brown.
        const Platform::Color wash{1, 1, 1, 0.3f};
        auto& fill = Picture(shape, "Wash", FieldSprites::Block(0.06f, false), {0, 0}, {area, area}, wash,
                             FieldLook::kLaserOrder);
        auto& frame = Picture(shape, "Frame", FieldSprites::Block(0.06f, true), {0, 0}, {area, area}, palette.accent,
                              FieldLook::kLaserOrder);
        auto& fade = root.AddComponent<FadeLook>();
        fade.layers = {{&fill, wash}, {&frame, palette.accent}};
        fade.shape = &shape;
        // Starts at 60% of the square: with cells of 1 the area is 3 wide and the picture begins
        // at 1.8.
        fade.scaleFrom = {0.6f, 0.6f};
        fade.lifeTime = look.laserTime;
    });
    _warningClip = MakeWarningClip(look);
    _warningController = std::make_unique<Platform::AnimatorController>("WarningPulse");
    // The controller gets a plain pointer, and _warningClip keeps the ownership. The clip is
    // declared before the controller in the class, so it is destroyed after it; keep that order.
    _warningController->AddState("Pulse", _warningClip.get());
}

namespace {
// The board between its lines, the walls' inner edges and the bottom line.
void BuildBoardLook(SceneObject& root, const FieldLayout& layout) {
    // The lines are drawn wholly outside the playing area, so their inner edges match the walls'
    // faces and no cell is covered.
    const FieldLook& look = layout.look;
    const float half = layout.HalfWidth();
    const float top = layout.TopY();
    const float w = look.lineWidth;
    SceneObject& board = SceneObject::Create("BoardLook", &root);
    const Platform::Sprite& plain = FieldSprites::Plain();
    Picture(board, "Fill", plain, {0, top / 2}, {2 * half, top}, look.palette.board, FieldLook::kBoardOrder);
    // With half 4 and a line width of 0.1 the centre is at -4.05 and the line spans -4.1 to -4.
    // The extra 2 * w in height takes it from -w to top + w, which fills the corners with the top
    // and bottom lines.
    Picture(board, "WallLeft", plain, {-half - w / 2, top / 2}, {w, top + 2 * w}, look.palette.line, FieldLook::kLineOrder);
    Picture(board, "WallRight", plain, {half + w / 2, top / 2}, {w, top + 2 * w}, look.palette.line, FieldLook::kLineOrder);
    Picture(board, "TopLine", plain, {0, top + w / 2}, {2 * half + 2 * w, w}, look.palette.line, FieldLook::kLineOrder);
    Picture(board, "BottomLine", plain, {0, -w / 2}, {2 * half + 2 * w, w}, look.palette.line, FieldLook::kLineOrder);
}

// The ball waiting in the cannon and the count beside it.
void BuildCannonLook(PlayField& field, const FieldLayout& layout) {
    // Needs field.canonView, field.ballTint and the cannon's ballNumberView to be set already; all
    // three are used without a check.
    const FieldLook& look = layout.look;
    CanonView::CanonView& cannon = *field.canonView;
    SceneObject& cannonObject = cannon.Owner();
    const float y = layout.shootPointHeight;
    // Drawn at the height of the ShootPoint marker, so the waiting ball sits where shots are set
    // to leave from.
    auto& waiting = Picture(cannonObject, "Ball", ProceduralSprites::Get(ShapeKind::Ball), {0, y},
                            {look.cannonSize, look.cannonSize}, look.palette.text, FieldLook::kCannonOrder);
    // The waiting ball is not one of the balls in the store, so it is added to the tint by hand.
    field.ballTint->others.emplace_back(&waiting);

    SceneObject& countObject = *cannon.ballNumberView;
    // The count object is still switched off at this point. BuildPlayField turns it on after this
    // function has wired the label.
    countObject.GetTransform().SetLocalPosition({0, y, 0});
    // The patch reaches from the bottom line (left whole) to a little above the text.
    const float patchBottom = look.lineWidth / 2 - y;
    const float patchTop = look.countSize * 0.75f;
    // Both edges are measured from the count object, which stands at height y. With y = 0.3, a
    // line of 0.1 and a count size of 0.4, the patch runs from -0.25 to 0.3: it is 0.55 high, its
    // centre is at 0.025, and its lower edge is 0.05 above the bottom line's top.
    auto& patch = Picture(countObject, "Back", FieldSprites::Plain(), {0, (patchBottom + patchTop) / 2},
                          {look.countSize, patchTop - patchBottom}, look.palette.board, FieldLook::kCountOrder);
    auto& text = Words(countObject, "Text", "", {0, 0}, look.countSize, look.palette.muted, FieldLook::kCountTextOrder);
    auto& label = countObject.AddComponent<BallCountLabel>();
    label.text = &text;
    label.back = &patch;
    label.cannon = &cannonObject;
    // Half the cannon's ball plus a small margin, so the gap follows the ball's size: a ball of
    // 0.5 gives 0.37.
    label.gap = look.cannonSize / 2 + 0.12f;
    // Lies 1.3 inside the wall: with a half width of 4 the limit is 2.7.
    label.limitX = layout.HalfWidth() - 1.3f;
    field.ballCount = &label;
    cannon.onShowCount.Bind([&label](int n) { label.SetCount(n); });
}

// Lasers of the items, with their beams.
void BuildLasers(PlayField& field, const FieldPrefabs& prefabs, BlockTemplates& blocks) {
    // Stays off until the board, the centre and all three beams are set. field.mapGenerator and
    // field.boardCenter are copied here, so they have to be filled before this call.
    SceneObject& object = Dormant("Lasers", *field.root);
    auto& lasers = object.AddComponent<LaserView::LaserView>();
    lasers.mapGenerator = field.mapGenerator;
    lasers.laserInstance = &blocks.Lasers();
    lasers.blockAttributeDefine = &blocks.AttributeDefine();
    lasers.center = field.boardCenter;
    auto beam = [&object](const Platform::Prefab& prefab) {
        SceneObject& beamObject = prefab.Instantiate(&object);
        beamObject.SetActive(false);  // templates stand hidden
        // The prefab builders put LaserEffectView on the root object, which is where this looks.
        // Moved to a child there, it would no longer be found on the object asked.
        return beamObject.GetComponent<LaserView::LaserEffectView>();
    };
    lasers.laserHorizontal = beam(prefabs.BeamHorizontal());
    lasers.laserVertical = beam(prefabs.BeamVertical());
    lasers.laserArea = beam(prefabs.BeamArea());
    object.SetActive(true);
    field.laserView = &lasers;
}

// Makes one hidden template per prefab, in the order of the list, under a generator that is
// switched on only when its list is complete. The returned reference points into the scene.
BlockExplodeEffect::BlockEffectGenerator& EffectGenerator(SceneObject& parent, const char* name,
                                                          const std::vector<std::unique_ptr<Platform::Prefab>>& templates,
                                                          float minTimeIdle) {
    SceneObject& object = Dormant(name, parent);
    auto& generator = object.AddComponent<BlockExplodeEffect::BlockEffectGenerator>();
    generator.minTimeIdle = minTimeIdle;
    for (const auto& prefab : templates) {
        SceneObject& effect = prefab->Instantiate(&object);
        effect.SetActive(false);
        generator.effects.emplace_back(effect.GetComponent<BlockExplodeEffect::BlockEffectView>());
    }
    object.SetActive(true);
    return generator;
}

void BuildBlockEffects(PlayField& field, const FieldLayout& layout, BlockTemplates& blocks) {
    SceneObject& object = SceneObject::Create("BlockEffects", field.root);
    // Hits and breaks get separate generators so that the minimum idle time holds back repeated
    // hits without touching breaks.
    field.hitEffects = &EffectGenerator(object, "Hits", blocks.HitEffects(), layout.look.effectMinTimeIdle);
    // Every break shows: a block breaks once.
    field.breakEffects = &EffectGenerator(object, "Breaks", blocks.BreakEffects(), 0);
    SceneObject& controllerObject = Dormant("Controller", object);
    auto& controller = controllerObject.AddComponent<BlockEffectController::BlockEffectController>();
    // Copies the pointers, so the map generator and both effect generators must exist before the
    // controller is wired.
    controller.mapGenerator = field.mapGenerator;
    controller.decreaseHealthEffectGenerator = field.hitEffects;
    controller.explodeEffectGenerator = field.breakEffects;
    controllerObject.SetActive(true);
    field.blockEffects = &controller;
}
}  // namespace

PlayField BuildPlayField(Platform::Scene& scene, const FieldLayout& layout, const FieldValues& values,
                         const FieldPrefabs& prefabs, BlockTemplates& blocks,
                         MapGenerator::AbstractMapGeneratorProcess& process,
                         BallAddEffectView::BallAddEffectGeneratorInstance* gainInstance) {
    // Holds plain pointers to objects of the scene and is returned by value. The callbacks bound
    // below capture the components themselves and never this local struct, which would be gone
    // after the return.
    PlayField field;
    SceneObject& root = SceneObject::CreateIn(scene, "PlayField");
    field.root = &root;
    const float half = layout.HalfWidth();
    const float top = layout.TopY();
    const float t = layout.wallThickness;
    BuildBoardLook(root, layout);
    field.boardCenter = &Marker("BoardCenter", root, {0, top / 2, 0});

    SceneObject& effectsObject = SceneObject::Create("BorderEffects", &root);
    auto& borderTemplate = prefabs.BorderHit().Instantiate(&effectsObject);
    field.borderEffects = &effectsObject.AddComponent<CollideBorderView::CollideBorderView>();
    field.borderEffects->effectView = borderTemplate.GetComponent<CollideBorderView::EffectView>();
    // Has to be hidden right after wiring: the template is a full ring and would otherwise show on
    // the field.
    field.borderEffects->effectView->Inactive();  // templates stand hidden

    // Thick walls: a fast ball can never tunnel through a thin edge.
    Wall("WallLeft", root, {-half - t / 2, top / 2}, {t, top + 2 * t + 4}, *field.borderEffects);
    // The inner face is exactly at half: with half 4 and t 1 the centre is 4.5 and the wall spans
    // 4 to 5. Its height reaches t + 2 past the bottom and top lines, beyond the floor and the top
    // wall, so the corners are closed.
    Wall("WallRight", root, {half + t / 2, top / 2}, {t, top + 2 * t + 4}, *field.borderEffects);
    Wall("WallTop", root, {0, top + t / 2}, {2 * half + 2 * t, t}, *field.borderEffects);
    // Below the catcher, in case a ball ever slipped past it.
    Wall("Floor", root, {0, -1 - t / 2}, {2 * half + 2 * t, t}, *field.borderEffects);

    // A hair above the top wall's face: a block filling the last row under the wall is shown (its
    // top edge is then below the line), one beyond the wall is not.
    field.topLine = &Marker("TopLine", root, {0, top + layout.cellSize * 0.01f, 0});
    SceneObject& bottom = Marker("BottomLine", root, {0, 0, 0});
    field.bottomLine = &bottom;
    SceneObject& catcherObject = Marker("Catcher", bottom, {0, -0.5f, 0});
    // One unit high around y = -0.5, so its top edge is the bottom line and its lower edge meets
    // the floor's face at -1. As a trigger it reports balls without bouncing them.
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
    // Found by name among the cannon's children, so the marker above must be created first and
    // keep the same name.
    cannon.shootPoint = cannonObject.FindChild("ShootPoint");
    cannon.ballStore = &ballStore;
    cannon.ballView = ballTemplate.GetComponent<BallView::BallView>();
    // This ball is only the template for the others and must not take part in play.
    cannon.ballView->Inactive();
    cannon.currentBallCount = values.currentBallCount;
    cannon.needUpdateCanonPosition = values.needUpdateCanonPosition;
    cannon.enableTripleBall = values.enableTripleBall;
    cannon.deltaTimeShootBall = layout.deltaTimeShootBall;
    // The margin moves both limits inward from the walls: half 4 and a margin of 0.3 give -3.7 and
    // 3.7.
    cannon.limitLeft = &Marker("LimitLeft", root, {-half + layout.cannonLimitMargin, 0, 0});
    cannon.limitRight = &Marker("LimitRight", root, {half - layout.cannonLimitMargin, 0, 0});
    cannon.ballNumberView = &Dormant("BallCount", cannonObject);
    field.canonView = &cannon;
    // The same saved objects as the cannon's, so a change made by either one is seen by the other.
    catcher.currentBallCount = values.currentBallCount;
    catcher.needUpdateCanonPosition = values.needUpdateCanonPosition;
    catcher.canonView = &cannon;
    auto& catcherListener = catcherObject.AddComponent<ColliderListener::ColliderListener>();
    // The listener shares the catcher's object and passes its trigger events on. It is bound after
    // the catcher's fields are set, so no ball reaches a half-wired catcher.
    catcherListener.onTriggerEnter2D.Bind([&catcher](Platform::Collider2D& other) { catcher.TriggerWhenHaveTrigger(other); });
    auto& tint = ballStore.AddComponent<BallTintView>();
    tint.canonView = &cannon;
    // Must be set before BuildCannonLook, which adds the waiting ball to this tint.
    field.ballTint = &tint;
    BuildCannonLook(field, layout);
    // Shown from the start; the cannon hides it while it holds no ball.
    cannon.ballNumberView->SetActive(true);

    // Ball-gain markers fly to the cannon: a ball coming home, or "+1" for a ball gained.
    SceneObject& gainObject = SceneObject::Create("BallAddEffects", &root);
    SceneObject& markerTemplate = prefabs.GainMarker().Instantiate(&gainObject);
    auto& gains = gainObject.AddComponent<BallAddEffectView::BallAddEffectGenerator>();
    gains.effectTemplate = markerTemplate.GetComponent<BallAddEffectView::BallAddEffectView>();
    gains.effectTemplate->Inactive();
    gains.canonView = &cannon;
    gains.instanceObject = gainInstance;
    field.gainEffects = &gains;
    auto& gainStyle = gainObject.AddComponent<GainMarkerStyle>();
    gainStyle.tint = &tint;
    // Recalled balls and balls landing on the bottom both go through Show without marking a gain
    // first, so they use the marker's plain ball look.
    cannon.onBallRecallAtWorldPosition.Bind([&gains](Vector3 p) { gains.Show(p); });
    catcher.onBallCollideBottomAtPosition.Bind([&gains](Vector3 p) { gains.Show(p); });
    // Marking comes before Show so the marker made by this call can pick it up. The final TakeGain
    // clears a mark left over, or the next ball coming home would be shown as "+1". The action
    // refers to this scene's components and is replaced when another field is built with the same
    // blocks.
    blocks.Actions().showBallGain = [&gains, &gainStyle](Vector3 p) {
        gainStyle.MarkNextAsGain();
        gains.Show(p);
        gainStyle.TakeGain();  // unused when no marker could be shown
    };

    // The board: cell (x, y) of the store is column x, row y above the bottom line.
    SceneObject& board = SceneObject::Create("Board", &root);
    // The store stands at the middle of cell (0, 0), not at its corner: with half 4 and cells of 1
    // it is at (-3.5, 0.5).
    field.blockStore = &Marker("BlockStore", board, {-half + layout.cellSize / 2, layout.cellSize / 2, 0});
    auto& generator = board.AddComponent<MapGenerator::MapGenerator>();
    generator.blockAttributeDefine = &blocks.AttributeDefine();
    generator.blockTypeToPrefabDefine = &blocks.Define();
    generator.blockStore = field.blockStore;
    generator.blockViewConfig = &blocks.ViewConfig();
    generator.safeDistanceWithBottomToGenerateBlock = layout.safeDistanceWithBottomToGenerateBlock;
    // Only the address is kept, so the process object must live as long as the generator.
    generator.processData = &process;
    // Set before the two calls below, since the lasers and the block effects both copy this
    // pointer.
    field.mapGenerator = &generator;
    BuildLasers(field, prefabs, blocks);
    BuildBlockEffects(field, layout, blocks);
    return field;
}

}  // namespace BrickVolley
