#pragma once
// The sound player: the scene's one audio source and its list of clips, effects and music alike,
// played by index. Every component reaches it through AudioManager::singleton.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class AudioManager : public Component {
public:
    static Ref<AudioManager> singleton;

    std::vector<ClipRef> sfx;  // at least 27 entries, by the game's sound indexes
    Ref<AudioSource> audioSource;

    void Awake() override;
    // Plays sfx[index] once over whatever is playing. An index outside the list is logged and ignored.
    void PlaySound(int index);
    // Makes sfx[index] the source's clip and starts it, replacing the current music.
    void PlayMusic(int index);
};

}  // namespace af
