#pragma once
// The run controller: one play of the shooter in the gameplay scene. It holds the run's state and
// counters, the stage number and the timed sequences that raise the stage, tighten the spawn rate,
// widen the mix of enemy kinds and spawn waves and mini-bosses. Every gameplay component reaches it
// through GameManager::singleton.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/SpriteRenderer.h"
#include "run/EndOfRun.h"
#include "run/GameState.h"

namespace af {

class CameraShake;

class GameManager : public Component {
public:
    static Ref<GameManager> singleton;
    // The physics step at normal speed; slow motion and the pause scale it with the time scale.
    static constexpr float kPhysicsStep = 0.02f;

    GameState gameState = GameState::PLAY;
    std::vector<PrefabRef> powerUps;
    Ref<GameObject> deadScreen;
    Ref<CameraShake> cameraShake;
    Ref<SpriteRenderer> backgroundColor;
    bool scoreScale = false;
    float setScoreSize = 0;
    int64_t score = 0;
    float scoreMultiplier = 1.0f;
    int32_t totalEnemyKills = 0;
    int32_t checkpointTemp = 1;
    int32_t level = 0;
    std::vector<PrefabRef> enemies;  // 0..4 wave kinds, 5 the mini-boss
    float enemySpawnTime = 2.0f;
    // Seconds of game time before a run's first wave enemy (scene data; 0 spawns it on the first frame),
    // so a new run opens on an empty sky and the player can find the ship before the first chaser.
    float firstSpawnDelay = 0;
    int32_t enemyVariate = 1;
    bool isBossStage = false;
    int32_t totalBossKills = 0;
    Ref<GameObject> playerSpawnDuringBoss;
    std::vector<PrefabRef> bosses;
    Ref<GameObject> bossBorder;
    std::vector<Ref<GameObject>> borderShipBosses;
    std::vector<Ref<GameObject>> laserPoints;
    std::vector<Ref<GameObject>> borderDemonBosses;
    Ref<GameObject> playerPos;
    Ref<GameObject> pressSpace;
    float skillBarAmount = 0;
    bool canSkill = false;
    Ref<GameObject> boostUI;
    Ref<GameObject> superPower;
    float minCharge = 0, maxCharge = 0;
    bool doSlowMotion = false;
    Ref<PostProcessVolume> volume;
    VignetteSettings* vignette = nullptr;  // the volume's vignette, fetched on the first frame
    int32_t in_Game_Money = 0;
    int32_t scoreAdsMultiplier = 1;
    RoutineHandle levelIncreaseHandle;
    RoutineHandle spawnEnemyHandle;
    RoutineHandle spawnMiniBossHandle;
    Event<> onBossSpawned;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The window closed or the program was stopped in the middle of a run: what it earned is banked.
    void OnApplicationQuit() override;

    // Run controller operations.
    // One wave spawn, then its successor; `delay` first puts off the spawn (the opening of a run).
    Routine SpawnEnemies(double delay = 0);
    Vector3 getRandomPos(float x, float y);
    void PauseGame(bool doPause);
    void PlayButtonSound();
    static float GetMultiplierAt(int level, float multiplier, int resetAtLevel);

    // In-level effects.
    void EnableSuperPower();
    Routine SetScoreSizeBack();
    Routine DoSlowMotion();

    // End of the run (GameManagerGameOver.cpp).
    EndOfRun endOfRun;
    void GameOver();
    Routine GameOverSequence();
    void SaveProgress();
    void RestartGame();
    void BackToMenu();
    void WatchAdsGetDoubleScore();
    void RetryWatchingAdsButton();
    // The overlay's way out: CANCEL while waiting (a network that never answers), CLOSE once failed.
    void CancelWatchingAdsButton();
    void RetryDoubleScoreAd();
    void ShowDoubleScoreLoadingAd();
    void FinishedWatchAdsDoubleScore();
    void DoubleScoreAdFailedToLoad();
    void DoubleScoreRewardedAdClosed();
    // The coins a score pays out: divider x score in 32-bit float, truncated toward zero.
    static int32_t ScoreBonusOf(int64_t score, float divider);
    // The galaxy map (0..3) for the highest checkpoint reached: a new map every hundred stages.
    static int GalaxyMapFor(int highestLevelPlayable);

    // Boss stages (GameManagerBossStages.cpp).
    void SpawnBoss(int bossIndex);
    void BossHasBeenKilled();
    void BossHasSpawned();

private:
    float yVelocity = 0, yVelocityVignette = 0;
    float scoreDivider = 0.03f;

    void ChooseGalaxyMap();
    void ShowGameOverPanel(int32_t scoreShare, int32_t killShare, int32_t coinShare);
    void CountTheDeath();
    void SubscribeDoubleScoreHandlers();
    void UnsubscribeDoubleScoreHandlers();

    void StartLevelSequences(double firstWaveDelay = 0);
    Routine IncreaseDifficultyLevel();
    Routine IncreaseEnemyVariation();
    Routine SpawnMiniBoss();
    Routine LevelIncrease();
    Routine SetLevelIncreaseText();
    Routine Checkpoint();
    void ScorePulseStep();
    void SlowMotionStep();
    void ChangeBackground();
    Routine LevelIncreaseAfterBeatingBoss();
    Routine StageRaiseCues();
};

}  // namespace af
