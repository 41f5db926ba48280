// Anchors from the safe area, as fractions of the screen; offsets stay.
#include "ui/SafeAreaView.h"

#include "platform/core/SceneObject.h"
#include "platform/device/Screen.h"
#include "platform/widgets/RectTransform.h"

// Pixel coordinates of the safe area are divided by the screen size to give anchors: on a 1000 by
// 2000 screen, a full-width area from y 100 with height 1800 gives (0, 0.05) and (1, 0.95). A
// missing rectangle or a zero screen size leaves the anchors alone.
void SafeAreaView::OnRectTransformDimensionsChange() {
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    if (!rect || width <= 0 || height <= 0) return;
    const Platform::PixelRect safe = Platform::Screen::SafeArea();
    rect->SetAnchorMin({safe.x / width, safe.y / height});
    rect->SetAnchorMax({(safe.x + safe.width) / width, (safe.y + safe.height) / height});
}
