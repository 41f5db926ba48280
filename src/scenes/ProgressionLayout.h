// The layout of the mission popup and the ball shop, in reference pixels, from
// assets/config/progression_screens.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace BrickVolley {

// The mission popup: two tabs, then one row per mission with its bar, count, reward and claim button; the menu's missions and shop buttons.
struct MissionsLayout {
    float tabHeight = 96;                    // the two tabs over the list
    float tabTextSize = 38;
    float tabGap = 16;                       // between the tabs
    float outlineWidth = 3;                  // of an unchosen tab and of the claimed mark
    float rowHeight = 128;
    float rowSpacing = 16;
    float rowCornerRadius = 28;
    float completeOutline = 4;               // a complete mission's frame
    float padding = 28;                      // the title, bar and reward from the row's edges
    float titleY = 14;                       // the title's top under the row's top
    float titleHeight = 50;
    float titleTextSize = 32;
    float titleGap = 52;                     // kept between the title and the reward
    float textRoom = 260;                    // the bar is the row's width less the claim button, this and barInset
    float barInset = 40;
    float barY = 24;                         // the bar's bottom above the row's bottom
    float barHeight = 24;
    float barCornerRadius = 12;
    float countGap = 16;                     // between the bar and its count
    float countY = 10;
    Platform::Vector2 countSize{150, 50};
    float countTextSize = 30;
    float rewardWidth = 90;
    float rewardHeight = 50;
    float rewardTextSize = 34;
    float rewardClaimGap = 40;               // a complete mission's reward stands this far left of the claim button
    float diamondSize = 44;
    float diamondGap = 2;                    // between the diamond and the reward
    Platform::Vector2 claimSize{170, 84};
    float claimInset = 24;                   // the claim button's right edge from the row's
    float claimTextSize = 34;
    float checkX = 16;                       // the claimed mark's check from its left edge
    float checkSize = 36;
    float claimedX = 12;                     // its word's right edge from the mark's
    float claimedTextInset = 64;             // its word is the mark's width less this
    float claimedTextHeight = 50;
    float claimedTextSize = 32;
    float menuButtonWidth = 330;             // the menu's missions and shop buttons
    float badgeOffset = 6;                   // the reward badge past the missions button's top right corner
    float badgeSize = 36;
};

// The ball shop: the balance, then a grid of theme cells, each with its ball, name and price or use line.
struct ShopLayout {
    float balanceHeight = 60;                // the diamond balance over the grid
    float balanceDiamondX = -70;             // its diamond from the middle
    float balanceDiamondY = -8;
    float balanceDiamondSize = 44;
    float balanceX = -36;                    // the balance's left edge from the middle
    float balanceWidth = 300;
    float balanceTextSize = 40;
    Platform::Vector2 cellSize{180, 250};    // a theme's cell
    float cellSpacing = 16;
    int columns = 4;
    float cellCornerRadius = 28;
    float currentOutline = 5;                // the theme in use
    float ballY = -16;                       // the ball's top from the cell's top
    float ballSize = 88;
    float nameY = -108;                      // the name's top from the cell's top
    float nameHeight = 44;
    float nameTextSize = 30;
    float textInset = 12;                    // the cell's texts are its width less this
    float lineY = 16;                        // the bottom line's bottom (in use, use) above the cell's bottom
    float inUseTextSize = 28;
    float useTextSize = 30;
    float priceDiamondX = -50;               // the price's diamond from the middle
    float priceDiamondY = 18;
    float priceDiamondSize = 36;
    float priceX = -26;                      // the price's left edge from the middle
    float priceY = 14;
    Platform::Vector2 priceSize{110, 44};
    float priceTextSize = 30;
    float oldPriceY = 56;                    // the struck-out former price, above the price
    Platform::Vector2 oldPriceSize{120, 34};
    float oldPriceTextSize = 28;
    Platform::Vector2 strikeSize{80, 3};
};

class ProgressionLayout {
public:
    MissionsLayout missions;
    ShopLayout shop;

    // Nothing, with the reason, when the file cannot be read or a value is missing its kind or
    // out of range; absent values keep the defaults above.
    static std::optional<ProgressionLayout> Load(const std::filesystem::path& file, std::string& error);
    // The layout of the shipped assets, or the defaults (the reason logged) when it cannot be read.
    static const ProgressionLayout& Shipped();
};

}  // namespace BrickVolley
