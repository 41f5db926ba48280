// Builds the play field of a play scene: walls, bottom line, block store and board, cannon, balls.
#pragma once

#include <memory>

#include "board/BlockEffectController.h"
#include "board/BlockEffectGenerator.h"
#include "board/LaserView.h"
#include "board/MapGenerator.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "platform/render/AnimatorController.h"
#include "scenes/BlockTemplates.h"
#include "scenes/FieldLayout.h"
#include "scenes/FieldLookViews.h"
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
    // The aim line's dots.
    const Platform::Prefab& Dot() const { return *_dot; }
    const Platform::Prefab& BigDot() const { return *_bigDot; }
    // Laser beams: across the board, along it, and over the 3 x 3 square of an area laser.
    const Platform::Prefab& BeamHorizontal() const { return *_beamHorizontal; }
    const Platform::Prefab& BeamVertical() const { return *_beamVertical; }
    const Platform::Prefab& BeamArea() const { return *_beamArea; }
    // The danger tint's pulse.
    const Platform::AnimatorController& WarningPulse() const { return *_warningController; }

private:
    std::unique_ptr<Platform::Prefab> _ball;
    std::unique_ptr<Platform::Prefab> _gainMarker;
    std::unique_ptr<Platform::Prefab> _borderHit;
    std::unique_ptr<Platform::Prefab> _dot;
    std::unique_ptr<Platform::Prefab> _bigDot;
    std::unique_ptr<Platform::Prefab> _beamHorizontal;
    std::unique_ptr<Platform::Prefab> _beamVertical;
    std::unique_ptr<Platform::Prefab> _beamArea;
    std::unique_ptr<Platform::AnimationClip> _warningClip;
    std::unique_ptr<Platform::AnimatorController> _warningController;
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
    Platform::SceneObject* boardCenter = nullptr;  // the middle of the board, between the lines
    Tolvaris::GameComponents::LaserView::LaserView* laserView = nullptr;
    // Hits and breaks; the controller starts listening once the play scene gives it its game.
    Tolvaris::GameComponents::BlockEffectController::BlockEffectController* blockEffects = nullptr;
    Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectGenerator* hitEffects = nullptr;
    Tolvaris::GameComponents::BlockExplodeEffect::BlockEffectGenerator* breakEffects = nullptr;
    BallTintView* ballTint = nullptr;
    BallCountLabel* ballCount = nullptr;
};

// Balls on this layer; they meet everything but each other.
inline constexpr int kBallLayer = 1;

PlayField BuildPlayField(Platform::Scene& scene, const FieldLayout& layout, const FieldValues& values,
                         const FieldPrefabs& prefabs, BlockTemplates& blocks,
                         Tolvaris::GameComponents::MapGenerator::AbstractMapGeneratorProcess& process,
                         Tolvaris::GameComponents::BallAddEffectView::BallAddEffectGeneratorInstance* gainInstance);

}  // namespace BrickVolley
