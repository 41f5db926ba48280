// Which levels carry a gift box: every tenth level a normal one, every twentieth a special one.
#pragma once

#include "platform/core/Asset.h"

namespace Tolvaris::GameComponents::GiftMapStore {

enum class GiftType {
    None = 0,
    Normal = 1,
    Special = 2,
};

class IGiftMapStore {
public:
    virtual ~IGiftMapStore() = default;
    virtual GiftType GetGift(int levelIndex) const = 0;
};

class GiftMapStore : public Platform::Asset, public IGiftMapStore {
public:
    // By the level's number as shown (levelIndex + 1): 10, 30, 50... Normal; 20, 40, 60... Special.
    GiftType GetGift(int levelIndex) const override;
};

}  // namespace Tolvaris::GameComponents::GiftMapStore
