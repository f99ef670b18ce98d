#pragma once
// Scene 2, the gameplay scene: the camera rig, the backdrop, the ship, the enemy templates, the boss
// arena and its markers, the culling area, the HUD, the sound player and the run controller with its
// scene values. The run starts at the handoff record's selectedLevel.
namespace af {
class Engine;

// The longest pause between wave spawns when a run starts. The ramp takes 0.1 s off it every 5 to 11 s,
// so a run opens at about one enemy every 1.3 s and reaches the full rate (one every 0.3 to 0.6 s)
// after about two minutes, around the second boss.
inline constexpr float kStartEnemySpawnTime = 2.0f;
// Wave kinds in play when a run starts: the chasing dart and the shooting saucer, so the first minute
// already asks for both dodging and aiming; the other three kinds join every 20 to 49 s.
inline constexpr int kStartEnemyVariate = 2;

void BuildGameplayScene(Engine& engine);

}  // namespace af
