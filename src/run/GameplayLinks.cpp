/*
 * Run and Hud hand back the raw registration, which may be null and has to be checked by the
 * caller. The other functions test what they look up and then do nothing or return a default,
 * looking it up afresh on each call.
 */
#include "run/GameplayLinks.h"

#include "platform/ui/Text.h"
#include "progress/ApplicationManager.h"
#include "run/AudioManager.h"
#include "run/GameManager.h"
#include "run/UIManager.h"

namespace af::gameplay {

GameManager* Run() { return GameManager::singleton.get(); }

UIManager* Hud() { return UIManager::instance.get(); }

void PlaySound(Sound sound) {
    if (AudioManager* audio = AudioManager::singleton.get()) audio->PlaySound(sound);
}

void PlayMusic(Sound sound) {
    if (AudioManager* audio = AudioManager::singleton.get()) audio->PlayMusic(sound);
}

AudioSource* MusicSource() {
    AudioManager* audio = AudioManager::singleton.get();
    // Null has two causes here: no registered sound player, or one whose audioSource reference is
    // empty.
    return audio ? audio->audioSource.get() : nullptr;
}

bool ParticlesOn() {
    const ApplicationManager* record = ApplicationManager::GetInstance();
    return !record || record->doParticle;
}

GameState State(GameState fallback) {
    const GameManager* run = Run();
    return run ? run->gameState : fallback;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

}  // namespace af::gameplay
