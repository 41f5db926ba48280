// How the play field looks: its sizes, timings and colours, from the "look" of
// assets/config/field.json and the palette of assets/config/ui.json beside it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Math.h"
#include "scenes/UiStyle.h"

namespace Platform {
class SceneObject;
class Sprite;
class SpriteRenderer;
class TextMesh;
}  // namespace Platform

namespace BrickVolley {

// World units (a cell is one unit, about 110 reference pixels) and seconds.
struct FieldLook {
    UiPalette palette;

    // Layering, lowest first; the screens' canvases draw over all of it.
    enum Order : int {
        kBoardOrder = -20,
        kLineOrder = -10,
        kBlockOrder = 0,
        kHitOrder = 1,     // over the face, under its number
        kDotOrder = 2,     // the aim line never hides a block's number
        kNumberOrder = 3,
        kBurstOrder = 4,
        kLaserOrder = 5,
        kBorderHitOrder = 6,
        kBallOrder = 7,
        kCannonOrder = 8,
        kMarkerOrder = 9,
        kCountOrder = 10,  // the ball count's patch of board, over the aim line and the balls coming home
        kCountTextOrder = 11,
        kWarningOrder = 30,
    };

    float viewWidth = 9.5625f;       // shown across on a portrait screen: the board and its margins
    float lineWidth = 0.05f;       // walls and the bottom line
    float blockFill = 0.92f;       // a block's side, of a cell: the gap shows the board between them
    float numberSize = 0.42f;      // font height of a block's number
    float numberMinSize = 0.27f;   // long numbers shrink to fit, never below this (30 reference px)
    Platform::Color numberColor = Platform::Color::FromHex("#161A2B");
    float itemSize = 0.62f;        // round item icons
    float itemTextSize = 0.25f;    // the "+1" of the add-ball item
    float cannonSize = 0.3f;       // the ball waiting in the cannon
    float countSize = 0.3f;        // the ball count beside it
    float dotSize = 0.07f;         // aim line dots
    float bigDotSize = 0.18f;      // the dot at the bounce
    float dotAlpha = 0.8f;
    float hitFlashTime = 0.1f;     // a block lights up where a ball hits it
    float hitFlashAlpha = 0.35f;
    float breakTime = 0.35f;       // the burst of squares when a block breaks
    int burstMin = 8;
    int burstMax = 12;
    float burstSpeedMin = 1.5f;
    float burstSpeedMax = 4.0f;
    float burstSizeMin = 0.1f;
    float burstSizeMax = 0.2f;
    float effectMinTimeIdle = 0.08f;  // shortest time between two effects of one block
    float borderHitTime = 0.25f;   // the ring where a ball touches a wall
    float borderHitSize = 0.4f;
    float borderHitAlpha = 0.45f;
    float laserTime = 0.3f;        // a laser beam on screen
    float laserWidth = 0.24f;
    float warningPeriod = 1.2f;    // one pulse of the danger tint
    float warningAlphaLow = 0.06f;
    float warningAlphaHigh = 0.2f;
    float warningGlowHeight = 3;   // the stronger band above the bottom line
    float markerTextSize = 0.34f;  // the "+1" of a gained ball flying to the cannon

    // Reads the "look" object of the field file (absent values keep the defaults) and the
    // palette of ui.json in the same folder. False, with the reason, when either is malformed.
    bool Load(const std::filesystem::path& fieldFile, std::string& error);
};

// Reads "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(const std::string& text, Platform::Color& color);

// A picture or a text on an object of the field, in one of the field's drawing orders.
Platform::SpriteRenderer& AddPicture(Platform::SceneObject& object, const Platform::Sprite& sprite, Platform::Vector2 size,
                                     Platform::Color color, int order);
Platform::TextMesh& AddText(Platform::SceneObject& object, const std::string& text, float size, Platform::Color color,
                            int order);

}  // namespace BrickVolley
