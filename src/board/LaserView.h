// The board's lasers: damage to the visible require-clear blocks on a laser's line, and the beams.
#pragma once

#include "board/BlockAttribute.h"
#include "board/LaserDirection.h"
#include "board/LaserEffectView.h"
#include "board/LaserInstance.h"
#include "board/MapGenerator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::LaserView {

class LaserView : public Platform::Component {
public:
    // Every visible block carrying the require-clear mark in the laser's cells loses health at
    // once (blocks hidden above the top line are spared); then the beams, then one show event.
    void ShowLaser(Platform::Vector3 blockViewWorldPosition, Platform::Vector2Int gridPosition,
                   LaserDirection direction, int health);
    // The beams of a direction, from the view's pool. False, with an error, for an unknown direction.
    bool ShowEffect(Platform::Vector3 blockViewWorldPosition, LaserDirection direction);
    // Whether cell p1 is hit by a laser of direction dir fired from cell p2.
    static bool CheckIsTarget(Platform::Vector2Int p1, Platform::Vector2Int p2, LaserDirection dir);

    // The beam templates stay in the scene hidden.
    void Awake() override;
    // Publishes itself through laserInstance.
    void OnEnable() override;

    MapGenerator::MapGenerator* mapGenerator = nullptr;                               // the board's blocks
    LaserInstance* laserInstance = nullptr;                                           // where items find it
    const BlockAttributeDefine::BlockAttributeDefine* blockAttributeDefine = nullptr;  // the require-clear mark
    Platform::ObjectPtr<Platform::SceneObject> center;             // the board's centre
    Platform::ObjectPtr<LaserEffectView> laserHorizontal;          // template: across the board
    Platform::ObjectPtr<LaserEffectView> laserVertical;            // template: along the board
    Platform::ObjectPtr<LaserEffectView> laserArea;                // template: on the item
    Platform::BoundEvent<> onLaserShow;         // a laser of damage 9 or less
    Platform::BoundEvent<> onDestroyLaserShow;  // a laser of damage 10 or more

private:
    void ShowBeam(const Platform::ObjectPtr<LaserEffectView>& beamTemplate, Platform::Vector3 position);

    Packs::PoolerPack::Pooler _pooler;  // the beams
};

}  // namespace Tolvaris::GameComponents::LaserView
