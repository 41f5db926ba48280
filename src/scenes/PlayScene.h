// Builds a play scene for one mode: the field, the mover, the aim line, the speed control, the game.
#pragma once

#include "board/MapMover.h"
#include "board/WarningEffectView.h"
#include "platform/render/Camera.h"
#include "platform/widgets/RectTransform.h"
#include "play/GameScoreProcess.h"
#include "play/GameView.h"
#include "screens/ScoreProgressView.h"
#include "scenes/GameAssets.h"
#include "scenes/PlayField.h"
#include "shooting/BallMoveSpeedController.h"
#include "shooting/CameraController.h"
#include "shooting/RayCastView.h"
#include "ui/CameraFixAspect.h"

namespace BrickVolley {

struct PlayScene {
    PlayField field;
    Tolvaris::GameComponents::MapMover::MapMover* mapMover = nullptr;
    Tolvaris::GameComponents::RayCastView::RayCastView* rayCastView = nullptr;
    Tolvaris::GameComponents::BallMoveSpeedController::BallMoveSpeedController* speedControl = nullptr;
    Tolvaris::GameComponents::GameView::GameView* gameView = nullptr;
    Platform::Camera* camera = nullptr;
    Platform::Rect viewArea;  // world units: what the camera keeps in view, the board with its bars' room
    Packs::CameraFixAspect* cameraFit = nullptr;
    Tolvaris::GameComponents::CameraController::CameraController* cameraController = nullptr;
    // The danger tint, shown while the game warns.
    Tolvaris::GameComponents::WarningEffectView::WarningEffectView* warning = nullptr;
    Tolvaris::GameComponents::GameScoreProcess::GameScoreProcess* scoreProcess = nullptr;
    Tolvaris::GameComponents::ScoreProgressView::ScoreProgressView* scoreProgress = nullptr;
};

// The scene of one mode, as its record describes it.
PlayScene BuildPlayScene(Platform::Scene& scene, GameAssets& assets,
                         const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode);

}  // namespace BrickVolley
