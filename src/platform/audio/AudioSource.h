#pragma once
// The scene's speaker: `clip` + Play() for music (looping), PlayOneShot over it; pitch and volume act on
// both. A missing clip is logged and ignored, never a crash.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace af {

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = true;
    bool playOnAwake = true;

    void Play();  // (re)starts `clip` as the music
    void Stop();  // the music only; one-shots run out on their own
    bool isPlaying() const;
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);

    static constexpr float kMaxPitch = 3.0f;
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped 0..kMaxPitch; 0 holds the sound silent
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped 0..1
    // What the volume is multiplied by on its way to the mixer (at most full level there), like a mixer
    // channel's gain: a scene whose sources run at a low volume by design (0.2 in play, lowered further
    // by a pause) sets the reciprocal, so that volume is the full mix and the lower ones stay relative to
    // it. Default 1; values that are not positive and finite are ignored.
    float outputGain() const { return gain_; }
    void SetOutputGain(float gain);

    void Awake() override;
    void Start() override;  // plays `clip` if playOnAwake
    void OnDestroy() override;

private:
    // The voice on the current backend, made (again) when there is none or the backend was replaced;
    // -1 once the source is destroyed.
    int EnsureVoice();
    std::string Describe() const;

    int voice_ = -1;
    int backendGeneration_ = -1;
    bool released_ = false;
    float pitch_ = 1, volume_ = 1, gain_ = 1;
    float MixerVolume() const;
};

}  // namespace af
