// Fitting an object's size to its content.
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

// Measures the content once, before either axis is changed, then resizes only the axes set to
// PreferredSize; the others keep their size, and an object without a RectTransform is left alone.
void ContentSizeFitter::Fit() {
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 preferred = LayoutGroup::PreferredSizeOf(*rect);
    if (_horizontal == FitMode::PreferredSize) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (_vertical == FitMode::PreferredSize) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace Platform
