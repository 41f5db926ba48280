// Reads one section of a configuration file by name, each value checked; the first problem is
// kept (with the value's path) and the rest of the section is then left alone. Absent values keep
// what the caller put in them.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/render/AnimationCurve.h"

namespace BrickVolley {

class ConfigReader {
public:
    ConfigReader(const nlohmann::json& root, const char* section, std::string& error);

    ConfigReader& Number(const char* key, float& out, float min, float max);
    ConfigReader& Whole(const char* key, int& out, int min, int max);
    ConfigReader& Flag(const char* key, bool& out);
    // "#RRGGBB" or "#RRGGBBAA".
    ConfigReader& Colour(const char* key, Platform::Color& out);
    // [x, y] with each part within min and max.
    ConfigReader& Point(const char* key, Platform::Vector2& out, float min, float max);
    // A list of [x, y] points, at least one.
    ConfigReader& Points(const char* key, std::vector<Platform::Vector2>& out, float min, float max);
    ConfigReader& Colours(const char* key, std::vector<Platform::Color>& out);
    // [[seconds, value], ...]: at least two points, times from 0 and rising.
    ConfigReader& Curve(const char* key, std::vector<Platform::AnimationCurve::Point>& out);
    bool Ok() const { return _error.empty(); }

private:
    static bool IsHexColour(const std::string& text);
    static std::string Range(float min, float max);
    const nlohmann::json* Find(const char* key) const;
    std::string Path(const char* key) const { return std::string(_section) + "." + key; }
    ConfigReader& Fail(const std::string& message);

    const char* _section;
    const nlohmann::json* _node = nullptr;
    std::string& _error;
};

}  // namespace BrickVolley
