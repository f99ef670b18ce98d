/*
 * Drives one run through routines that wait, act and then start their own successor. Start takes
 * the stage from the handoff record and launches two ramps, the two spawners and the stage timer.
 * The ramps only change enemySpawnTime and enemyVariate, which the wave spawner reads on its next
 * turn. The timer and the spawners keep their latest handle in a member, because a boss stage and
 * the game over stop them through it. Update does the per-frame easing of the score label and of
 * the return from slow motion.
 */
#include "run/GameManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/math/NumberFormat.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "run/AudioManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {

Ref<GameManager> GameManager::singleton;

namespace {

std::string StageText(int level) { return "Stage : " + FormatN0(int64_t(level)); }

}  // namespace

void GameManager::Awake() {
    // The first run controller of a scene registers; a reference left from a closed scene reads empty.
    if (!singleton) singleton.Reset(this);
}

void GameManager::Start() {
    if (ApplicationManager* record = ApplicationManager::GetInstance())
        level = record->selectedLevel;
    else
        Debug::Log("GameManager: no handoff record; the run starts at stage " + std::to_string(level));

    SaveManager* save = SaveManager::GetInstance();
    // The count is only read here; the run is taken off it when it ends, so the doubling holds for
    // the whole run.
    bool doubleScore = save && save->scoreMultiplierAdsCount() > 0;
    scoreAdsMultiplier = doubleScore ? 2 : 1;
    if (UIManager* hud = gameplay::Hud()) {
        gameplay::SetShown(hud->scoreAdsMultiplierGO, doubleScore);
        gameplay::SetShown(hud->playWithAdsButton, !doubleScore);
    }
    // The starting stage is the first checkpoint: a run that ends before its first boss falls
    // restarts where it began.
    checkpointTemp = level;
    if (UIManager* hud = gameplay::Hud()) gameplay::SetText(hud->levelUIText, StageText(level));
    // This raw pointer leads into the volume, so later uses test the volume reference as well
    // before following it.
    if (PostProcessVolume* v = volume.get()) vignette = &v->vignette;
    gameState = GameState::PLAY;
    if (AudioSource* music = gameplay::MusicSource()) music->SetPitch(1);

    StartRoutine(IncreaseDifficultyLevel());
    StartRoutine(IncreaseEnemyVariation());
    StartLevelSequences(firstSpawnDelay);
    levelIncreaseHandle = StartRoutine(LevelIncrease());
}

void GameManager::Update() {
    ScorePulseStep();
    SlowMotionStep();
}

// Both routines renew themselves, so the earlier pair must be stopped before this is called again,
// as SpawnBoss does; otherwise two chains would spawn side by side and only the newer could be
// stopped.
void GameManager::StartLevelSequences(double firstWaveDelay) {
    spawnMiniBossHandle = StartRoutine(SpawnMiniBoss());
    spawnEnemyHandle = StartRoutine(SpawnEnemies(firstWaveDelay));
}

// ---------------------------------------------------------------- stage timer and banner

Routine GameManager::LevelIncrease() {
    // The upper bound is exclusive for whole numbers, so the wait is 10 to 19 seconds.
    co_await WaitForSeconds(engine().random.Range(10, 20));
    level += 1;
    StartRoutine(SetLevelIncreaseText());
    int r = level % 10;
    // Going from stage 4 to 5 leaves r at 5 and brings boss 0; going from 9 to 10 leaves 0 and
    // brings boss 1.
    if (r == 5 || r == 0) {
        // A boss stage: the fight takes over, and the boss's kill starts the timer again.
        SpawnBoss(r == 5 ? 0 : 1);
        gameplay::PlayMusic(r == 5 ? Sound::ShipBossMusic : Sound::DemonBossMusic);
        co_return;
    }
    co_await StageRaiseCues();
}

// The two cues and the effect of a new stage, then the timer toward the next one.
Routine GameManager::StageRaiseCues() {
    co_await WaitForSeconds(0.5);
    gameplay::PlaySound(Sound::StageRaiseFirst);
    co_await WaitForSeconds(1);
    gameplay::PlaySound(Sound::StageRaiseSecond);
    if (gameplay::ParticlesOn())
        if (UIManager* hud = gameplay::Hud())
            if (ParticleSystem* effect = hud->levelIncreaseEffect.get()) effect->Play();
    levelIncreaseHandle = StartRoutine(LevelIncrease());
}

