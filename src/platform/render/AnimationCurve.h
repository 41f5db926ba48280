// A value over time through keyframes joined by cubic (Hermite) segments; flat outside the keys.
#pragma once

#include <vector>

namespace Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key; infinite makes the segment a step
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys sorted by time; tangents as given.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Eases in and out between (t0, v0) and (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Through the points: joined by straight lines, or smoothly (slopes from the neighbours).
    struct Point {
        float time;
        float value;
    };
    static AnimationCurve LinearThrough(const std::vector<Point>& points);
    static AnimationCurve SmoothThrough(const std::vector<Point>& points);
    // Holds each value until the next point.
    static AnimationCurve StepThrough(const std::vector<Point>& points);

    // The value at time; before the first key the first value, after the last the last value,
    // 0 without keys.
    float Evaluate(float time) const;
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    // The largest key time (0 without keys).
    float Duration() const { return _keys.empty() ? 0 : _keys.back().time; }

private:
    std::vector<Keyframe> _keys;  // by time
};

}  // namespace Platform
