// Finding the empty stretch of the board for a banner.
#include "screens/BannerPlace.h"

#include <algorithm>

#include "board/BlockView.h"
#include "platform/widgets/RectTransform.h"
#include "screens/PlayAreaView.h"

namespace Screens {

// Works out the banner's height from the board and applies it again after each frame's updates, so
// the banner follows the blocks as they move. MiddleOnCanvas turns world positions into canvas
// heights through the camera and LateUpdate converts the result to the parent's space. Without a
// rect, camera or either line it answers half the canvas height.
float BannerPlace::MiddleOnCanvas() const {
    const auto* rect = Owner().GetComponent<Platform::RectTransform>();
    const Platform::Camera* view = camera.Get();
    if (!rect || !view || !bottomLine || !topLine) return Platform::RectTransform::CanvasSize().y / 2;
    const float half = rect->GetRect().height / 2;
    const float floor = WorldToCanvas(*view, bottomLine->GetTransform().Position()).y + cannonClear;
    float ceiling = WorldToCanvas(*view, topLine->GetTransform().Position()).y;
    if (mapGenerator) {
        for (Tolvaris::GameComponents::MapGenerator::BlockView* block : mapGenerator->ActiveBlocks()) {
            if (!block->IsVisible()) continue;
            Platform::Vector3 under = block->WorldPosition();
            under.y -= cellSize / 2;
            // The lowest visible block wins: each one can only pull the ceiling down.
            ceiling = std::min(ceiling, WorldToCanvas(*view, under).y - blockClear);
        }
    }
    // Too short a stretch: the banner keeps off the cannon line and lies over the lowest blocks.
    if (ceiling - floor < 2 * half) return floor + half;
    // With a floor of 300 and a ceiling of 900 the middle is 600.
    return (floor + ceiling) / 2;
}

void BannerPlace::LateUpdate() {
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    if (!rect) return;
    float y = MiddleOnCanvas();
    if (const Platform::SceneObject* parent = Owner().Parent()) {
        if (const auto* parentRect = parent->GetComponent<Platform::RectTransform>()) y -= parentRect->CanvasRect().y;
    }
    // With both anchors at the parent's bottom edge and the pivot at half height, the anchored y
    // is the banner's middle above that edge.
    rect->SetAnchorMin({rect->AnchorMin().x, 0});
    rect->SetAnchorMax({rect->AnchorMax().x, 0});
    rect->SetPivot({rect->Pivot().x, 0.5f});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

}  // namespace Screens
