// One pooled dot of the aim line.
#pragma once

#include "platform/core/Math.h"
#include "ui/ObjPooler.h"

namespace Tolvaris::GameComponents::RayCastView {

class DotView : public Packs::PoolerPack::ObjPooler {
public:
    // Places the dot there and activates it.
    void Show(Platform::Vector3 worldPosition);
};

}  // namespace Tolvaris::GameComponents::RayCastView
