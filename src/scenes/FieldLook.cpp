// Reading and checking the field's look.
#include "scenes/FieldLook.h"

#include <nlohmann/json.hpp>

#include "platform/core/SceneObject.h"
#include "platform/io/JsonFile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// The look's values by name, each with its range; the first failure is kept.
class LookReader {
public:
    // A null node means the file has no look; each call in a chain then returns at once and the
    // values stay as they were. The node points into the parsed file, which has to stay alive
    // while the reader is used.
    LookReader(const json* node, std::string& error) : _node(node), _error(error) {}

    LookReader& Number(const char* key, float& out, float min, float max) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_number()) return Fail(std::string(key) + " is not a number");
        const float v = value->get<float>();
        // Both ends are allowed. The value is stored only after this test, so a refused one never
        // reaches the caller.
        if (!(v >= min && v <= max))
            return Fail(std::string(key) + " is " + value->dump() + ", outside " + Dump(min) + " to " + Dump(max));
        out = v;
        return *this;
    }
    LookReader& Count(const char* key, int& out, int min, int max) {
        const json* value = Find(key);
        if (!value) return *this;
        // A value written with a decimal point, such as 3.0, is refused too, because the parser
        // stores it as a floating-point number.
        if (!value->is_number_integer()) return Fail(std::string(key) + " is not a whole number");
        const int v = value->get<int>();
        if (v < min || v > max) return Fail(std::string(key) + " is " + value->dump() + ", outside " + std::to_string(min) +
                                            " to " + std::to_string(max));
        out = v;
        return *this;
    }
    LookReader& Colour(const char* key, Platform::Color& out) {
        const json* value = Find(key);
        if (!value) return *this;
        // ParseHexColor writes to out only when the text is valid, so no temporary is needed. The
        // string test comes first because get would throw on another type.
        if (!value->is_string() || !ParseHexColor(value->get<std::string>(), out))
            return Fail(std::string(key) + " is not a colour (#RRGGBB or #RRGGBBAA)");
        return *this;
    }
    bool Ok() const { return _error.empty(); }

private:
    const json* Find(const char* key) const {
        // After a failure each key looks absent, which is how the rest of the chain is skipped.
        // The contains test has to come before the lookup, as a const json gives no defined result
        // for a missing key.
        if (!_error.empty() || !_node || !_node->contains(key)) return nullptr;
        return &(*_node)[key];
    }
    LookReader& Fail(const std::string& message) {
        // The prefix turns a bad dotSize into "look.dotSize is not a number".
        if (_error.empty()) _error = "look." + message;
        return *this;
    }
    static std::string Dump(float v) { return json(v).dump(); }

    const json* _node;
    std::string& _error;
};
}  // namespace

