#pragma once
// The one route from game components to the run's services: the run controller, the HUD holder, the
// sound player and the handoff record, reached through their registrations. Any of them may be missing
// (a test scene, a menu, the end of a run), so these answer for a missing one instead of every caller
// checking. Game code calls these rather than keeping local copies.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "run/GameState.h"
#include "run/Sound.h"

namespace af {

class AudioSource;
class GameManager;
class UIManager;
class Text;

namespace gameplay {

GameManager* Run();
UIManager* Hud();
// Plays a sound of the game's sound table once; silent when the scene has no sound player.
void PlaySound(Sound sound);
// Makes a sound of the table the music, replacing what plays; silent without a sound player.
void PlayMusic(Sound sound);
// The sound player's one source, music and effects alike (its pitch and volume act on both), or nullptr.
AudioSource* MusicSource();
// The particle-effects setting. Without a handoff record effects play: on is the setting's default.
bool ParticlesOn();
// The run's state, or `fallback` when there is no run controller.
GameState State(GameState fallback);
void SetShown(const Ref<GameObject>& object, bool shown);
void SetText(const Ref<Text>& label, const std::string& text);

}  // namespace gameplay
}  // namespace af
