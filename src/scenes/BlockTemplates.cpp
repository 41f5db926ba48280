// Block prefabs: view, body, contact relay and the helper of the kind, wired together.
#include "scenes/BlockTemplates.h"

#include <nlohmann/json.hpp>

#include "board/BlockEffectView.h"
#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "board/ShowLaserCaller.h"
#include "board/SpriteChangeHelper.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "scenes/FieldLayout.h"
#include "scenes/FieldLookSprites.h"
#include "scenes/FieldLookViews.h"
#include "shooting/ColliderListener.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents::MapGenerator;
using Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectView;
using Tolvaris::GameComponents::ColliderListener::ColliderListener;
using Tolvaris::GameComponents::LaserView::LaserDirection;
using Tolvaris::GameComponents::LaserView::ShowLaserCaller;
using nlohmann::json;

namespace {
// Reads the block kinds from a JSON file and turns each into prefabs. LoadBlockKinds checks the
// entries and stops at the first bad one; the BlockTemplates constructor then makes a block prefab
// and a break effect for each kind, and a hit effect for number blocks. The prefabs call back into
// the Build functions, which add view, face, collider and helper to an object and join them
// through event bindings. Those callbacks hold pointers into the BlockTemplates object, so it must
// stay in place for as long as its prefabs and their blocks are used.
bool ParseLaserDirection(const std::string& name, LaserDirection& dir) {
    static const std::pair<const char*, LaserDirection> kNames[] = {{"Horizontal", LaserDirection::Horizontal},
                                                                    {"Vertical", LaserDirection::Vertical},
                                                                    {"Both", LaserDirection::Both},
                                                                    {"Area1", LaserDirection::Area1}};
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            dir = value;
            return true;
        }
    }
    return false;
}

// A kind without a look: number blocks get a face by health with the number, items a ring.
bool ReadLook(const json& entry, BlockKind& kind, std::string& error) {
    BlockKindLook& look = kind.look;
    const std::string where = "kind " + std::to_string(kind.kind) + " look: ";
    if (!entry.contains("look")) {
        // A kind with no look returns here with its role deciding the face, so the checks below
        // apply only to looks written in the file.
        look.byHealth = look.number = kind.role == "number";
        if (!look.byHealth) look.shape = "ring";
        return true;
    }
    const json& node = entry["look"];
    if (!node.is_object()) {
        error = where + "not an object";
        return false;
    }
    // Passing the current value as the fallback keeps the default of BlockKindLook when the field
    // is left out.
    look.shape = node.value("shape", look.shape);
    look.cornerRadius = node.value("cornerRadius", look.cornerRadius);
    look.byHealth = node.value("fill", std::string()) == "byHealth";
    look.number = node.value("number", false);
    look.outlined = node.value("outlined", false);
    look.glyph = node.value("glyph", std::string());
    if (look.shape != "roundedSquare" && look.shape != "circle" && look.shape != "ring") {
        error = where + "unknown shape \"" + look.shape + "\"";
        return false;
    }
    if (!(look.cornerRadius >= 0 && look.cornerRadius <= 0.5f)) {
        error = where + "cornerRadius must be 0 to 0.5";
        return false;
    }
    // Any other fill has already been read as false above. Without this check a misspelt value
    // would quietly give a block of one fixed colour.
    if (node.contains("fill") && !look.byHealth) {
        error = where + "fill can only be \"byHealth\"";
        return false;
    }
    if (!FieldSprites::IsGlyph(look.glyph)) {
        error = where + "unknown glyph \"" + look.glyph + "\"";
        return false;
    }
    // This uses the helper's name, so ReadKind must have filled it in before calling here.
    if (look.byHealth && kind.helper != "BlockNumberHelper") {
        error = where + "only number blocks have a health to colour by";
        return false;
    }
    // The type is tested before the text is fetched, because get throws on a value that is not a
    // string. Without a colour the default stays.
    if (node.contains("color") && (!node["color"].is_string() || !ParseHexColor(node["color"].get<std::string>(), look.color))) {
        error = where + "color is not #RRGGBB or #RRGGBBAA";
        return false;
    }
    return true;
}

