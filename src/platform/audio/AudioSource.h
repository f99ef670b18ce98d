#pragma once
// The scene's speaker: `clip` + Play() for music (looping), PlayOneShot over it; pitch and volume act on
// both.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace af {

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = true;
    bool playOnAwake = true;

    void Play();  // (re)starts `clip` as the music
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);

    float pitch() const { return pitch_; }
    void SetPitch(float p);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped 0..1

    void Awake() override;
    void Start() override;  // plays `clip` if playOnAwake
    void OnDestroy() override;

private:
    int voice_ = -1;
    float pitch_ = 1, volume_ = 1;
};

}  // namespace af
