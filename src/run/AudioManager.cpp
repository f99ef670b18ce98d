/*
 * Plays clips by index through one audio source. Awake registers the player and finds the source,
 * and both play calls pass the same check first, so a missing source or clip costs a log line and
 * no sound.
 */
#include "run/AudioManager.h"

#include <string>

#include "platform/core/Debug.h"

namespace af {

Ref<AudioManager> AudioManager::singleton;

namespace {
bool Playable(const AudioManager& player, int index) {
    if (!player.audioSource) {
        Debug::Log("AudioManager: no audio source on " + player.gameObject->name + "; sound " +
                   std::to_string(index) + " not played");
        return false;
    }
    // The range tests come before the lookup, so a bad index never reaches the list; an empty slot
    // within range is refused too.
    if (index < 0 || index >= static_cast<int>(player.sfx.size()) || !player.sfx[size_t(index)]) {
        Debug::Log("AudioManager: no clip at index " + std::to_string(index));
        return false;
    }
    return true;
}
}  // namespace

void AudioManager::Awake() {
    // The sound player of the scene opened last takes over the registration.
    singleton.Reset(this);
    audioSource.Reset(GetComponent<AudioSource>());
}

void AudioManager::PlaySound(Sound sound) {
    const int index = Index(sound);
    if (Playable(*this, index)) audioSource->PlayOneShot(sfx[size_t(index)]);
}

void AudioManager::PlayMusic(Sound sound) {
    const int index = Index(sound);
    if (!Playable(*this, index)) return;
    audioSource->clip = sfx[size_t(index)];
    audioSource->Play();
}

}  // namespace af
