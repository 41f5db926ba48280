// A component that plays clips: one main clip (looping or not) plus any number of one-shots.
//
// Without an audio device everything behaves the same except that nothing is heard: playing
// state follows the clips' lengths in real time, so game logic and tests see the same thing.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {

class AudioSource : public Component {
public:
    const AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(const AudioClip* clip) { _clip = clip; }
    // 0..1; applies at once to everything this source is playing.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Plays the clip whenever the component is enabled (on by default).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }

    // Plays the clip from its beginning, stopping what the main clip played before.
    void Play();
    // Plays clip once on top of everything else, at volume x volumeScale.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    // Stops the main clip and the one-shots.
    void Stop();
    // Whether the main clip is playing.
    bool IsPlaying() const;
    // Seconds into the main clip (wrapping for loops); 0 when stopped.
    float PlaybackTime() const;
    // One-shots still sounding.
    int OneShotsPlaying() const;

    // Every start of a clip by any source, heard or not: (source, clip, volume).
    static Event<const AudioSource&, const AudioClip&, float>& OnPlay();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Sound {
        ObjectPtr<const AudioClip> clip;
        AudioVoice voice;
        double startedAt = 0;    // real time
        float volumeScale = 1;
        bool loop = false;
    };

    bool IsSounding(const Sound& sound) const;
    void Prune();

    ObjectPtr<const AudioClip> _clip;  // the main clip
    float _volume = 1;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _playing = false;             // the main clip was started and not stopped
    Sound _main;                       // the main clip's playback
    std::vector<Sound> _oneShots;      // started by PlayOneShot, pruned as they end
};

}  // namespace Platform