// Leaves color untouched when it returns false, so callers can pass in the value they want kept.
// FromHex is reached only with a # followed by six or eight hex digits.
bool ParseHexColor(const std::string& text, Platform::Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    if (text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
    color = Platform::Color::FromHex(text.c_str());
    return true;
}

// Changes this object completely or not at all: the values go into a copy, which takes its place
// only after the ranges, the cross checks and ui.json have passed. A file without "look" is
// accepted and keeps the current values, but the palette still comes from ui.json.
bool FieldLook::Load(const std::filesystem::path& fieldFile, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(fieldFile, error);
    if (!read) return false;
    const json& root = *read;
    const json* node = nullptr;
    if (root.contains("look")) {
        if (!root["look"].is_object()) {
            error = fieldFile.string() + ": look is not an object";
            return false;
        }
        node = &root["look"];
    }
    FieldLook look = *this;
    // Kept apart from error because the reader does nothing once its string has text; anything the
    // caller left in error must not switch the reading off.
    std::string problem;
    LookReader r(node, problem);
    r.Number("viewWidth", look.viewWidth, 1, 100)
        .Number("lineWidth", look.lineWidth, 0.005f, 0.5f)
        .Number("blockFill", look.blockFill, 0.5f, 1)
        .Number("numberSize", look.numberSize, 0.1f, 1)
        .Number("numberMinSize", look.numberMinSize, 0.1f, 1)
        .Colour("numberColor", look.numberColor)
        .Number("itemSize", look.itemSize, 0.2f, 1)
        .Number("itemTextSize", look.itemTextSize, 0.1f, 1)
        .Number("cannonSize", look.cannonSize, 0.05f, 1)
        .Number("countSize", look.countSize, 0.1f, 1)
        .Number("dotSize", look.dotSize, 0.01f, 0.5f)
        .Number("bigDotSize", look.bigDotSize, 0.01f, 1)
        .Number("dotAlpha", look.dotAlpha, 0.05f, 1)
        .Number("hitFlashTime", look.hitFlashTime, 0.01f, 2)
        .Number("hitFlashAlpha", look.hitFlashAlpha, 0, 1)
        .Number("breakTime", look.breakTime, 0.01f, 5)
        .Count("burstMin", look.burstMin, 1, 100)
        .Count("burstMax", look.burstMax, 1, 100)
        .Number("burstSpeedMin", look.burstSpeedMin, 0, 50)
        .Number("burstSpeedMax", look.burstSpeedMax, 0, 50)
        .Number("burstSizeMin", look.burstSizeMin, 0.01f, 1)
        .Number("burstSizeMax", look.burstSizeMax, 0.01f, 1)
        .Number("effectMinTimeIdle", look.effectMinTimeIdle, 0, 5)
        .Number("borderHitTime", look.borderHitTime, 0.01f, 5)
        .Number("borderHitSize", look.borderHitSize, 0.01f, 2)
        .Number("borderHitAlpha", look.borderHitAlpha, 0, 1)
        .Number("laserTime", look.laserTime, 0.01f, 5)
        .Number("laserWidth", look.laserWidth, 0.01f, 2)
        .Number("warningPeriod", look.warningPeriod, 0.1f, 10)
        .Number("warningAlphaLow", look.warningAlphaLow, 0, 1)
        .Number("warningAlphaHigh", look.warningAlphaHigh, 0, 1)
        .Number("warningGlowHeight", look.warningGlowHeight, 0, 20)
        .Number("markerTextSize", look.markerTextSize, 0.1f, 1);
    // Compared after the whole chain, since the file may set one of a pair and leave the other at
    // its default. A burstMin of 12 with a burstMax of 10 is refused; equal values pass. Skipped
    // after an earlier failure, so that reason is not overwritten.
    if (r.Ok() && (look.burstMax < look.burstMin || look.burstSpeedMax < look.burstSpeedMin ||
                   look.burstSizeMax < look.burstSizeMin || look.numberMinSize > look.numberSize))
        problem = "look: a maximum is below its minimum";
    if (!problem.empty()) {
        error = fieldFile.string() + ": " + problem;
        return false;
    }
    // For assets/config/field.json this gives assets/config/ui.json, so the two files must lie in
    // the same folder.
    const std::filesystem::path uiFile = fieldFile.parent_path() / "ui.json";
    const std::optional<UiStyle> style = UiStyle::Load(uiFile, problem);
    if (!style) {
        error = problem;
        return false;
    }
    // The palette is not among the names read from "look"; ui.json is its one source here.
    look.palette = style->palette;
    *this = look;
    return true;
}

Platform::SpriteRenderer& AddPicture(Platform::SceneObject& object, const Platform::Sprite& sprite, Platform::Vector2 size,
                                     Platform::Color color, int order) {
    // Returned once filled in, so the caller can go on adjusting the same renderer.
    auto& renderer = object.AddComponent<Platform::SpriteRenderer>();
    renderer.SetSprite(&sprite);
    renderer.SetSize(size);
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return renderer;
}

Platform::TextMesh& AddText(Platform::SceneObject& object, const std::string& text, float size, Platform::Color color,
                            int order) {
    // Built in the same way as the picture above, with a single font size in place of a width and
    // height.
    auto& label = object.AddComponent<Platform::TextMesh>();
    label.SetContent(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetSortingOrder(order);
    return label;
}

}  // namespace BrickVolley
