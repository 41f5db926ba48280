// The menu's layout of assets/config/menu.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace BrickVolley {

struct MenuLayout {
    float columnWidth = 1000;            // the menu's column, centred
    float listTop = 640;                 // the level list's window, from the top edge
    float listBottom = 430;              // and from the bottom edge
    int columnCount = 5;
    Platform::Vector2 spacing{196, 196};
    Platform::Vector2 itemSize{172, 172};
    float paddingTop = 16;
    float paddingBottom = 24;
    float paddingLeft = 12;
    float paddingRight = 8;
    std::vector<std::string> languages{"en"};  // the settings' language button goes through these codes

    // Nothing, with the reason, for an unreadable file or a value out of range.
    static std::optional<MenuLayout> Load(const std::filesystem::path& file, std::string& error);
    // The shipped layout, or the defaults above (the reason logged).
    static const MenuLayout& Shipped();
};

}  // namespace BrickVolley
