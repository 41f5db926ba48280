// Filling a theme row and showing its state.
#include "progression/BallPackShopItem.h"

#include "ui/TextFormat.h"

namespace {
// A label that is not set is skipped, so a row template may leave some of them out. The two
// helpers below treat pictures and groups the same way.
void SetText(const Platform::ObjectPtr<Platform::Text>& label, const std::string& text) {
    if (Platform::Text* t = label.Get()) t->SetContent(text);
}
void SetPicture(const Platform::ObjectPtr<Platform::Image>& image, const Platform::Sprite* sprite) {
    if (Platform::Image* i = image.Get()) i->SetSprite(sprite);
}
void SetShown(const Platform::ObjectPtr<Platform::SceneObject>& object, bool shown) {
    if (Platform::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void BallPackShopItem::Start() {
    // Both buttons lead to the same Use; what a tap means for a bought or a not yet bought theme
    // is left to whoever listens to the event.
    for (Platform::Button* button : {btnUseUnSelect.Get(), btnAvaibleSelected.Get()}) {
        if (button) button->OnClick.Subscribe([this] { Use(); });
    }
}

void BallPackShopItem::Use() {
    // myItem is null until UpdateUI has run and the event until the list hands it over; a tap
    // before either does nothing.
    if (myItem && actionUseBallPackItem) actionUseBallPackItem->Invoke(*myItem);
}

void BallPackShopItem::UpdateUI(BallTheme& item) {
    // Only the address is kept, so the theme must outlive the row.
    myItem = &item;
    for (const auto* icon : {&iconSelected, &iconUnSelect, &iconAvailble}) SetPicture(*icon, item.NormalSprite());
    for (const auto* label : {&labelSelected, &labelUnSelect, &labelAvaible}) SetText(*label, item.Label());
    SetText(oldPriceTextSelect, Packs::FormatGrouped(item.OldPrice()));
    SetText(currentPriceText, Packs::FormatGrouped(item.CurrentPrice()));
}

void BallPackShopItem::UpdateSelectedTheme(ThemeStatusType themeStatusType) {
    // Checked before any group is touched: an unknown value would match none of the three
    // comparisons below and hide every look.
    switch (themeStatusType) {
        case ThemeStatusType::NORMAL:
        case ThemeStatusType::BOUGHT:
        case ThemeStatusType::CURRENT: break;
        default: return;
    }
    SetShown(unSelectGroup, themeStatusType == ThemeStatusType::NORMAL);
    SetShown(availbleGroup, themeStatusType == ThemeStatusType::BOUGHT);
    SetShown(selectedGroup, themeStatusType == ThemeStatusType::CURRENT);
}
