// Checked reading of configuration values.
#include "scenes/ConfigReader.h"

#include <sstream>

namespace BrickVolley {

using nlohmann::json;

// Finds the section once and keeps a pointer to it, so root, the section name and error must all
// outlive the reader. An absent section is no failure: _node stays null, Find then answers null
// for each key and the caller's values stand. Text already in error when the reader is made stops
// the reading as well.
ConfigReader::ConfigReader(const json& root, const char* section, std::string& error) : _section(section), _error(error) {
    if (!root.contains(section)) return;
    // A section written as null or as a list counts as present, so it fails here rather than
    // passing for an absent one.
    if (!root[section].is_object()) {
        Fail(std::string(section) + " is not an object");
        return;
    }
    _node = &root[section];
}

ConfigReader& ConfigReader::Number(const char* key, float& out, float min, float max) {
    const json* value = Find(key);
    if (!value) return *this;
    // Checked first because get throws on a value of another type. An explicit null in the file is
    // found too and fails here, unlike a missing key.
    if (!value->is_number()) return Fail(Path(key) + " is not a number");
    const float v = value->get<float>();
    // Both ends are allowed. Written as a negated "inside" test, it also refuses NaN, which
    // compares false either way.
    if (!(v >= min && v <= max)) return Fail(Path(key) + " is " + value->dump() + ", outside " + Range(min, max));
    out = v;
    return *this;
}

ConfigReader& ConfigReader::Whole(const char* key, int& out, int min, int max) {
    const json* value = Find(key);
    if (!value) return *this;
    if (!value->is_number_integer()) return Fail(Path(key) + " is not a whole number");
    // Read as 64 bits so the range test sees the value before it is narrowed: 4294967297 is
    // refused instead of wrapping to 1.
    const int64_t v = value->get<int64_t>();
    if (v < min || v > max) return Fail(Path(key) + " is " + value->dump() + ", outside " + Range(min, max));
    out = static_cast<int>(v);
    return *this;
}

ConfigReader& ConfigReader::Flag(const char* key, bool& out) {
    const json* value = Find(key);
    if (!value) return *this;
    if (!value->is_boolean()) return Fail(Path(key) + " is not true or false");
    out = value->get<bool>();
    return *this;
}

ConfigReader& ConfigReader::Colour(const char* key, Platform::Color& out) {
    const json* value = Find(key);
    if (!value) return *this;
    if (!value->is_string() || !IsHexColour(value->get<std::string>()))
        return Fail(Path(key) + " is not a colour (#RRGGBB or #RRGGBBAA)");
    out = Platform::Color::FromHex(value->get<std::string>().c_str());
    return *this;
}

ConfigReader& ConfigReader::Point(const char* key, Platform::Vector2& out, float min, float max) {
    const json* value = Find(key);
    if (!value) return *this;
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number())
        return Fail(Path(key) + " is not an [x, y] point");
    const Platform::Vector2 p{(*value)[0].get<float>(), (*value)[1].get<float>()};
    if (!(p.x >= min && p.x <= max && p.y >= min && p.y <= max))
        return Fail(Path(key) + " is " + value->dump() + ", outside " + Range(min, max));
    out = p;
    return *this;
}

ConfigReader& ConfigReader::Points(const char* key, std::vector<Platform::Vector2>& out, float min, float max) {
    const json* value = Find(key);
    if (!value) return *this;
    if (!value->is_array() || value->empty()) return Fail(Path(key) + " needs at least one [x, y] point");
    // Gathered in a local list, so a bad point halfway through leaves the caller's list as it was.
    // On success that list is replaced, not added to.
    std::vector<Platform::Vector2> points;
    for (const json& point : *value) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            return Fail(Path(key) + " has a point that is not [x, y]");
        const Platform::Vector2 p{point[0].get<float>(), point[1].get<float>()};
        if (!(p.x >= min && p.x <= max && p.y >= min && p.y <= max))
            return Fail(Path(key) + " has " + point.dump() + ", outside " + Range(min, max));
        points.push_back(p);
    }
    out = std::move(points);
    return *this;
}

ConfigReader& ConfigReader::Colours(const char* key, std::vector<Platform::Color>& out) {
    const json* value = Find(key);
    if (!value) return *this;
    // An empty list is an error; to keep the caller's colours the key has to be left out.
    if (!value->is_array() || value->empty()) return Fail(Path(key) + " needs at least one colour");
    std::vector<Platform::Color> colours;
    for (const json& colour : *value) {
        if (!colour.is_string() || !IsHexColour(colour.get<std::string>()))
            return Fail(Path(key) + " has a value that is not a colour (#RRGGBB or #RRGGBBAA)");
        colours.push_back(Platform::Color::FromHex(colour.get<std::string>().c_str()));
    }
    out = std::move(colours);
    return *this;
}

ConfigReader& ConfigReader::Curve(const char* key, std::vector<Platform::AnimationCurve::Point>& out) {
    const json* value = Find(key);
    if (!value) return *this;
    if (!value->is_array() || value->size() < 2) return Fail(Path(key) + " needs at least two [seconds, value] points");
    std::vector<Platform::AnimationCurve::Point> points;
    for (const json& point : *value) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            return Fail(Path(key) + " has a point that is not [seconds, value]");
        const float time = point[0].get<float>();
        const float factor = point[1].get<float>();
        // The first time may be above 0; each later one must be strictly greater than the one
        // before. [[0, 1], [0.1, 1.2], [0.1, 1]] fails at its third point, as 0.1 does not rise
        // above 0.1.
        if (time < 0 || (!points.empty() && time <= points.back().time))
            return Fail(Path(key) + " times must start at 0 or later and rise");
        if (!(factor > 0 && factor <= 4)) return Fail(Path(key) + " values must be scale factors above 0, at most 4");
        points.push_back({time, factor});
    }
    out = std::move(points);
    return *this;
}

bool ConfigReader::IsHexColour(const std::string& text) {
    // The lengths are the # plus six or eight digits. The search below starts at index 1 to pass
    // over the #, so "#12g456" is refused for its g.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    return text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

std::string ConfigReader::Range(float min, float max) {
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream text;
    text << min << " to " << max;
    return text.str();
}

const json* ConfigReader::Find(const char* key) const {
    // The key must be known to exist before the lookup below, since operator[] on a const json has
    // no defined result for a missing key. The error test is what makes a chain of calls do
    // nothing after its first failure.
    if (!_node || !_error.empty() || !_node->contains(key)) return nullptr;
    return &(*_node)[key];
}

ConfigReader& ConfigReader::Fail(const std::string& message) {
    if (_error.empty()) _error = message;
    return *this;
}

}  // namespace BrickVolley
