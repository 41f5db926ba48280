// Keyframe search and Hermite evaluation.
#include "platform/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

// Stores keyframes in time order and interpolates between them. The factory functions differ only
// in the tangents they give the keys, and Evaluate turns the two keys around a time into a value.
// An infinite tangent is a marker for a step, not a slope to calculate with. The binary searches
// in AddKey and Evaluate rely on the keys staying sorted.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // The stable sort keeps keys with equal times in the order given, which decides the value on
    // each side of a jump.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so the curve becomes a single key holding the end
    // value.
    if (t1 == t0) return AnimationCurve({{t0, v1, 0, 0}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t1 == t0) return AnimationCurve({{t0, v1, 0, 0}});
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::LinearThrough(const std::vector<Point>& points) {
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        Keyframe key{points[i].time, points[i].value, 0, 0};
        // Each key gets the slope of the segment on either side. For points (0, 0), (2, 4), (3,
        // 1), the middle key arrives with 2 and leaves with -3. Points sharing a time keep slope 0
        // instead of dividing by zero.
        if (i > 0 && points[i].time > points[i - 1].time)
            key.inTangent = (points[i].value - points[i - 1].value) / (points[i].time - points[i - 1].time);
        if (i + 1 < points.size() && points[i + 1].time > points[i].time)
            key.outTangent = (points[i + 1].value - points[i].value) / (points[i + 1].time - points[i].time);
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::SmoothThrough(const std::vector<Point>& points) {
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        float slope = 0;
        // Inner keys take the slope between their neighbours; the ends stay flat.
        if (i > 0 && i + 1 < points.size() && points[i + 1].time > points[i - 1].time)
            slope = (points[i + 1].value - points[i - 1].value) / (points[i + 1].time - points[i - 1].time);
        keys.push_back({points[i].time, points[i].value, slope, slope});
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::StepThrough(const std::vector<Point>& points) {
    constexpr float kStep = std::numeric_limits<float>::infinity();
    std::vector<Keyframe> keys;
    for (const Point& p : points) keys.push_back({p.time, p.value, kStep, kStep});
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // upper_bound places the new key after existing ones with the same time, as the constructor's
    // sort would.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // Past the two checks above, time lies strictly between the first and last key, so both next
    // and the key before it exist.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Has to precede the polynomial, where infinity times a zero weight would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. From (0, 0)
    // to (2, 4) with slope 2, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Platform
