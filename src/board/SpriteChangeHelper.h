// Picks a block's image by its health: one image per healthEachSprite points.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Sprite;
}

namespace Tolvaris::GameComponents::MapGenerator {

class SpriteChangeHelper : public Platform::Component {
public:
    void UpdateHealth(int health);
    // health / healthEachSprite, clamped to the images; null without images.
    const Platform::Sprite* GetSprite(int health) const;

    std::vector<const Platform::Sprite*> sprites;             // at least one
    int healthEachSprite = 10;                                // 1 or more
    Platform::BoundEvent<const Platform::Sprite*> actionSetSprite;
};

}  // namespace Tolvaris::GameComponents::MapGenerator
