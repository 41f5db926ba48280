// Puts a banner over the empty stretch of the board between its lowest block and the cannon
// line, so that it never covers a block's number, the cannon or its ball count; where the stretch
// is too short, just above the cannon line (its band then dims the blocks under it).
#pragma once

#include "board/MapGenerator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace Screens {

class BannerPlace : public Platform::Component {
public:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
    // The banner's middle in canvas units (y up) for the board as it is now.
    float MiddleOnCanvas() const;

    Platform::ObjectPtr<Platform::Camera> camera;
    Tolvaris::GameComponents::MapGenerator::IMapGenerator* mapGenerator = nullptr;
    Platform::ObjectPtr<Platform::SceneObject> bottomLine;  // the cannon line
    Platform::ObjectPtr<Platform::SceneObject> topLine;     // the board's top
    float cellSize = 1;          // world units: a block reaches half of it below its middle
    float cannonClear = 60;      // canvas units kept free above the cannon line (the cannon, the count)
    float blockClear = 16;       // canvas units kept free under the lowest block
};

}  // namespace Screens
