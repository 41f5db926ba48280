// A keyframed animation of position, scale, anchored position, colour or alpha of an object and
// of objects below it (named by path, "Child/Grandchild"; "" is the animated object itself).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/AnimationCurve.h"

namespace Platform {

class SceneObject;

enum class AnimatedProperty {
    LocalPosition,     // the transform, 3 values
    LocalScale,        // the transform, 3 values
    AnchoredPosition,  // the UI rectangle, 2 values
    Color,             // the first colour target (sprite, text, image), 4 values
    Alpha,             // the canvas group's alpha, else the colour target's alpha
    Custom,            // a setter given by the clip's maker, 1 value
};

enum class KeyInterpolation { Linear, Smooth, Step };

template <class T>
struct ClipKey {
    float time;
    T value;
};

class AnimationClip : public Asset {
public:
    using Setter = std::function<void(SceneObject& target, float value)>;

    // Looping clips wrap their time; others hold their last frame.
    AnimationClip(std::string name, float length, bool loop = false);

    AnimationClip& Position(const std::string& path, const std::vector<ClipKey<Vector3>>& keys,
                            KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& Scale(const std::string& path, const std::vector<ClipKey<Vector3>>& keys,
                         KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& AnchoredPosition(const std::string& path, const std::vector<ClipKey<Vector2>>& keys,
                                    KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& Tint(const std::string& path, const std::vector<ClipKey<Platform::Color>>& keys,
                        KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& Alpha(const std::string& path, const std::vector<ClipKey<float>>& keys,
                         KeyInterpolation interpolation = KeyInterpolation::Linear);
    // Any other value of the target (a component's public field, say).
    AnimationClip& Custom(const std::string& path, Setter setter, const std::vector<ClipKey<float>>& keys,
                          KeyInterpolation interpolation = KeyInterpolation::Linear);

    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    size_t TrackCount() const { return _tracks.size(); }

    // Applies every track at time (wrapped or clamped into the clip) below root. Missing
    // targets are skipped.
    void Sample(SceneObject& root, float time) const;
    // The clip-local time for a time since the state began.
    float WrapTime(float time) const;

    // The object at path below root, or null.
    static SceneObject* Resolve(SceneObject& root, const std::string& path);

private:
    struct Track {
        std::string path;
        AnimatedProperty property;
        std::vector<AnimationCurve> curves;  // one per value
        Setter setter;                       // Custom only
    };

    template <class T, class Split>
    Track MakeTrack(const std::string& path, AnimatedProperty property, const std::vector<ClipKey<T>>& keys,
                    KeyInterpolation interpolation, int values, Split split) const;

    float _length;
    bool _loop;
    std::vector<Track> _tracks;
};

}  // namespace Platform
