#pragma once
// Scene 2, the gameplay scene: the camera rig, the backdrop, the ship, the enemy templates, the boss
// arena and its markers, the culling area, the HUD, the sound player and the run controller with its
// scene values. The run starts at the handoff record's selectedLevel.
namespace af {
class Engine;

// The run's opening values (first spawn, spawn pause, kinds in play) and the enemies' gun ramp come
// from assets/data/waves.json.
void BuildGameplayScene(Engine& engine);

}  // namespace af