// Anything but an array gives an empty list, and items that are not strings are dropped: ["a", 3,
// "b"] becomes a and b.
std::vector<std::string> Strings(const json& node) {
    std::vector<std::string> out;
    if (!node.is_array()) return out;
    for (const json& item : node) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

// Copies one entry into kind and checks it. On failure the error is set and kind may be partly
// filled, so the caller must drop it. The look is read last because its rules depend on the role
// and helper read here.
bool ReadKind(const json& entry, BlockKind& kind, std::string& error) {
    if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_number_integer()) {
        error = "every kind needs an integer \"kind\"";
        return false;
    }
    kind.kind = entry["kind"].get<int>();
    kind.name = entry.value("name", std::string());
    kind.role = entry.value("role", std::string());
    kind.helper = entry.value("helper", std::string());
    kind.contact = entry.value("contact", std::string("collision"));
    kind.collider = entry.value("collider", std::string("box"));
    kind.colliderRadius = entry.value("colliderRadius", 0.46f);
    kind.requireClear = entry.value("requireClear", false);
    kind.endlessRow = entry.value("endlessRow", false);
    kind.endlessItem = entry.value("endlessItem", false);
    kind.endlessAddBall = entry.value("endlessAddBall", false);
    if (entry.contains("spriteSteps") && entry["spriteSteps"].is_object()) {
        const json& steps = entry["spriteSteps"];
        // A step below 1 is raised to 1, and a missing one counts as 10.
        kind.healthEachSprite = std::max(1, steps.value("healthEachSprite", 10));
        for (const std::string& hex : Strings(steps.value("colors", json::array())))
            kind.colors.push_back(Platform::Color::FromHex(hex.c_str()));
    }
    if (entry.contains("laser") && entry["laser"].is_object()) {
        kind.laserDir = entry["laser"].value("dir", std::string());
        kind.laserHealth = entry["laser"].value("health", 1);
        LaserDirection dir;
        // The parsed direction is thrown away; only its validity matters here, and BuildBlock
        // parses the stored name again. A laser without a dir fails too, as an empty name matches
        // no entry, while a missing health counts as 1 and passes.
        if (!ParseLaserDirection(kind.laserDir, dir) || kind.laserHealth < 1) {
            error = "kind " + std::to_string(kind.kind) + " has a laser without a known dir or a damage of 1 or more";
            return false;
        }
    }
    if (entry.contains("events") && entry["events"].is_object()) {
        // The wiring stays as text. BuildBlock looks for a few known targets in it, and other
        // names bind nothing.
        kind.onDoIt = Strings(entry["events"].value("actionDoIt", json::array()));
        kind.onTriggeredAndHide = Strings(entry["events"].value("actionTriggeredAndHide", json::array()));
    }
    // A missing helper is refused, while a missing collider or contact has a valid default.
    // BuildBlock relies on this check: its last branch takes whatever helper is left to be
    // BlockItemOneTimeHelper.
    const bool knownHelper = kind.helper == "BlockNumberHelper" || kind.helper == "BlockItemEatHelper" ||
                             kind.helper == "BlockItemOneTimeHelper" || kind.helper == "BlockOneTimeHelper";
    if (!knownHelper || (kind.collider != "box" && kind.collider != "circle") ||
        (kind.contact != "collision" && kind.contact != "trigger")) {
        error = "kind " + std::to_string(kind.kind) + " has an unknown helper, collider or contact";
        return false;
    }
    return ReadLook(entry, kind, error);
}

// Tells whether one of the wired names begins with the target. Matching the start lets an entry
// carry more text after the method's name, but a longer method name with the same start matches as
// well.
bool Has(const std::vector<std::string>& wiring, const std::string& target) {
    for (const std::string& w : wiring) {
        if (w.starts_with(target)) return true;
    }
    return false;
}
}  // namespace

