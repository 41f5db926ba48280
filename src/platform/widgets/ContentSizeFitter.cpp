// Fitting an object's size to its content.
#include "platform/widgets/ContentSizeFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"

namespace Platform {

// Resizes the owner's rectangle to the size LayoutGroup::PreferredSizeOf reports, on each axis set
// to PreferredSize. Both axes use one measurement taken before either is changed, and an object
// without a RectTransform is left alone.
void ContentSizeFitter::Fit() {
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 preferred = LayoutGroup::PreferredSizeOf(*rect);
    if (_horizontal == FitMode::PreferredSize) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (_vertical == FitMode::PreferredSize) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace Platform
