// The popup that advertises the maker's other games; its content is the list view.
#pragma once

#include "ui/Popup.h"

namespace GameComponents::StoreGameManager {

class PopupMoreApp : public Packs::Popup::Popup {};

}  // namespace GameComponents::StoreGameManager
