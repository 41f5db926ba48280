// A gift box as drawn on a level button and in the gift popup, with one look per gift kind.
#pragma once

#include "platform/core/Component.h"
#include "progression/GiftMapStore.h"

namespace Tolvaris::GameComponents::GiftBoxInSelectLevelButton {

using GiftMapStore::GiftType;

// Marks one look of a gift box as the look of its kind.
class GiftTypeDefine : public Platform::Component {
public:
    GiftType GetGiftType() const { return giftType; }

    GiftType giftType = GiftType::Normal;  // editor
};

class GiftBoxView : public Platform::Component {
public:
    // Shows exactly the looks of that kind among everything below the box (hidden ones too),
    // then the box itself.
    void Show(GiftType giftType);
    void Hide();
};

}  // namespace Tolvaris::GameComponents::GiftBoxInSelectLevelButton
