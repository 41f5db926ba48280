// The aim line: the geometric path of a ball's centre to the first wall and on after the bounce,
// laid out as pooled dots. Blocks are ignored.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "shooting/DotView.h"
#include "shooting/IRayCastView.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::RayCastView {

class RayCastView : public Platform::Component, public IRayCastView {
public:
    // The next wall hit and the direction after it.
    struct CollideData {
        Platform::Vector2 point;
        Platform::Vector2 direction;
    };

    void Show(Platform::Vector2 startPosition, Platform::Vector2 direction) override;
    // Returns every dot to the pool.
    void Hide() override;

    // The start, the first wall hit and the second one.
    std::vector<Platform::Vector2> GetLines(Platform::Vector2 startPosition, Platform::Vector2 direction) const;
    // Walls are the borders moved by the ball's radius; with no hit within 100 units, the point
    // 100 units along dir and dir unchanged.
    CollideData GetDataCollideWithBorder(Platform::Vector2 point, Platform::Vector2 dir) const;
    // The point at distance along the path; the last point past its end.
    static Platform::Vector2 GetPoint(const std::vector<Platform::Vector2>& lines, float distance);
    // Small dots every dotSpace along the path (only a share of the segment after the bounce),
    // a big dot at every inner point.
    void Show(const std::vector<Platform::Vector2>& lines);

    // The dot templates stay in the scene hidden.
    void OnEnable() override;

    Platform::ObjectPtr<Platform::SceneObject> borderTop;    // a position on the top border
    Platform::ObjectPtr<Platform::SceneObject> borderBot;    // a position on the bottom border
    Platform::ObjectPtr<Platform::SceneObject> borderLeft;   // a position on the left border
    Platform::ObjectPtr<Platform::SceneObject> borderRight;  // a position on the right border
    float dotSpace = 0.25f;                      // world units between two small dots
    float maxLength = 20;                        // no small dot after the first one beyond this
    Platform::ObjectPtr<DotView> dotView;        // template of a small dot
    Platform::ObjectPtr<DotView> bigDotView;     // template of the big dot at a bounce
    float ballRadius = 0;                        // walls move in by this, so the path is the centre's
    float rayCastDisPercentFactor = 0.5f;        // share of the last segment that is dotted

private:
    Platform::Vector2 BorderPosition(const Platform::ObjectPtr<Platform::SceneObject>& border) const;

    Packs::PoolerPack::Pooler _pooler;  // the dots
};

}  // namespace Tolvaris::GameComponents::RayCastView
