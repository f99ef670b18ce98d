#pragma once
// The ship's components reach the run controller, the HUD holder, the sound player and the handoff
// record through their registrations. Any of them may be missing (a test scene, the end of a run), so
// these helpers answer for a missing one instead of every caller checking.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "run/GameState.h"

namespace af {

class GameManager;
class UIManager;
class Text;

namespace gameplay {

GameManager* Run();
UIManager* Hud();
// Plays a sound of the game's sound table; silent when the scene has no sound player.
void PlaySound(int index);
// The particle-effects setting; effects play when there is no handoff record to say otherwise.
bool ParticlesOn();
// The run's state, or `fallback` when there is no run controller.
GameState State(GameState fallback);
void SetShown(const Ref<GameObject>& object, bool shown);
void SetText(const Ref<Text>& label, const std::string& text);

// Game time is a double summed from frame steps; a due time counts as reached within this much, the
// same allowance the timed sequences get, so an interval of 1/3 s at 60 frames a second is 20 frames.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace gameplay
}  // namespace af
