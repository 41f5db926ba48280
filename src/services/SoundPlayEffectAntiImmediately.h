// Plays an effect only when the same clip has not gone through this asset within deltaTime
// seconds of real time, so a burst of identical triggers gives one sound.
#pragma once

#include <unordered_map>

#include "platform/core/Asset.h"

namespace Platform {
class AudioClip;
}

namespace Packs::SoundManager {

class SoundManagerEvent;

class SoundPlayEffectAntiImmediately : public Platform::Asset {
public:
    // Skipped triggers do not extend the window; a clip never played counts as played at 0 s.
    void PlayEffect(const Platform::AudioClip* clip);
    // The clip's last play through this asset, in real seconds since start; 0 when none.
    double GetPlayTime(const Platform::AudioClip* clip) const;
    // Real seconds since start: not scaled, not frozen by pausing.
    static double GetTime();

    float deltaTime = 0.05f;                       // editor: least spacing of two plays of one clip
    SoundManagerEvent* soundManagerEvent = nullptr;  // editor: where the plays go

private:
    std::unordered_map<int, double> _data;  // by clip instance number: its last play
};

}  // namespace Packs::SoundManager
