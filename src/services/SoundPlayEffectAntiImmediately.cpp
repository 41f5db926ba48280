// The per-clip repeat window.
#include "services/SoundPlayEffectAntiImmediately.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"
#include "services/SoundManagerEvent.h"

namespace Packs::SoundManager {

// Forwards a clip when deltaTime has passed since its last accepted play, remembered under its
// instance number.
double SoundPlayEffectAntiImmediately::GetTime() { return Platform::Time::RealTime(); }

double SoundPlayEffectAntiImmediately::GetPlayTime(const Platform::AudioClip* clip) const {
    if (!clip) return 0;
    auto it = _data.find(clip->InstanceId());
    return it == _data.end() ? 0.0 : it->second;
}

void SoundPlayEffectAntiImmediately::PlayEffect(const Platform::AudioClip* clip) {
    if (!clip) return;
    const double last = GetPlayTime(clip);
    const double now = GetTime();
    // With deltaTime 0.05 and a play at 1.00 s, a trigger at 1.04 s is dropped and one at 1.06 s
    // passes.
    if (now - last < static_cast<double>(deltaTime)) return;
    if (soundManagerEvent) soundManagerEvent->PlayEffect(clip);
    // The time is stored even when no soundManagerEvent is wired.
    _data[clip->InstanceId()] = now;
}

}  // namespace Packs::SoundManager
