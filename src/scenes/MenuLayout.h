// The menu's layout of assets/config/menu.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace BrickVolley {

// The menu's parts from the top edge down, then from the bottom edge up.
struct MenuTopBarLayout {
    float height = 160;
    float titleX = 60;                   // the title's left edge
    Platform::Vector2 titleSize{600, 90};
    float titleTextSize = 64;
    float diamondsX = 50;                // the diamond counter's right edge from the right edge
    Platform::Vector2 diamondsSize{240, 84};
};

struct RewardBarLayout {
    float y = 562;                       // its middle from the top edge
    Platform::Vector2 size{900, 120};
    float titleY = 20;                   // the title's middle under the bar's top
    Platform::Vector2 titleSize{500, 40};
    float titleTextSize = 30;
    float trackY = 30;                   // the track's middle above the bar's bottom
    float trackInset = 40;               // the track is the bar's width less this
    float trackHeight = 20;
    float cornerRadius = 10;
};

struct ProgressionRowLayout {
    float y = 436;                       // the missions and shop buttons' middle from the top edge
    Platform::Vector2 size{1000, 110};
    float buttonX = 240;                 // each button's middle from the row's middle
};

struct PlayButtonLayout {
    float y = 300;                       // its middle from the bottom edge
    float width = 680;
};

struct ButtonRowLayout {
    float y = 105;                       // the row of round buttons: its middle from the bottom edge
    float height = 150;
    float inset = 80;                    // the row is the column's width less this
    float spacing = 12;
    float slotWidth = 188;               // each button's room: wide enough that neighbouring captions never touch
    float buttonSize = 104;
};

// The mode buttons: one row under the top bar, the buttons sharing its width in the records' order,
// each mode's best on a line under its button.
struct ModeRowLayout {
    float y = 240;                       // the buttons' middle from the top edge
    float width = 920;                   // the row, gaps included
    float gap = 40;                      // between two buttons
    float bestY = 72;                    // the best line's middle under the buttons' middle
    float bestHeight = 36;
    float bestTextSize = 28;
};

// The menu's popups: what lies in their content areas, in reference pixels from the content's edges.
struct HelpPopupLayout {
    float contentHeight = 600;
    float pagesY = 210;                  // the pictures' middle under the content's top
    float pagesHeight = 420;
    float textY = 140;                   // the page's text: its middle above the content's bottom
    float textHeight = 90;
    float textSize = 34;
    float lineSpacing = 1.1f;
    float arrowX = 220;                  // the page arrows' middles from the middle, and above the bottom
    float arrowY = 44;
    float arrowSize = 88;
    Platform::Vector2 pageNumberSize{200, 60};  // "3/7" between the arrows
    float pageNumberTextSize = 36;
};

struct SettingsPopupLayout {
    float rowGap = 16;                   // between the rows of buttons
    float versionRoom = 50;              // under the rows: the version line
    float versionY = 16;                 // its bottom edge's height above the content's bottom
    float versionHeight = 36;
    float versionTextSize = 28;
};

struct DailyPopupLayout {
    float contentHeight = 200;
    float diamondX = -130;               // the diamond's middle from the content's middle
    float diamondSize = 130;
    float amountX = 110;                 // the amount's middle from the content's middle
    Platform::Vector2 amountSize{320, 120};
    float amountTextSize = 80;
};

struct MenuLayout {
    float columnWidth = 1000;            // the menu's column, centred
    float listTop = 640;                 // the level list's window, from the top edge
    float listBottom = 430;              // and from the bottom edge
    float listCornerRadius = 32;
    int columnCount = 5;
    Platform::Vector2 spacing{196, 196};
    Platform::Vector2 itemSize{172, 172};
    float paddingTop = 16;
    float paddingBottom = 24;
    float paddingLeft = 12;
    float paddingRight = 8;
    MenuTopBarLayout topBar;
    ModeRowLayout modeRow;
    RewardBarLayout rewardBar;
    ProgressionRowLayout progressionRow;
    PlayButtonLayout playButton;
    ButtonRowLayout buttonRow;
    HelpPopupLayout helpPopup;
    SettingsPopupLayout settingsPopup;
    DailyPopupLayout dailyPopup;
    std::vector<std::string> languages{"en"};  // the settings' language button goes through these codes

    // Nothing, with the reason, for an unreadable file or a value out of range.
    static std::optional<MenuLayout> Load(const std::filesystem::path& file, std::string& error);
    // The shipped layout, or the defaults above (the reason logged).
    static const MenuLayout& Shipped();
};

}  // namespace BrickVolley
