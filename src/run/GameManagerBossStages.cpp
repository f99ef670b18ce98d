// The run controller's boss stages: a stage ending in 5 or 0 halts the timer and the spawners, clears
// the living enemies, closes the arena and brings the boss; its kill restores the ordinary flow with a
// new checkpoint, a new backdrop tint, slow motion and new music.
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "run/AudioManager.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {
namespace {

// The boss arrives this many whole units (drawn) above the ship.
constexpr int kArrivalHeightMin = 20, kArrivalHeightMax = 29;
// Each channel of the backdrop tint after a boss, in 255ths.
constexpr int kBackdropMin = 56, kBackdropMax = 70;

void ShowScoreLabel(bool shown) {
    if (UIManager* hud = gameplay::Hud())
        if (Text* score = hud->scoreUI.get()) score->gameObject->SetActive(shown);
}

}  // namespace

void GameManager::SpawnBoss(int bossIndex) {
    StopRoutine(levelIncreaseHandle);
    StopRoutine(spawnEnemyHandle);
    StopRoutine(spawnMiniBossHandle);
    // Every living enemy goes at once, with its full reward.
    onBossSpawned.Raise();
    const GameObject* ship = playerPos.get();
    const Vector3 at = ship ? ship->transform.position() : Vector3{};
    if (GameObject* border = bossBorder.get()) {
        border->SetActive(true);
        border->transform.SetPosition(at);
    }
    ShowScoreLabel(false);
    if (UIManager* hud = gameplay::Hud()) gameplay::SetShown(hud->bossUI, true);
    isBossStage = true;
    gameplay::PlaySound(Sound::BossArrives);
    const int d = engine().random.Range(kArrivalHeightMin, kArrivalHeightMax + 1);
    if (bossIndex < 0 || bossIndex >= static_cast<int>(bosses.size()) || !bosses[size_t(bossIndex)]) {
        Debug::Log("GameManager: no boss template " + std::to_string(bossIndex) + "; the boss stage has no boss");
        return;
    }
    engine().Instantiate(bosses[size_t(bossIndex)], {at.x, at.y + float(d), at.z}, 0);
}

void GameManager::BossHasSpawned() { onBossSpawned.Raise(); }

void GameManager::BossHasBeenKilled() {
    isBossStage = false;
    ChangeBackground();
    StartRoutine(DoSlowMotion());
    StartLevelSequences();
    StartRoutine(Checkpoint());
    totalBossKills += 1;
    gameplay::SetShown(bossBorder, false);
    ShowScoreLabel(true);
    if (UIManager* hud = gameplay::Hud()) gameplay::SetShown(hud->bossUI, false);
    gameplay::PlaySound(Sound::BossKilled);
    // Kept where the stage timer's handle goes, so a game over in the next second and a half stops it too.
    levelIncreaseHandle = StartRoutine(LevelIncreaseAfterBeatingBoss());
    gameplay::PlayMusic(Sound::AfterBossMusic);
}

Routine GameManager::LevelIncreaseAfterBeatingBoss() {
    level += 1;
    checkpointTemp = level;
    StartRoutine(SetLevelIncreaseText());
    co_await StageRaiseCues();
}

void GameManager::ChangeBackground() {
    RandomSource& random = engine().random;
    const int r = random.Range(kBackdropMin, kBackdropMax + 1);
    const int g = random.Range(kBackdropMin, kBackdropMax + 1);
    const int b = random.Range(kBackdropMin, kBackdropMax + 1);
    if (SpriteRenderer* backdrop = backgroundColor.get()) backdrop->color = Color::FromRGBA8(r, g, b, 255);
}

}  // namespace af