bool LoadBlockKinds(const std::filesystem::path& file, std::vector<BlockKind>& kinds, std::string& error) {
    const auto text = Platform::ReadFile(file);
    // Parsing without exceptions yields a discarded value for broken text, which is not an object.
    // An unreadable file, broken JSON and a missing list therefore all end in the same error
    // below.
    const json root = text ? json::parse(*text, nullptr, false) : json();
    if (!root.is_object() || !root.contains("kinds") || !root["kinds"].is_array()) {
        error = file.string() + ": no \"kinds\" list";
        return false;
    }
    for (const json& entry : root["kinds"]) {
        // Entries for empty cells are passed over before any check, so they need no helper and
        // never become a prefab.
        if (entry.value("role", std::string()) == "empty") continue;
        BlockKind kind;
        // The list is appended to as the loop goes, so after a failure it still holds the kinds
        // read before the bad entry.
        if (!ReadKind(entry, kind, error)) {
            error = file.string() + ": " + error;
            return false;
        }
        kinds.push_back(std::move(kind));
    }
    return true;
}

// Prepares the shared parts that every block points to, then the prefabs for each kind. Nothing of
// a block's inner structure is set here; that is left to the Build functions behind the callbacks.
BlockTemplates::BlockTemplates(const std::vector<BlockKind>& kinds, const FieldLayout& layout)
    : _kinds(kinds), _colliderSize(layout.blockColliderSize), _look(layout.look) {
    _viewConfig.blockSize = {layout.cellSize, layout.cellSize};
    _requireClear.SetName("RequireClear");
    _attributeDefine.requireClear = &_requireClear;
    _lasers.SetName("LaserInstance");
    for (const BlockKind& kind : _kinds) {
        // The callback has its own copy of the kind but only a pointer to this object, through
        // which it reaches the look, the config and the actions.
        _prefabs.push_back(std::make_unique<Platform::Prefab>(
            "Block_" + kind.name, [this, kind](Platform::SceneObject& root) { BuildBlock(root, kind); }));
        // The raw pointer stays valid while the list of prefabs grows, because each prefab has its
        // own allocation and only the owning pointer moves.
        _define.blocks.push_back(_prefabs.back().get());
        if (kind.helper == "BlockNumberHelper") {
            _hitEffects.push_back(std::make_unique<Platform::Prefab>(
                "Hit_" + kind.name, [this, kind](Platform::SceneObject& root) { BuildHitEffect(root, kind); }));
        }
        _breakEffects.push_back(std::make_unique<Platform::Prefab>(
            "Break_" + kind.name, [this, kind](Platform::SceneObject& root) { BuildBreakEffect(root, kind); }));
    }
}

namespace {
// On an object of its own, or with onto set on that object itself: blocks are many, and every
// object costs the frame's walks over the scene.
Platform::SceneObject& Sprite(Platform::SceneObject& parent, const char* name, const Platform::Sprite& sprite, float size,
                              Platform::Color color, int order, bool onto = false) {
    // With onto set, the name is not used and the picture goes straight onto the parent.
    Platform::SceneObject& object = onto ? parent : Platform::SceneObject::Create(name, &parent);
    AddPicture(object, sprite, {size, size}, color, order);
    return object;
}

Platform::TextMesh& Label(Platform::SceneObject& parent, const char* name, const std::string& text, float size,
                          Platform::Color color, int order, bool onto = false) {
    Platform::SceneObject& object = onto ? parent : Platform::SceneObject::Create(name, &parent);
    return AddText(object, text, size, color, order);
}

// The picture of a kind's face or outline, white.
const Platform::Sprite& FaceSprite(const BlockKindLook& look) {
    // Three shapes share two pictures: a ring is always drawn as an outline, a circle only when
    // the look says so.
    if (look.shape == "roundedSquare") return FieldSprites::Block(look.cornerRadius, look.outlined);
    return FieldSprites::Disc(look.outlined || look.shape == "ring");
}
}  // namespace

