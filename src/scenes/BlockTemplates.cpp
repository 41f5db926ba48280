// Block prefabs: view, body, contact relay and the helper of the kind, wired together.
#include "scenes/BlockTemplates.h"

#include <nlohmann/json.hpp>

#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "board/SpriteChangeHelper.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "scenes/FieldLayout.h"
#include "shooting/ColliderListener.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents::MapGenerator;
using Tolvaris::GameComponents::ColliderListener::ColliderListener;
using nlohmann::json;

namespace {
std::vector<std::string> Strings(const json& node) {
    std::vector<std::string> out;
    if (!node.is_array()) return out;
    for (const json& item : node) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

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
        kind.healthEachSprite = std::max(1, steps.value("healthEachSprite", 10));
        for (const std::string& hex : Strings(steps.value("colors", json::array())))
            kind.colors.push_back(Platform::Color::FromHex(hex.c_str()));
    }
    if (entry.contains("laser") && entry["laser"].is_object()) {
        kind.laserDir = entry["laser"].value("dir", std::string());
        kind.laserHealth = entry["laser"].value("health", 1);
    }
    if (entry.contains("events") && entry["events"].is_object()) {
        kind.onDoIt = Strings(entry["events"].value("actionDoIt", json::array()));
        kind.onTriggeredAndHide = Strings(entry["events"].value("actionTriggeredAndHide", json::array()));
    }
    const bool knownHelper = kind.helper == "BlockNumberHelper" || kind.helper == "BlockItemEatHelper" ||
                             kind.helper == "BlockItemOneTimeHelper" || kind.helper == "BlockOneTimeHelper";
    if (!knownHelper || (kind.collider != "box" && kind.collider != "circle") ||
        (kind.contact != "collision" && kind.contact != "trigger")) {
        error = "kind " + std::to_string(kind.kind) + " has an unknown helper, collider or contact";
        return false;
    }
    return true;
}

bool Has(const std::vector<std::string>& wiring, const std::string& target) {
    for (const std::string& w : wiring) {
        if (w.starts_with(target)) return true;
    }
    return false;
}
}  // namespace

bool LoadBlockKinds(const std::filesystem::path& file, std::vector<BlockKind>& kinds, std::string& error) {
    const auto text = Platform::ReadFile(file);
    const json root = text ? json::parse(*text, nullptr, false) : json();
    if (!root.is_object() || !root.contains("kinds") || !root["kinds"].is_array()) {
        error = file.string() + ": no \"kinds\" list";
        return false;
    }
    for (const json& entry : root["kinds"]) {
        if (entry.value("role", std::string()) == "empty") continue;
        BlockKind kind;
        if (!ReadKind(entry, kind, error)) {
            error = file.string() + ": " + error;
            return false;
        }
        kinds.push_back(std::move(kind));
    }
    return true;
}

BlockTemplates::BlockTemplates(const std::vector<BlockKind>& kinds, const FieldLayout& layout)
    : _kinds(kinds), _colliderSize(layout.blockColliderSize) {
    _viewConfig.blockSize = {layout.cellSize, layout.cellSize};
    _requireClear.SetName("RequireClear");
    _attributeDefine.requireClear = &_requireClear;
    for (const BlockKind& kind : _kinds) {
        _prefabs.push_back(std::make_unique<Platform::Prefab>(
            "Block_" + kind.name, [this, kind](Platform::SceneObject& root) { BuildBlock(root, kind); }));
        _define.blocks.push_back(_prefabs.back().get());
    }
}

void BlockTemplates::BuildBlock(Platform::SceneObject& root, const BlockKind& kind) const {
    auto& view = root.AddComponent<BlockView>();
    view.blockType = kind.kind;
    view.blockViewConfig = &_viewConfig;
    if (kind.requireClear) view.attributes = {&_requireClear};
    view.viewStore = &Platform::SceneObject::Create("View", &root);

    Platform::Collider2D* collider = nullptr;
    if (kind.collider == "circle") collider = &root.AddComponent<Platform::CircleCollider2D>(kind.colliderRadius);
    else collider = &root.AddComponent<Platform::BoxCollider2D>(Platform::Vector2{_colliderSize, _colliderSize});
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
        return;
    }
    const BlockActions* actions = &_actions;
    if (kind.helper == "BlockItemEatHelper") {
        auto& eat = root.AddComponent<BlockItemEatHelper>();
        eat.blockView = &view;
        listener.onTriggerEnter2D.Bind([&eat](Platform::Collider2D& other) { eat.TriggerOnBallTrigger(other); });
        if (Has(kind.onDoIt, "GameViewInstance.AddBall"))
            eat.actionDoIt.Bind([actions] { if (actions->addBall) actions->addBall(1); });
        eat.actionDoItWithWorldPosition.Bind([actions](Platform::Vector3 p) { if (actions->showBallGain) actions->showBallGain(p); });
        return;
    }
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
    if (Has(kind.onTriggeredAndHide, "GameViewInstance.AttackAllBlocks"))
        oneTime->actionTriggeredAndHide.Bind([actions] { if (actions->attackAllBlocks) actions->attackAllBlocks(); });
}

}  // namespace BrickVolley
