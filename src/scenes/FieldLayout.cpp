// Reading and checking the field layout.
#include "scenes/FieldLayout.h"

#include <nlohmann/json.hpp>

#include "platform/io/JsonFile.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// Reads one number at a dotted path ("cannon.deltaTimeShootBall"), keeping the default when absent.
template <class T>
bool Read(const json& root, const std::string& path, T& out, std::string& error) {
    // Goes down one object per dotted part. For "ballSpeed.min" the first pass takes "ballSpeed"
    // and sets start to 10; the second finds no further dot, takes "min" and leaves the loop with
    // node on the value.
    const json* node = &root;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A part missing at any level keeps the default and counts as success. A parent that is
        // not an object is treated the same way.
        if (!node->is_object() || !node->contains(key)) return true;
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Only a value that was found gets here, so a wrong type is an error and no reason to fall
    // back to the default.
    if (!node->is_number()) {
        error = path + " is not a number";
        return false;
    }
    out = node->get<T>();
    return true;
}
}  // namespace

std::optional<FieldLayout> FieldLayout::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const json& root = *read;
    // Starts from the defaults in the class, so the file needs to name only the values it changes.
    FieldLayout f;
    // The && chain stops at the first failed Read, so error holds that one reason and no later
    // call overwrites it.
    const bool ok = Read(root, "columns", f.columns, error) && Read(root, "cellSize", f.cellSize, error) &&
                    Read(root, "visibleRows", f.visibleRows, error) &&
                    Read(root, "blockColliderSize", f.blockColliderSize, error) &&
                    Read(root, "wallThickness", f.wallThickness, error) && Read(root, "ballRadius", f.ballRadius, error) &&
                    Read(root, "minHorizontalAngle", f.minHorizontalAngle, error) &&
                    Read(root, "ballSpeed.min", f.minSpeed, error) && Read(root, "ballSpeed.max", f.maxSpeed, error) &&
                    Read(root, "ballSpeed.step", f.speedStep, error) &&
                    Read(root, "ballSpeed.timeToIncrease", f.timeToIncrease, error) &&
                    Read(root, "cannon.deltaTimeShootBall", f.deltaTimeShootBall, error) &&
                    Read(root, "cannon.shootPointHeight", f.shootPointHeight, error) &&
                    Read(root, "cannon.limitMargin", f.cannonLimitMargin, error) &&
                    Read(root, "defaultBottomSpace", f.defaultBottomSpace, error) &&
                    Read(root, "safeDistanceWithBottomToGenerateBlock", f.safeDistanceWithBottomToGenerateBlock, error) &&
                    Read(root, "maxAngle", f.maxAngle, error) && Read(root, "mapMoveSpeed", f.mapMoveSpeed, error) &&
                    Read(root, "aimLine.dotSpace", f.dotSpace, error) && Read(root, "aimLine.maxLength", f.aimMaxLength, error) &&
                    Read(root, "aimLine.rayCastDisPercentFactor", f.rayCastDisPercentFactor, error) &&
                    Read(root, "ballAddEffect.idleTime", f.effectIdleTime, error) &&
                    Read(root, "ballAddEffect.moveSpeed", f.effectMoveSpeed, error) &&
                    Read(root, "camera.minSpaceTop", f.minSpaceTop, error) &&
                    Read(root, "camera.minSpaceBot", f.minSpaceBot, error);
    if (!ok) {
        // Read knows only the dotted path, so the file name is put in front here.
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    // Reads the same file again for its "look" object, and ui.json beside it, so a failure in
    // either fails the whole layout.
    if (!f.look.Load(file, error)) return std::nullopt;
    // The aiming arc must stay inside the 100 degrees a release may fire at.
    if (f.columns < 1 || f.cellSize <= 0 || f.visibleRows < 2 || f.ballRadius <= 0 || f.ballRadius * 2 >= f.cellSize ||
        f.minSpeed <= 0 || f.maxSpeed < f.minSpeed || f.maxAngle <= 0 || f.maxAngle >= 100 || f.deltaTimeShootBall <= 0 ||
        f.blockColliderSize <= 0 || f.blockColliderSize > 1 || f.wallThickness <= 0) {
        // The tests run on the final values, defaults included. With cellSize 0.2 and the default
        // ballRadius of 0.12 the ball is 0.24 across, wider than a cell, and the layout is
        // refused.
        error = file.string() + ": a value is out of range";
        return std::nullopt;
    }
    return f;
}

}  // namespace BrickVolley