// Adds the visible part of a block in one of three forms: a face coloured by health, a plain
// square, or a round item. The root must already have its BlockView with viewStore set, which is
// why BuildBlock creates both before calling this.
void BlockTemplates::BuildFace(Platform::SceneObject& root, const BlockKind& kind) const {
    // Drawn below viewStore, so a block hidden above the top line draws nothing.
    Platform::SceneObject& store = *root.GetComponent<BlockView>()->viewStore;
    const BlockKindLook& look = kind.look;
    if (look.byHealth) {
        // The face starts in the colour for a health of 1 and keeps it until the view first
        // reports a number.
        const Platform::Color start = BlockLook::GradientColor(kind.colors, kind.healthEachSprite, 1);
        auto& face = Sprite(store, "Face", FaceSprite(look), _look.blockFill, start, FieldLook::kBlockOrder, true);
        // This goes on the root and not on the store, because BuildBlock looks for it there when
        // it binds the number events.
        auto& blockLook = root.AddComponent<BlockLook>();
        blockLook.fill = face.GetComponent<Platform::SpriteRenderer>();
        blockLook.colors = kind.colors;
        blockLook.healthEachSprite = kind.healthEachSprite;
        blockLook.numberSize = _look.numberSize;
        blockLook.numberMinSize = _look.numberMinSize;
        // A circle has less room across for digits than a square: with a fill of 0.9 the number
        // may be about 0.70 wide instead of 0.77.
        blockLook.numberWidth = _look.blockFill * (look.shape == "circle" ? 0.78f : 0.86f);
        if (look.number)
            blockLook.number = &Label(store, "Number", "", _look.numberSize, _look.numberColor, FieldLook::kNumberOrder, true);
        return;
    }
    if (look.shape == "roundedSquare") {
        Sprite(store, "Face", FaceSprite(look), _look.blockFill, look.color, FieldLook::kBlockOrder, true);
        return;
    }
    // Round items: a ring (with its glyph) on the board, a faint disc of their colour inside
    // unless they are drawn as an outline only.
    if (look.shape == "circle" && !look.outlined) {
        // The wash keeps the item's hue at 16 percent of its opacity. It needs an object of its
        // own, since the store itself carries the icon, and its lower order puts it behind.
        Platform::Color wash = look.color;
        wash.a *= 0.16f;
        Sprite(store, "Wash", FieldSprites::Disc(false), _look.itemSize, wash, FieldLook::kBlockOrder);
    }
    // "+1" is drawn as text over the icon, so the icon is asked for without a glyph in that case.
    const Platform::Sprite* icon = FieldSprites::ItemIcon(look.glyph == "+1" ? std::string() : look.glyph);
    Sprite(store, "Icon", *icon, _look.itemSize, look.color, FieldLook::kNumberOrder, true);
    if (look.glyph == "+1") Label(store, "Glyph", "+1", _look.itemTextSize, look.color, FieldLook::kNumberOrder, true);
}

// Builds the short white flash shown over a number block that was hit. It uses the same face
// picture and size as the block, so the flash covers its exact outline.
void BlockTemplates::BuildHitEffect(Platform::SceneObject& root, const BlockKind& kind) const {
    auto& view = root.AddComponent<BlockEffectView>();
    view.blockType = kind.kind;
    // The same time is given to the fade below, so the effect ends together with its picture.
    // Change both or neither.
    view.aliveTime = _look.hitFlashTime;
    const Platform::Color flash{1, 1, 1, _look.hitFlashAlpha};
    auto& shape = Sprite(root, "Flash", FaceSprite(kind.look), _look.blockFill, flash, FieldLook::kHitOrder);
    auto& fade = root.AddComponent<FadeLook>();
    // The layer is listed with its starting colour, so the colour given to the picture and the one
    // given to the fade must agree.
    fade.layers = {{shape.GetComponent<Platform::SpriteRenderer>(), flash}};
    fade.shape = &shape;
    fade.scaleTo = {1.08f, 1.08f};
    fade.lifeTime = _look.hitFlashTime;
}

