// The play field's geometry and tuning, from assets/config/field.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "scenes/FieldLook.h"

namespace BrickVolley {

// World units: a cell is cellSize square, the bottom line is y = 0, the board is centred on x = 0.
class FieldLayout {
public:
    int columns = 9;
    float cellSize = 1;
    int visibleRows = 13;
    float blockColliderSize = 0.96f;  // of a cell; the seams keep balls from wedging
    float wallThickness = 1;
    float ballRadius = 0.12f;
    float minHorizontalAngle = 8;
    float minSpeed = 15;
    float maxSpeed = 27;
    float speedStep = 2;
    float timeToIncrease = 4;
    float deltaTimeShootBall = 0.07f;
    float shootPointHeight = 0.13f;
    float cannonLimitMargin = 0.35f;
    int defaultBottomSpace = 8;
    int safeDistanceWithBottomToGenerateBlock = 12;
    float maxAngle = 80;
    float mapMoveSpeed = 6;
    float dotSpace = 0.13f;
    float aimMaxLength = 16;
    float rayCastDisPercentFactor = 0.5f;
    float effectIdleTime = 0.15f;
    float effectMoveSpeed = 22;
    float minSpaceTop = 1.625f;
    float minSpaceBot = 2.125f;
    FieldLook look;  // sizes, timings and colours of what is drawn

    float HalfWidth() const { return columns * cellSize / 2; }
    float TopY() const { return visibleRows * cellSize; }

    // Nothing, with the reason, when the file cannot be read or a value is out of range.
    static std::optional<FieldLayout> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace BrickVolley
