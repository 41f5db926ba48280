// The layout of the play screens: sizes and places of the top bar, the ready-to-shoot bar, the
// banners and the popups' contents, in reference pixels and seconds, from assets/config/screens.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace BrickVolley {

struct TopBarLayout {
    float height = 160;
    float pauseX = 90;              // the pause button's middle from the left edge
    float iconButtonSize = 112;
    float titleY = 44;              // the title's middle below the bar's top
    Platform::Vector2 titleSize{520, 64};
    float titleTextSize = 44;
    float scoreBarX = -90;          // the score bar's middle from the bar's middle: room for the score right of it
    float scoreBarY = 44;           // the score bar's middle above the bar's bottom
    Platform::Vector2 scoreBarSize{520, 22};
    float starSize = 52;
    float sideInset = 40;           // the score's right edge from the right edge
    Platform::Vector2 scoreSize{240, 40};
    float scoreTextSize = 32;
    Platform::Vector2 endlessScoreSize{400, 60};
    float endlessScoreTextSize = 48;
    Platform::Vector2 bestSize{260, 40};
    float bestTextSize = 30;
    float diamondInset = 46;        // the diamond icon's middle from the top right corner
    float diamondIconSize = 44;
    float diamondCountInset = 80;   // the count's right edge from the right edge
    Platform::Vector2 diamondCountSize{200, 48};
    float diamondCountTextSize = 36;
};

struct BottomBarLayout {
    float height = 200;
    float recallX = -170;           // the recall button's middle from the bar's middle
    float recallWidth = 420;
    float fastForwardX = 250;
    float fastForwardWidth = 300;
    float hintY = 34;               // the hint's middle below the bar's top
    float hintHeight = 44;
    float hintTextSize = 28;
    float padY = 82;                // the pad's middle above the bar's bottom
    float padHeight = 96;
    float padInset = 160;           // the pad is the bar's width less this
    float padCornerRadius = 48;
    float trackInset = 96;
    float trackHeight = 8;
    float handleWidth = 88;
    float handleInset = 16;         // the handle is the pad's height less this
    float handleCornerRadius = 40;
    float handleIconSize = 44;
};

struct PaidActionsLayout {
    // The paid actions' buttons lie in the ready-to-shoot bar, two left of the pad and one right
    // of it, each a rounded box with its icon and, under it, its price or the word for free.
    Platform::Vector2 buttonSize{160, 112};
    float cornerRadius = 28;
    float y = 82;                   // the buttons' middle above the bar's bottom
    float edgeInset = 20;           // the outer buttons' edge from the bar's edge
    float gap = 12;                 // between the two left buttons
    float padGap = 20;              // between the buttons and the pad
    float iconSize = 48;
    float iconY = 20;               // the icon's middle above the button's middle
    float badgeShift = 26;          // a badge ("x3") pushes the icon left by this and sits right of it
    Platform::Vector2 badgeSize{56, 36};
    float priceY = 30;              // the price's middle above the button's bottom
    Platform::Vector2 priceSize{148, 40};
    float textSize = 28;
    float diamondSize = 26;
    float disabledAlpha = 0.35f;    // a button that cannot be used now (undo with nothing to take back)

    // The bar's width the buttons and their gaps take beside the pad, left and right of it.
    float LeftRoom() const { return edgeInset + 2 * buttonSize.x + gap + padGap; }
    float RightRoom() const { return edgeInset + buttonSize.x + padGap; }
};

struct BannerLayout {
    // Each banner is a band across the board over its empty stretch between the lowest block and
    // the cannon line; its title is one line, shrunk to fit the band when long.
    float height = 170;             // the start banner's band
    float textSize = 96;
    float minTextSize = 48;         // a long title shrinks down to this
    float textInset = 40;           // the title's room from the band's ends
    float bandAlpha = 0.88f;        // of the background colour: what lies under it dims
    float seconds = 1.6f;           // on screen, popping in and fading out
    float speedHeight = 100;        // the speed-up banner's band
    float speedTextSize = 48;
    float cannonClear = 60;         // kept free above the cannon line: the cannon and its ball count
    float blockClear = 16;          // kept free under the lowest block
};

struct PlayAreaLayout {
    float maxWidth = 1100;          // the bars are the board's width on the screen, at most this
};

struct PopupContentLayout {
    float pauseHeight = 120;        // room for the sound switch
    float winHeight = 280;          // room for the star row and the score
    float winScoreY = 30;           // the score's middle above the room's bottom
    float winScoreHeight = 50;
    float winScoreTextSize = 40;
    float resultLineGap = 52;       // from the score line down to the best line, in both end popups
    float loseHeight = 130;         // room for the score and best lines of the game-over popup
    float starSpacing = 170;        // between the star row's middles
    float starSize = 120;
    float middleStarSize = 150;
    float starY = 35;
    float middleStarY = 55;
    std::vector<Platform::Vector2> fireworks{{-330, 640}, {20, 760}, {360, 600}, {-180, 860},
                                             {260, 880}, {-380, -640}, {380, -700}};  // from the middle
    float fireworkSize = 90;
    float fireworkSizeStep = 20;    // each burst of a group of three a little bigger
};

class ScreenLayout {
public:
    TopBarLayout topBar;
    BottomBarLayout bottomBar;
    PaidActionsLayout paidActions;
    BannerLayout banners;
    PlayAreaLayout playArea;
    PopupContentLayout popups;
    int winsBetweenReports = 5;     // every this many won games the win count is reported (the rating offer)
    float rateAskSeconds = 1.5f;    // the rating question comes this long after the report

    // Nothing, with the reason, when the file cannot be read or a value is missing its kind or
    // out of range; absent values keep the defaults above.
    static std::optional<ScreenLayout> Load(const std::filesystem::path& file, std::string& error);
    // The layout of the shipped assets, or the defaults (the reason logged) when it cannot be read.
    static const ScreenLayout& Shipped();
};

}  // namespace BrickVolley