// Builds what is shown when a block breaks: a burst of particles for blocks coloured by health,
// and a growing outline for the others.
void BlockTemplates::BuildBreakEffect(Platform::SceneObject& root, const BlockKind& kind) const {
    auto& view = root.AddComponent<BlockEffectView>();
    view.blockType = kind.kind;
    view.aliveTime = _look.breakTime;
    if (kind.look.byHealth) {
        auto& particles = root.AddComponent<Platform::ParticleSystem>();
        particles.burstMin = _look.burstMin;
        particles.burstMax = _look.burstMax;
        particles.lifetime = _look.breakTime;
        particles.speedRange = {_look.burstSpeedMin, _look.burstSpeedMax};
        particles.sizeRange = {_look.burstSizeMin, _look.burstSizeMax};
        particles.emitRadius = _look.blockFill * 0.35f;
        particles.SetSortingOrder(FieldLook::kBurstOrder);
        auto& burst = root.AddComponent<BurstLook>();
        burst.particles = &particles;
        // Used when the burst has no colour from a block, so it takes the same colour a fresh face
        // starts with.
        burst.fallback = BlockLook::GradientColor(kind.colors, kind.healthEachSprite, 1);
        // The source block is read when the effect becomes active, not while it is built, because
        // one prefab serves many blocks whose colours depend on their health.
        view.actionActive.Bind([&view, &burst] { burst.Play(view.sourceBlock); });
        return;
    }
    const bool square = kind.look.shape == "roundedSquare";
    // The outline starts at the size the block itself was drawn with, squares by the block fill
    // and round items by the item size.
    const float size = square ? _look.blockFill : _look.itemSize;
    const Platform::Color color = kind.look.color;
    auto& shape = Sprite(root, "Ring", square ? FieldSprites::Block(kind.look.cornerRadius, true) : FieldSprites::Disc(true),
                         size, color, FieldLook::kBurstOrder);
    auto& fade = root.AddComponent<FadeLook>();
    fade.layers = {{shape.GetComponent<Platform::SpriteRenderer>(), color}};
    fade.shape = &shape;
    // A square grows by 15 percent and a round item by 70 percent over the same time.
    fade.scaleTo = square ? Platform::Vector2{1.15f, 1.15f} : Platform::Vector2{1.7f, 1.7f};
    fade.lifeTime = _look.breakTime;
}