Routine GameManager::SetLevelIncreaseText() {
    if (UIManager* hud = gameplay::Hud()) {
        gameplay::SetShown(hud->levelUINumber, true);
        if (GameObject* number = hud->levelUINumber.get())
            if (Text* label = number->GetComponentInChildren<Text>(true)) label->text = FormatN0(int64_t(level));
        // The label turns with the banner: a banner announcing stage 4 over a label still reading
        // stage 3 looked like two different stages for a second and a half.
        gameplay::SetText(hud->levelUIText, StageText(level));
    }
    co_await WaitForSeconds(1.5);
    // The HUD is looked up again because it may have gone during the wait.
    if (UIManager* hud = gameplay::Hud()) {
        gameplay::SetShown(hud->levelUINumber, false);
        gameplay::SetText(hud->levelUIText, StageText(level));
    }
}

Routine GameManager::Checkpoint() {
    gameplay::PlaySound(Sound::Checkpoint);
    if (UIManager* hud = gameplay::Hud()) gameplay::SetShown(hud->checkpoint, true);
    co_await WaitForSeconds(1.3);
    if (UIManager* hud = gameplay::Hud()) gameplay::SetShown(hud->checkpoint, false);
}

// ---------------------------------------------------------------- ramps

Routine GameManager::IncreaseDifficultyLevel() {
    // The wave pause ceiling starts at 2.0 and drops 0.1 per step until it is about 0.4, where the
    // chain ends. No handle is kept for either ramp, so they carry on through boss stages.
    co_await WaitForSeconds(engine().random.Range(5, 12));
    if (enemySpawnTime > 0.4f) {
        enemySpawnTime -= 0.1f;
        StartRoutine(IncreaseDifficultyLevel());
    }
}

Routine GameManager::IncreaseEnemyVariation() {
    co_await WaitForSeconds(engine().random.Range(20, 50));
    // The last raise takes 4 to 5, so the wave draw covers kinds 0 to 4 and never reaches the
    // mini-boss at index 5.
    if (enemyVariate <= 4) {
        enemyVariate += 1;
        StartRoutine(IncreaseEnemyVariation());
    }
}

// ---------------------------------------------------------------- spawners

Routine GameManager::SpawnEnemies(double delay) {
    if (delay > 0) co_await WaitForSeconds(delay);
    // An empty range (no kinds in play) draws nothing and gives 0.
    int kind = engine().random.Range(0, enemyVariate);
    Vector3 at = getRandomPos(15, 25);
    if (kind >= 0 && kind < static_cast<int>(enemies.size()))
        engine().Instantiate(enemies[size_t(kind)], at, 0);
    else
        Debug::Log("GameManager: no enemy template " + std::to_string(kind) + "; wave spawn skipped");
    float pause = engine().random.Range(0.6f, enemySpawnTime);
    co_await WaitForSeconds(pause);
    // The successor takes the default delay of 0, so only the opening wave is put off. Storing its
    // handle keeps the running link of the chain stoppable.
    spawnEnemyHandle = StartRoutine(SpawnEnemies());
}

Routine GameManager::SpawnMiniBoss() {
    co_await WaitForSeconds(25);
    // Without a ship this turn spawns nothing, but the chain continues. As the wait comes first, a
    // restart after a boss gives a full 25 seconds of grace.
    if (playerPos) {
        if (enemies.size() > 5)
            engine().Instantiate(enemies[5], getRandomPos(10, 20), 0);
        else
            Debug::Log("GameManager: no mini-boss template; mini-boss spawn skipped");
    }
    spawnMiniBossHandle = StartRoutine(SpawnMiniBoss());
}

