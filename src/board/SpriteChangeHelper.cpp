// Health to image step.
#include "board/SpriteChangeHelper.h"

#include <algorithm>

namespace Tolvaris::GameComponents::MapGenerator {

// Turns a health into an image and raises actionSetSprite with it, even when the image is null
// because none are set.
void SpriteChangeHelper::UpdateHealth(int health) { actionSetSprite.Invoke(GetSprite(health)); }

const Platform::Sprite* SpriteChangeHelper::GetSprite(int health) const {
    if (sprites.empty()) return nullptr;
    // Keeps a step of 0 from dividing by zero.
    const int step = std::max(1, healthEachSprite);
    // With 3 images and a step of 10, health 9 gives image 0, 25 gives 2, 99 gives 2 and -15 gives
    // 0.
    const int index = std::clamp(health / step, 0, static_cast<int>(sprites.size()) - 1);
    return sprites[static_cast<size_t>(index)];
}

}  // namespace Tolvaris::GameComponents::MapGenerator
