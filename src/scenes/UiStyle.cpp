// Reading and checking the UI style.
#include "scenes/UiStyle.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// One section's values, read by name with their checks; the first failure is kept.
class Reader {
public:
    Reader(const json& root, const char* section, std::string& error) : _section(section), _error(error) {
        if (!root.contains(section)) return;
        if (!root[section].is_object()) {
            Fail(std::string(section) + " is not an object");
            return;
        }
        _node = &root[section];
    }

    Reader& Number(const char* key, float& out, float min, float max) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_number()) return Fail(Path(key) + " is not a number");
        const float v = value->get<float>();
        if (!(v >= min && v <= max)) return Fail(Path(key) + " is " + value->dump() + ", outside " + Range(min, max));
        out = v;
        return *this;
    }
    Reader& Flag(const char* key, bool& out) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_boolean()) return Fail(Path(key) + " is not true or false");
        out = value->get<bool>();
        return *this;
    }
    Reader& Colour(const char* key, Platform::Color& out) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_string() || !IsHexColour(value->get<std::string>()))
            return Fail(Path(key) + " is not a colour (#RRGGBB or #RRGGBBAA)");
        out = Platform::Color::FromHex(value->get<std::string>().c_str());
        return *this;
    }
    // [[seconds, value], ...]: at least two points, times from 0 and rising.
    Reader& Curve(const char* key, std::vector<Platform::AnimationCurve::Point>& out) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_array() || value->size() < 2) return Fail(Path(key) + " needs at least two [seconds, value] points");
        std::vector<Platform::AnimationCurve::Point> points;
        for (const json& point : *value) {
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
                return Fail(Path(key) + " has a point that is not [seconds, value]");
            const float time = point[0].get<float>();
            const float factor = point[1].get<float>();
            if (time < 0 || (!points.empty() && time <= points.back().time))
                return Fail(Path(key) + " times must start at 0 or later and rise");
            if (!(factor > 0 && factor <= 4)) return Fail(Path(key) + " values must be scale factors above 0, at most 4");
            points.push_back({time, factor});
        }
        out = std::move(points);
        return *this;
    }
    bool Ok() const { return _error.empty(); }

private:
    static bool IsHexColour(const std::string& text) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        return text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    }
    static std::string Range(float min, float max) {
        std::ostringstream text;
        text << min << " to " << max;
        return text.str();
    }
    const json* Find(const char* key) const {
        if (!_node || !_error.empty() || !_node->contains(key)) return nullptr;
        return &(*_node)[key];
    }
    std::string Path(const char* key) const { return std::string(_section) + "." + key; }
    Reader& Fail(const std::string& message) {
        if (_error.empty()) _error = message;
        return *this;
    }

    const char* _section;
    const json* _node = nullptr;
    std::string& _error;
};

constexpr float kMinText = 28;  // nothing on screen smaller
}  // namespace

std::optional<UiStyle> UiStyle::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const json& root = *read;
    UiStyle s;
    std::string problem;
    Reader(root, "palette", problem)
        .Colour("background", s.palette.background)
        .Colour("board", s.palette.board)
        .Colour("line", s.palette.line)
        .Colour("text", s.palette.text)
        .Colour("muted", s.palette.muted)
        .Colour("primary", s.palette.primary)
        .Colour("accent", s.palette.accent)
        .Colour("danger", s.palette.danger)
        .Colour("panel", s.palette.panel);
    Reader(root, "popup", problem)
        .Number("cornerRadius", s.popupCornerRadius, 0, 200)
        .Number("backdropAlpha", s.backdropAlpha, 0, 1)
        .Number("width", s.popupWidth, 200, 1080)
        .Number("padding", s.popupPadding, 0, 300)
        .Number("spacing", s.popupSpacing, 0, 300)
        .Number("titleSize", s.titleSize, kMinText, 200)
        .Number("messageSize", s.messageSize, kMinText, 200)
        .Number("openTime", s.popupOpenTime, 0, 5)
        .Number("openScale", s.popupOpenScale, 0.1f, 2)
        .Number("closeTime", s.popupCloseTime, 0, 5)
        .Number("closeScale", s.popupCloseScale, 0.1f, 2);
    Reader(root, "button", problem)
        .Number("primaryHeight", s.primaryHeight, 40, 400)
        .Number("secondaryHeight", s.secondaryHeight, 40, 400)
        .Number("spacing", s.buttonSpacing, 0, 200)
        .Number("outlineWidth", s.outlineWidth, 0, 40)
        .Number("captionSize", s.captionSize, kMinText, 200)
        .Number("secondaryCaptionSize", s.secondaryCaptionSize, kMinText, 200)
        .Curve("zoomCurve", s.zoomCurve)
        .Flag("resetWhenPointerUp", s.zoomResetWhenPointerUp);
    Reader(root, "toast", problem)
        .Number("showTime", s.toastShowTime, 0.1f, 60)
        .Number("y", s.toastY, 0, 1920)
        .Number("height", s.toastHeight, 40, 400)
        .Number("padding", s.toastPadding, 0, 300)
        .Number("textSize", s.toastTextSize, kMinText, 200)
        .Colour("background", s.toastBackground);
    if (!problem.empty()) {
        error = file.filename().string() + ": " + problem;
        return std::nullopt;
    }
    return s;
}

const UiStyle& UiStyle::Shipped() {
    static const UiStyle style = [] {
        std::string error;
        if (auto loaded = Load(GameAssets::DefaultFolder() / "config" / "ui.json", error)) return *loaded;
        Platform::Log::Error("Configuration: " + error);
        return UiStyle{};
    }();
    return style;
}

}  // namespace BrickVolley