// The arguments are the least and greatest distance along each axis, not coordinates. With 15 and
// 25, a ship at (100, 50), quadrant 1 and draws of 18 and 20, the result is (82, 70, 1). Without a
// ship it is the world origin.
Vector3 GameManager::getRandomPos(float x, float y) {
    GameObject* ship = playerPos.get();
    if (!ship) return {0, 0, 0};
    RandomSource& random = engine().random;
    int quadrant = random.Range(0, 4);
    Vector3 p = ship->transform.position();
    float dx = random.Range(x, y);
    float dy = random.Range(x, y);
    switch (quadrant) {
        case 0: return {p.x + dx, p.y + dy, 1};
        case 1: return {p.x - dx, p.y + dy, 1};
        case 2: return {p.x + dx, p.y - dy, 1};
        default: return {p.x - dx, p.y - dy, 1};
    }
}

// ---------------------------------------------------------------- controls

void GameManager::PauseGame(bool doPause) {
    // A finished run has no pause: its panel would sit under the game-over panel, and its resume would
    // set the clock going for a run that is over.
    if (doPause && gameState == GameState::GAMEOVER) return;
    engine().time.timeScale = doPause ? 0.f : 1.f;
    if (AudioSource* music = gameplay::MusicSource()) music->SetVolume(doPause ? 0.1f : 0.2f);
    if (UIManager* hud = gameplay::Hud()) gameplay::SetShown(hud->pauseRoot, doPause);
}

void GameManager::PlayButtonSound() { gameplay::PlaySound(Sound::ButtonClick); }

// The namespace qualifier is needed: a bare name would find this member and call itself without
// end.
float GameManager::GetMultiplierAt(int level, float multiplier, int resetAtLevel) {
    return af::GetMultiplierAt(level, multiplier, resetAtLevel);
}

// ---------------------------------------------------------------- in-level effects

void GameManager::EnableSuperPower() { gameplay::SetShown(superPower, true); }

Routine GameManager::SetScoreSizeBack() {
    co_await WaitForSeconds(0.2);
    scoreScale = false;
}

void GameManager::ScorePulseStep() {
    UIManager* hud = gameplay::Hud();
    Text* label = hud ? hud->scoreUI.get() : nullptr;
    if (!label) return;
    Vector3& s = label->gameObject->transform.localScale;
    float target = scoreScale ? setScoreSize : 1.f;
    // At 60 frames a second a growing label covers about half the remaining distance per frame and
    // a shrinking one a quarter. The clamp keeps a long frame from overshooting the target.
    float f = Clamp01(engine().time.deltaTime * (scoreScale ? 30.f : 15.f));
    // The depth always eases back to 1, even during a pulse.
    s = {s.x + (target - s.x) * f, s.y + (target - s.y) * f, s.z + (1 - s.z) * f};
}

Routine GameManager::DoSlowMotion() {
    if (vignette && volume) vignette->intensity = 0.5f;
    TimeState& time = engine().time;
    time.timeScale = 0.5f;
    // Shrinking the step with the time scale, here to 0.01, keeps physics updating as often in
    // real time, so slowed motion stays smooth.
    time.fixedDeltaTime = kPhysicsStep * time.timeScale;
    if (AudioSource* music = gameplay::MusicSource()) music->SetPitch(time.timeScale);
    // The wait runs on scaled time, so at half speed this second lasts about two real ones. Only
    // then does the flag let SlowMotionStep begin easing back.
    co_await WaitForSeconds(1);
    doSlowMotion = true;
}

void GameManager::SlowMotionStep() {
    if (!doSlowMotion) return;
    TimeState& time = engine().time;
    float dt = time.deltaTime;
    if (vignette && volume) vignette->intensity = SmoothDamp(vignette->intensity, 0.28f, yVelocityVignette, 0.3f, dt);
    // The velocity members carry the easing from one frame to the next, so they must persist
    // between calls.
    time.timeScale = SmoothDamp(time.timeScale, 1.f, yVelocity, 0.3f, dt);
    time.fixedDeltaTime = kPhysicsStep * time.timeScale;
    AudioSource* music = gameplay::MusicSource();
    if (music) music->SetPitch(time.timeScale);
    // The easing nears 1 ever more slowly, so from 0.95 on the scale, physics step and pitch are
    // set to their exact normal values and the step switches itself off.
    if (time.timeScale >= 0.95f) {
        doSlowMotion = false;
        time.timeScale = 1;
        time.fixedDeltaTime = kPhysicsStep;
        if (music) music->SetPitch(1);
    }
}

}  // namespace af
