// Building tracks from keys and applying them to their targets.
#include "platform/render/AnimationClip.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ColorTarget.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"

namespace Platform {

namespace {
// Linear leaves the switch and shares the final return, so a value outside the enum also yields
// straight lines.
AnimationCurve CurveThrough(const std::vector<AnimationCurve::Point>& points, KeyInterpolation interpolation) {
    switch (interpolation) {
        case KeyInterpolation::Smooth: return AnimationCurve::SmoothThrough(points);
        case KeyInterpolation::Step: return AnimationCurve::StepThrough(points);
        case KeyInterpolation::Linear: break;
    }
    return AnimationCurve::LinearThrough(points);
}

// Returning false from the callback ends the walk at the first match; the result is null when the
// object has no colour target.
IColorTarget* ColorTargetOf(SceneObject& object) {
    IColorTarget* found = nullptr;
    object.ForEachComponent<IColorTarget>([&found](IColorTarget& target) {
        found = &target;
        return false;
    });
    return found;
}
}  // namespace

// A negative length becomes 0, and WrapTime then pins such a clip to time 0.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : Asset(std::move(name)), _length(std::max(0.0f, length)), _loop(loop) {}

// Splits keys of a compound value into one curve per component, with split(value, v) picking
// component v. Two Vector3 keys, (0, 0, 0) at time 0 and (4, 2, 0) at time 1, give three curves of
// two points each: x from 0 to 4, y from 0 to 2, z flat at 0. The setter stays empty; Custom fills
// it in afterwards.
template <class T, class Split>
AnimationClip::Track AnimationClip::MakeTrack(const std::string& path, AnimatedProperty property,
                                              const std::vector<ClipKey<T>>& keys, KeyInterpolation interpolation,
                                              int values, Split split) const {
    Track track{path, property, {}, {}};
    for (int v = 0; v < values; ++v) {
        std::vector<AnimationCurve::Point> points;
        // Points keep the order of the keys given; nothing is sorted by time here.
        for (const ClipKey<T>& key : keys) points.push_back({key.time, split(key.value, v)});
        track.curves.push_back(CurveThrough(points, interpolation));
    }
    return track;
}

// Appends a track and returns the clip so that calls can be chained. Tracks are applied in the
// order they were added, so of two that drive the same property of one object, the later one wins.
AnimationClip& AnimationClip::Position(const std::string& path, const std::vector<ClipKey<Vector3>>& keys,
                                       KeyInterpolation interpolation) {
    _tracks.push_back(MakeTrack(path, AnimatedProperty::LocalPosition, keys, interpolation, 3,
                                [](const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }));
    return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, const std::vector<ClipKey<Vector3>>& keys,
                                    KeyInterpolation interpolation) {
    _tracks.push_back(MakeTrack(path, AnimatedProperty::LocalScale, keys, interpolation, 3,
                                [](const Vector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }));
    return *this;
}

AnimationClip& AnimationClip::AnchoredPosition(const std::string& path, const std::vector<ClipKey<Vector2>>& keys,
                                               KeyInterpolation interpolation) {
    // The count of 2 must match the indices Sample reads for this property, as each index selects
    // a curve.
    _tracks.push_back(MakeTrack(path, AnimatedProperty::AnchoredPosition, keys, interpolation, 2,
                                [](const Vector2& v, int i) { return i == 0 ? v.x : v.y; }));
    return *this;
}

AnimationClip& AnimationClip::Tint(const std::string& path, const std::vector<ClipKey<Platform::Color>>& keys,
                                   KeyInterpolation interpolation) {
    // The order r, g, b, a is the one in which Sample puts the colour together again.
    _tracks.push_back(MakeTrack(path, AnimatedProperty::Color, keys, interpolation, 4, [](const Platform::Color& c, int i) {
        return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
    }));
    return *this;
}

AnimationClip& AnimationClip::Alpha(const std::string& path, const std::vector<ClipKey<float>>& keys,
                                    KeyInterpolation interpolation) {
    _tracks.push_back(MakeTrack(path, AnimatedProperty::Alpha, keys, interpolation, 1, [](float v, int) { return v; }));
    return *this;
}

// The only track kind that carries a setter; an empty one is accepted and skipped when sampling.
AnimationClip& AnimationClip::Custom(const std::string& path, Setter setter, const std::vector<ClipKey<float>>& keys,
                                     KeyInterpolation interpolation) {
    Track track = MakeTrack(path, AnimatedProperty::Custom, keys, interpolation, 1, [](float v, int) { return v; });
    track.setter = std::move(setter);
    _tracks.push_back(std::move(track));
    return *this;
}

float AnimationClip::WrapTime(float time) const {
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (_length <= 0) return 0;
    if (!_loop) return Mathf::Clamp(time, 0.0f, _length);
    // fmod keeps the sign of time, so negative times need the length added. With length 2, time 5
    // gives 1, time -0.5 gives 1.5, and time 2 gives 0, the start rather than the end.
    const float wrapped = std::fmod(time, _length);
    return wrapped < 0 ? wrapped + _length : wrapped;
}

// Descends one FindChild per path segment. For "Child/Grandchild" the first pass takes "Child" and
// moves start to 6, the second finds no further slash, takes the rest and stops. An empty path
// never enters the loop and returns root; a missing child makes the result null.
SceneObject* AnimationClip::Resolve(SceneObject& root, const std::string& path) {
    SceneObject* at = &root;
    size_t start = 0;
    while (at && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->FindChild(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

void AnimationClip::Sample(SceneObject& root, float time) const {
    // Worked out once, so all tracks are sampled at the same moment.
    const float t = WrapTime(time);
    for (const Track& track : _tracks) {
        // Looked up on every call and not cached, so objects added, renamed or removed between
        // samples are taken into account.
        SceneObject* target = Resolve(root, track.path);
        if (!target) continue;
        auto value = [&](size_t i) { return track.curves[i].Evaluate(t); };
        Transform& transform = target->GetTransform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition: transform.SetLocalPosition({value(0), value(1), value(2)}); break;
            case AnimatedProperty::LocalScale: transform.SetLocalScale({value(0), value(1), value(2)}); break;
            case AnimatedProperty::AnchoredPosition:
                // An object without a RectTransform is left alone.
                if (auto* rect = target->GetComponent<RectTransform>()) rect->SetAnchoredPosition({value(0), value(1)});
                break;
            case AnimatedProperty::Color:
                if (IColorTarget* colored = ColorTargetOf(*target)) colored->SetColor({value(0), value(1), value(2), value(3)});
                break;
            case AnimatedProperty::Alpha:
                // A canvas group takes precedence; when there is one, the object's colour target
                // is not touched.
                if (auto* group = target->GetComponent<CanvasGroup>()) {
                    group->SetAlpha(value(0));
                } else if (IColorTarget* colored = ColorTargetOf(*target)) {
                    // Only alpha is replaced: the current colour is read back first, so red, green
                    // and blue survive, including those an earlier Color track has just set.
                    Platform::Color c = colored->GetColor();
                    c.a = value(0);
                    colored->SetColor(c);
                }
                break;
            case AnimatedProperty::Custom:
                // Calling an empty std::function would throw, hence the test.
                if (track.setter) track.setter(*target, value(0));
                break;
        }
    }
}

}  // namespace Platform
