/*
 * Turns a game object's sound requests into calls on one voice of the current backend. Requests
 * get that voice through EnsureVoice, which makes it on first use and again after the backend is
 * replaced. Pitch, volume and gain are kept here, so a new voice can be given them. After
 * OnDestroy no further voice is made.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Debug.h"

namespace af {

std::string AudioSource::Describe() const {
    return gameObject ? "the audio source on \"" + gameObject->name + "\"" : std::string("an audio source");
}

int AudioSource::EnsureVoice() {
    if (released_) return -1;
    AudioBackend& backend = AudioBackend::Current();
    // The generation must match too: a new backend may number its voices from 0 again, so an old
    // id could name another source's voice.
    if (voice_ >= 0 && backendGeneration_ == AudioBackend::generation()) return voice_;
    // First use, or the backend was replaced (its voices died with it): start over on the new one.
    voice_ = backend.CreateVoice();
    backendGeneration_ = AudioBackend::generation();
    // A new voice starts at pitch and volume 1, so only other values need sending.
    if (pitch_ != 1.0f) backend.SetPitch(voice_, pitch_);
    if (MixerVolume() != 1.0f) backend.SetVolume(voice_, MixerVolume());
    return voice_;
}

void AudioSource::Awake() {
    if (gameObject) AudioModule::Of(engine());
    EnsureVoice();
}

void AudioSource::Start() {
    // A source without a starting clip is normal (a scene with no music); only explicit requests log.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    if (!released_ && voice_ >= 0 && backendGeneration_ == AudioBackend::generation())
        AudioBackend::Current().DestroyVoice(voice_);
    voice_ = -1;
    // Makes EnsureVoice return -1 from now on, so a late call cannot create a voice that nothing
    // would destroy.
    released_ = true;
}

void AudioSource::Play() {
    if (!clip) {
        Debug::Log("AudioSource.Play: " + Describe() + " has no clip; nothing plays");
        return;
    }
    const int voice = EnsureVoice();
    if (voice < 0) return;
    AudioBackend& backend = AudioBackend::Current();
    // SetMusic ends the old music first, which makes Play a restart. PlayMusic on a clip still
    // being made only marks it to start once ready.
    backend.SetMusic(voice, clip, loop);
    backend.PlayMusic(voice);
}

void AudioSource::Stop() {
    const int voice = EnsureVoice();
    if (voice >= 0) AudioBackend::Current().StopMusic(voice);
}

bool AudioSource::isPlaying() const {
    // Asks without EnsureVoice, so a query never creates a voice.
    if (released_ || voice_ < 0 || backendGeneration_ != AudioBackend::generation()) return false;
    return AudioBackend::Current().IsMusicPlaying(voice_);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::Log("AudioSource.PlayOneShot: " + Describe() + " was given no clip; nothing plays");
        return;
    }
    const int voice = EnsureVoice();
    if (voice < 0) return;
    // Negative scales become 0 and non-finite ones 1; there is no upper limit here.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    AudioBackend::Current().PlayOneShot(voice, oneShot, scale);
}

void AudioSource::SetPitch(float p) {
    if (!std::isfinite(p)) {
        Debug::Log("AudioSource.SetPitch: ignored a pitch that is not a number on " + Describe());
        return;
    }
    pitch_ = std::clamp(p, 0.0f, kMaxPitch);
    const int voice = EnsureVoice();
    if (voice >= 0) AudioBackend::Current().SetPitch(voice, pitch_);
}

void AudioSource::SetVolume(float v) {
    if (!std::isfinite(v)) {
        Debug::Log("AudioSource.SetVolume: ignored a volume that is not a number on " + Describe());
        return;
    }
    volume_ = std::clamp(v, 0.0f, 1.0f);
    const int voice = EnsureVoice();
    if (voice >= 0) AudioBackend::Current().SetVolume(voice, MixerVolume());
}

// With gain 5, volume 0.2 gives 1.0 and 0.1 gives 0.5; volume 0.5 would give 2.5 and is capped at
// 1.
float AudioSource::MixerVolume() const { return std::min(1.0f, volume_ * gain_); }

void AudioSource::SetOutputGain(float gain) {
    if (!std::isfinite(gain) || gain <= 0) {
        Debug::Log("AudioSource.SetOutputGain: ignored a gain that is not a positive number on " + Describe());
        return;
    }
    gain_ = gain;
    const int voice = EnsureVoice();
    if (voice >= 0) AudioBackend::Current().SetVolume(voice, MixerVolume());
}

}  // namespace af
