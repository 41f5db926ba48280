// Reading the menu's layout.
#include "scenes/MenuLayout.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
// Reads the menu's layout from JSON over the defaults of MenuLayout, and checks it before anyone
// can use it. Load gathers every failure, whether a wrong JSON type, a pair without two numbers or
// a value out of range, in one catch that turns it into a message with the file's name. Shipped
// keeps the result for the whole run and falls back to the plain defaults.
Platform::Vector2 ReadPair(const nlohmann::json& list, const char* name, Platform::Vector2 fallback) {
    if (!list.contains(name)) return fallback;
    const auto pair = list.at(name).get<std::vector<float>>();
    if (pair.size() != 2) throw std::invalid_argument(std::string(name) + " needs two numbers");
    return {pair[0], pair[1]};
}
}  // namespace

std::optional<MenuLayout> MenuLayout::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<nlohmann::json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    MenuLayout layout;
    try {
        // A missing key keeps the default, while a key with the wrong type throws and rejects the
        // whole file.
        layout.columnWidth = read->value("columnWidth", layout.columnWidth);
        // Without a levelList the empty object stands in, so each list value keeps its default.
        const nlohmann::json list = read->value("levelList", nlohmann::json::object());
        layout.listTop = list.value("listTop", layout.listTop);
        layout.listBottom = list.value("listBottom", layout.listBottom);
        layout.columnCount = list.value("columnCount", layout.columnCount);
        layout.spacing = ReadPair(list, "spacing", layout.spacing);
        layout.itemSize = ReadPair(list, "itemSize", layout.itemSize);
        layout.paddingTop = list.value("paddingTop", layout.paddingTop);
        layout.paddingBottom = list.value("paddingBottom", layout.paddingBottom);
        layout.paddingLeft = list.value("paddingLeft", layout.paddingLeft);
        layout.paddingRight = list.value("paddingRight", layout.paddingRight);
        layout.languages = read->value("languages", layout.languages);
        if (layout.languages.empty()) throw std::invalid_argument("languages is empty");
        if (layout.columnCount < 1) throw std::invalid_argument("levelList.columnCount is below 1");
        // Spacing is the step from cell to cell, so a larger item would overlap its neighbour. The
        // defaults, 172 in 196, leave gaps of 24.
        if (layout.itemSize.x <= 0 || layout.itemSize.y <= 0 || layout.itemSize.x > layout.spacing.x ||
            layout.itemSize.y > layout.spacing.y)
            throw std::invalid_argument("levelList.itemSize must be above 0 and fit in spacing");
        // The defaults take 640 and 430, together 1070 of 1920, which leaves 850 for the list.
        if (layout.listTop + layout.listBottom >= 1920) throw std::invalid_argument("levelList leaves no room for the list");
    } catch (const std::exception& e) {
        error = file.filename().string() + ": " + e.what();
        return std::nullopt;
    }
    return layout;
}

const MenuLayout& MenuLayout::Shipped() {
    // The static runs its initializer once, so later edits of the file show only after a restart.
    static const MenuLayout shipped = [] {
        std::string error;
        if (auto layout = Load(GameAssets::DefaultFolder() / "config" / "menu.json", error)) return *layout;
        Platform::Log::Error("Configuration: " + error);
        return MenuLayout{};
    }();
    return shipped;
}

}  // namespace BrickVolley
