// Playback state of a source over the device, or simulated in real time when silent.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace Platform {

namespace {
// Starts, stops and tracks a main sound and a list of one-shots, through the mixer when a device
// is open and by the clock otherwise. Each start is recorded with its clip, voice and real time.
// IsSounding later asks the device about that voice or, in silence, compares the elapsed time with
// the clip's length. Finished one-shots stay listed until the next PlayOneShot prunes them or Stop
// clears the list.
AudioDevice* OpenDevice() {
    AudioDevice* device = AudioDevice::Current();
    return device && device->IsOpen() ? device : nullptr;
}
}  // namespace

Event<const AudioSource&, const AudioClip&, float>& AudioSource::OnPlay() {
    static Event<const AudioSource&, const AudioClip&, float> event;
    return event;
}

bool AudioSource::IsSounding(const Sound& sound) const {
    const AudioClip* clip = sound.clip.Get();
    if (!clip) return false;
    // An open device has the last word: a sound that found no free channel has an invalid voice
    // and counts as ended at once.
    if (AudioDevice* device = OpenDevice()) return device->IsPlaying(sound.voice);
    if (sound.loop) return true;
    return Time::RealTime() - sound.startedAt < clip->Length();
}

void AudioSource::Prune() {
    std::erase_if(_oneShots, [this](const Sound& s) { return !IsSounding(s); });
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice* device = OpenDevice();
    if (!device) return;
    device->SetVolume(_main.voice, _volume);
    for (const Sound& s : _oneShots) device->SetVolume(s.voice, _volume * s.volumeScale);
}

void AudioSource::Play() {
    const AudioClip* clip = _clip.Get();
    AudioDevice* device = OpenDevice();
    // Stopping comes before the null check, so Play without a clip still silences the previous
    // one.
    if (device) device->Stop(_main.voice);
    _playing = false;
    if (!clip) return;
    // The loop flag is copied here, so a later SetLoop takes effect only at the next Play.
    _main = {clip, device ? device->Play(*clip, _volume, _loop) : AudioVoice{}, Time::RealTime(), 1, _loop};
    _playing = true;
    OnPlay().Invoke(*this, *clip, _volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    Prune();
    volumeScale = std::max(0.0f, volumeScale);
    AudioDevice* device = OpenDevice();
    const float volume = std::min(1.0f, _volume * volumeScale);
    // The scale is stored uncapped for SetVolume: a scale of 1.5 plays at 1 under volume 1, but at
    // 0.75 once volume drops to 0.5.
    _oneShots.push_back({&clip, device ? device->Play(clip, volume, false) : AudioVoice{}, Time::RealTime(), volumeScale, false});
    OnPlay().Invoke(*this, clip, volume);
}

void AudioSource::Stop() {
    if (AudioDevice* device = OpenDevice()) {
        device->Stop(_main.voice);
        for (const Sound& s : _oneShots) device->Stop(s.voice);
    }
    _oneShots.clear();
    _playing = false;
}

// _playing stays true when a clip runs out by itself, so the sound must be checked too.
bool AudioSource::IsPlaying() const { return _playing && IsSounding(_main); }

float AudioSource::PlaybackTime() const {
    if (!IsPlaying()) return 0;
    const AudioClip* clip = _main.clip.Get();
    const float elapsed = static_cast<float>(Time::RealTime() - _main.startedAt);
    if (!clip || clip->Length() <= 0) return 0;
    // Five seconds into a 2 s clip, a loop reports 1.
    return _main.loop ? std::fmod(elapsed, clip->Length()) : std::min(elapsed, clip->Length());
}

int AudioSource::OneShotsPlaying() const {
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(), [this](const Sound& s) { return IsSounding(s); }));
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Platform
