// Choosing the gift box's look.
#include "progression/GiftBoxView.h"

#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::GiftBoxInSelectLevelButton {

namespace {
void ShowLooks(Platform::SceneObject& object, GiftType giftType) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Platform::SceneObject& child = object.Child(i);
        // An object without a GiftTypeDefine keeps its active state, but its children are still
        // searched, so looks may sit at any depth.
        if (const GiftTypeDefine* look = child.GetComponent<GiftTypeDefine>()) child.SetActive(look->GetGiftType() == giftType);
        ShowLooks(child, giftType);
    }
}
}  // namespace

void GiftBoxView::Show(GiftType giftType) {
    // The looks are set while the box may still be hidden, so it does not appear with the look of
    // an earlier kind.
    ShowLooks(Owner(), giftType);
    Owner().SetActive(true);
}

void GiftBoxView::Hide() { Owner().SetActive(false); }

}  // namespace Tolvaris::GameComponents::GiftBoxInSelectLevelButton
