// Builds the play field of a play scene: walls, bottom line, block store and board, cannon, balls.
#pragma once

#include <memory>

#include "board/MapGenerator.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "scenes/BlockTemplates.h"
#include "scenes/FieldLayout.h"
#include "shooting/BallAddEffect.h"
#include "shooting/BorderViews.h"
#include "shooting/CanonView.h"

namespace BrickVolley {

// The saved values the field shares with the screens.
struct FieldValues {
    Packs::DataManager::SavedDataIntObject* currentBallCount = nullptr;
    Packs::DataManager::SavedDataBoolObject* needUpdateCanonPosition = nullptr;
    Packs::DataManager::SavedDataBoolObject* enableTripleBall = nullptr;
    Packs::DataManager::SavedDataFloatObject* ballSpeed = nullptr;
};

// The prefabs of the field's moving parts; they outlive the scenes that copy them.
class FieldPrefabs {
public:
    FieldPrefabs(const FieldLayout& layout, const FieldValues& values);
    const Platform::Prefab& Ball() const { return *_ball; }
    const Platform::Prefab& GainMarker() const { return *_gainMarker; }
    const Platform::Prefab& BorderHit() const { return *_borderHit; }

private:
    std::unique_ptr<Platform::Prefab> _ball;
    std::unique_ptr<Platform::Prefab> _gainMarker;
    std::unique_ptr<Platform::Prefab> _borderHit;
};

// What the builder made, for the game view, the screens and the tests.
struct PlayField {
    Platform::SceneObject* root = nullptr;
    Platform::SceneObject* blockStore = nullptr;
    Platform::SceneObject* bottomLine = nullptr;
    Platform::SceneObject* topLine = nullptr;
    Tolvaris::GameComponents::MapGenerator::MapGenerator* mapGenerator = nullptr;
    Tolvaris::GameComponents::CanonView::CanonView* canonView = nullptr;
    Tolvaris::GameComponents::CanonView::BorderBottomView* catcher = nullptr;
    Tolvaris::GameComponents::BallAddEffectView::BallAddEffectGenerator* gainEffects = nullptr;
    Tolvaris::GameComponents::CollideBorderView::CollideBorderView* borderEffects = nullptr;
};

// Balls on this layer; they meet everything but each other.
inline constexpr int kBallLayer = 1;

PlayField BuildPlayField(Platform::Scene& scene, const FieldLayout& layout, const FieldValues& values,
                         const FieldPrefabs& prefabs, BlockTemplates& blocks,
                         Tolvaris::GameComponents::MapGenerator::AbstractMapGeneratorProcess& process,
                         Tolvaris::GameComponents::BallAddEffectView::BallAddEffectGeneratorInstance* gainInstance);

}  // namespace BrickVolley