// Assembles one block: view and face first, then the optional laser, the collider with its
// listener, and last the helper that reacts to contacts. Each later step takes pointers to
// components added earlier, so the order matters.
void BlockTemplates::BuildBlock(Platform::SceneObject& root, const BlockKind& kind) {
    auto& view = root.AddComponent<BlockView>();
    view.blockType = kind.kind;
    view.blockViewConfig = &_viewConfig;
    if (kind.requireClear) view.attributes = {&_requireClear};
    view.viewStore = &Platform::SceneObject::Create("View", &root);
    BuildFace(root, kind);
    ShowLaserCaller* laser = nullptr;
    LaserDirection dir;
    if (!kind.laserDir.empty() && ParseLaserDirection(kind.laserDir, dir)) {
        laser = &root.AddComponent<ShowLaserCaller>();
        laser->blockView = &view;
        laser->laserInstance = &_lasers;
        laser->dir = dir;
        laser->health = kind.laserHealth;
    }
    // The laser component stays on the block, but with the pointer cleared the helpers below do
    // not fire it. A laser needs both its own section in the file and the matching entry in
    // actionDoIt.
    if (!Has(kind.onDoIt, "ShowLaserCaller.TriggerShow")) laser = nullptr;

    Platform::Collider2D* collider = nullptr;
    if (kind.collider == "circle") collider = &root.AddComponent<Platform::CircleCollider2D>(kind.colliderRadius);
    else collider = &root.AddComponent<Platform::BoxCollider2D>(Platform::Vector2{_colliderSize, _colliderSize});
    // The contact must fit the helper: BlockNumberHelper and BlockOneTimeHelper are bound to
    // collisions, the other two to triggers. The file sets contact and helper separately, and
    // ReadKind does not compare them.
    collider->SetTrigger(kind.contact == "trigger");
    collider->SetMaterial({0, 1});
    auto& listener = root.AddComponent<ColliderListener>();

    if (kind.helper == "BlockNumberHelper") {
        auto& number = root.AddComponent<BlockNumberHelper>();
        number.blockView = &view;
        listener.onCollisionEnter2D.Bind([&number](const Platform::Collision2D& c) { number.CallCollisionEntered(c); });
        auto& sprites = root.AddComponent<SpriteChangeHelper>();
        sprites.healthEachSprite = kind.healthEachSprite;
        view.actionSetNumber.Bind([&sprites](int health) { sprites.UpdateHealth(health); });
        // Only faces coloured by health have a BlockLook. A number block with another look still
        // gets its helper but shows no number.
        if (auto* look = root.GetComponent<BlockLook>()) {
            view.actionSetNumber.Bind([look](int health) { look->SetHealth(health); });
            view.actionSetNumberString.Bind([look](const std::string& text) { look->SetNumber(text); });
        }
        return;
    }
    // The bindings keep a pointer to the actions and test each function when the event fires. The
    // game can therefore set the functions after blocks have been built, and an unset one is
    // skipped.
    const BlockActions* actions = &_actions;
    if (kind.helper == "BlockItemEatHelper") {
        auto& eat = root.AddComponent<BlockItemEatHelper>();
        eat.blockView = &view;
        listener.onTriggerEnter2D.Bind([&eat](Platform::Collider2D& other) { eat.TriggerOnBallTrigger(other); });
        // A ball is added only if the file wires it, one for each time the item is eaten. The
        // position below is reported for every eaten item, whatever the file lists.
        if (Has(kind.onDoIt, "GameViewInstance.AddBall"))
            eat.actionDoIt.Bind([actions] { if (actions->addBall) actions->addBall(1); });
        eat.actionDoItWithWorldPosition.Bind([actions](Platform::Vector3 p) { if (actions->showBallGain) actions->showBallGain(p); });
        if (laser) eat.actionDoIt.Bind([laser] { laser->TriggerShow(); });
        return;
    }
    // Both one-time helpers share this base, so the branches differ only in which contact event
    // they listen to and the common wiring follows once.
    AbstractOneTimeHelper* oneTime = nullptr;
    if (kind.helper == "BlockOneTimeHelper") {
        auto& bounce = root.AddComponent<BlockOneTimeHelper>();
        listener.onCollisionEnter2D.Bind([&bounce](const Platform::Collision2D& c) { bounce.TriggerOnBallCollision(c); });
        oneTime = &bounce;
    } else {
        auto& pass = root.AddComponent<BlockItemOneTimeHelper>();
        listener.onTriggerEnter2D.Bind([&pass](Platform::Collider2D& other) { pass.TriggerOnBallTrigger(other); });
        oneTime = &pass;
    }
    oneTime->blockView = &view;
    if (laser) oneTime->actionDoIt.Bind([laser] { laser->TriggerShow(); });
    // This hangs on the event for being triggered and hidden, not on actionDoIt, so the entry
    // counts only in the actionTriggeredAndHide list.
    if (Has(kind.onTriggeredAndHide, "GameViewInstance.AttackAllBlocks"))
        oneTime->actionTriggeredAndHide.Bind([actions] { if (actions->attackAllBlocks) actions->attackAllBlocks(); });
}

}  // namespace BrickVolley
