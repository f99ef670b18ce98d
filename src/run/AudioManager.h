#pragma once
// The sound player: the scene's one audio source and its list of clips, effects and music alike,
// played by index. Every component reaches it through AudioManager::singleton.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "run/Sound.h"

namespace af {

class AudioManager : public Component {
public:
    static Ref<AudioManager> singleton;

    std::vector<ClipRef> sfx;  // at least kSoundCount entries, in the order of Sound
    Ref<AudioSource> audioSource;

    void Awake() override;
    // Plays the sound's clip once over whatever is playing. A sound past the end of the list is logged
    // and ignored.
    void PlaySound(Sound sound);
    // Makes the sound's clip the source's clip and starts it, replacing the current music.
    void PlayMusic(Sound sound);
};

}  // namespace af
