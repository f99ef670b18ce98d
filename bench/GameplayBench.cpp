// The gameplay scene's whole frame step without drawing, in a crowded moment: the real scene at stage 1
// with 200 live enemies around the ship, every one of them firing its volleys, their bullets in
// flight, and the ship firing back while its aim sweeps round. The crowd is made of the kinds that
// shoot and keep their distance, so it rings the ship the way a crowd does in play instead of piling
// onto one point: the wave's saucers and shards by turns ("miniBosses:0"), or saucers, shards and
// mini-bosses with their rings of twelve ("miniBosses:1", the heaviest sky the templates can make). Enemies the ship kills (or that fly off) are
// replaced before the next frame, so the crowd stays at 200. The ship's own trigger is switched off so
// that it survives the 1000 frames and keeps firing; everything else is the game as it plays, wave
// spawner, stage timer and all.
//
// One iteration opens the scene, warms it up for two seconds (so the sky is full of bullets), then
// times 1000 frames of 1/60 s; "ms/frame" is the time per frame. Run beside PhysicsBench's
// TriggerWorldStep, which times the trigger world alone on a comparable crowd.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/ContentLoader.h"
#include "content/Scenes.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "progress/ApplicationManager.h"
#include "bosses/FinalBoss.h"
#include "run/GameManager.h"

namespace {

using namespace af;

constexpr int kEnemies = 200;
constexpr int kFrames = 1000;
constexpr int kWarmUpFrames = 120;
constexpr double kFrameSeconds = 1.0 / 60;
// The kinds that shoot from a distance: saucer, shard and mini-boss (templates 1, 3 and 5).
constexpr int kWaveShooters[] = {1, 3};
constexpr int kAllShooters[] = {1, 3, 5};

// Sound goes nowhere: the recorder a headless run uses keeps every request, which is bookkeeping of
// the test kind, not a cost of the game.
class SilentAudio : public AudioBackend {
public:
    int CreateVoice() override { return next_++; }
    void DestroyVoice(int) override {}
    void SetMusic(int, const ClipRef&, bool) override {}
    void PlayMusic(int) override {}
    void StopMusic(int) override {}
    bool IsMusicPlaying(int) const override { return false; }
    void PlayOneShot(int, const ClipRef&, float) override {}
    void SetPitch(int, float) override {}
    void SetVolume(int, float) override {}

private:
    int next_ = 0;
};

struct Crowd {
    std::vector<int> kinds;
    std::vector<Ref<GameObject>> enemies;
    int spawned = 0;

    // A ring of 8 to 22 units around the ship: inside the culling area, within the shooters' ranges.
    Vector3 Place(Vector2 centre) {
        const float a = 2.3999632f * float(spawned);  // golden angle: an even spread without a draw
        const float r = 8 + 14 * std::fmod(0.618034f * float(spawned), 1.f);
        return {centre.x + r * std::cos(a), centre.y + r * std::sin(a), 1};
    }
    void TopUp(Engine& engine, GameManager& run) {
        GameObject* ship = run.playerPos.get();
        const Vector2 centre = ship ? ship->transform.position().xy() : Vector2{};
        std::erase_if(enemies, [](const Ref<GameObject>& e) { return !e; });
        while (int(enemies.size()) < kEnemies) {
            const int kind = kinds[size_t(spawned) % kinds.size()];
            enemies.emplace_back(engine.Instantiate(run.enemies[size_t(kind)], Place(centre), 0));
            ++spawned;
        }
    }
};

// The real gameplay scene at a stage, its input scripted, the ship's own trigger off so it lives on.
GameManager* OpenGameplay(Engine& engine, ScriptedInputDevice& input, int stage) {
    engine.random.Seed(7);
    Input::SetDevice(&input);
    engine.GetSystem<InputModule>().SetDevice(&input);
    engine.GetSystem<UISystem>();
    AudioModule::Of(engine);
    RegisterScenes(engine);
    EnsurePersistentObjects(engine);
    ApplicationManager::GetInstance()->selectedLevel = stage;
    engine.LoadSceneNow(scenes::kGameplay);
    GameManager* run = GameManager::singleton.get();
    if (auto* hull = run->playerPos->GetComponent<BoxCollider2D>()) hull->enabled = false;
    return run;
}

// The ship's aim sweeps a full turn every four seconds while it fires.
void SweepAim(ScriptedInputDevice& input, int frame) {
    const float a = 1.5707963f * float(frame) * float(kFrameSeconds);
    input.next.rightStick = {std::cos(a), std::sin(a)};
}

// What the timed stretches of every iteration add up to.
struct SkyTotals {
    double framesTimed = 0, timedMs = 0, bullets = 0, pairs = 0;
};

// Times kFrames calls of `step` (one frame each) and reads the sky they leave: its enemy bullets and
// the trigger world's overlapping pairs. Called with the timer paused; leaves it paused.
template <class Step>
void TimeFrames(benchmark::State& state, Engine& engine, Step& step, SkyTotals& totals) {
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) step();
    totals.timedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    totals.framesTimed += kFrames;
    totals.bullets += double(engine.FindGameObjectsWithTag("enemyBullet").size());
    totals.pairs += double(Physics2D::Of(engine).world().LastStepStats().overlappingPairs);
}

// Each iteration opens the gameplay scene at `stage` on fresh settings, sound going nowhere, and hands
// it to `timed`, which warms the sky up and times it with TimeFrames. Sets the counters every sky
// reports; the caller adds its own.
template <class Timed>
void TimeGameplay(benchmark::State& state, int stage, Timed timed) {
    static const bool art = LoadArtIntoSpriteLibrary();
    (void)art;
    AudioBackend::Install(std::make_unique<SilentAudio>());
    SkyTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        MemorySettingsStore store;
        PlayerPrefs::SetBackend(&store);
        {
            Engine engine;
            ScriptedInputDevice input;
            GameManager* run = OpenGameplay(engine, input, stage);
            timed(engine, input, *run, totals);
            Input::SetDevice(nullptr);
        }
        PlayerPrefs::SetBackend(nullptr);
        state.ResumeTiming();
    }
    AudioBackend::Install(nullptr);
    const double iterations = double(state.iterations());
    state.counters["ms/frame"] = totals.timedMs / totals.framesTimed;
    state.counters["enemyBullets"] = totals.bullets / iterations;
    state.counters["pairs"] = totals.pairs / iterations;
}

void GameplayFrame(benchmark::State& state) {
    double kills = 0, replaced = 0;
    TimeGameplay(state, 1, [&](Engine& engine, ScriptedInputDevice& input, GameManager& run, SkyTotals& totals) {
        Crowd crowd;
        if (state.range(0) != 0)
            crowd.kinds.assign(std::begin(kAllShooters), std::end(kAllShooters));
        else
            crowd.kinds.assign(std::begin(kWaveShooters), std::end(kWaveShooters));
        int frame = 0;
        auto step = [&] {
            crowd.TopUp(engine, run);
            SweepAim(input, frame++);
            engine.Step(kFrameSeconds);
        };
        for (int i = 0; i < kWarmUpFrames; ++i) step();
        const int killsBefore = run.totalEnemyKills, spawnedBefore = crowd.spawned;
        TimeFrames(state, engine, step, totals);
        kills += run.totalEnemyKills - killsBefore;
        replaced += crowd.spawned - spawnedBefore;
    });
    const double iterations = double(state.iterations());
    state.counters["kills/1000f"] = kills / iterations;
    state.counters["replaced/1000f"] = replaced / iterations;
}

// Each repetition times 3 x 1000 frames; the median of 7 repetitions is steady on a shared machine.
BENCHMARK(GameplayFrame)
    ->ArgName("miniBosses")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The demon's densest sky: the stage-100 demon in the real scene, its RainOfBullet pattern (six-bullet
// fans from every shot point five times a second) started again each time it hands back, so the rain
// never pauses, while the ship fires back with its aim sweeping. The demon cannot die and the ship's
// trigger is off, so the rain keeps falling for the 1000 timed frames after a 4 s warm-up.
void DemonRainFrame(benchmark::State& state) {
    TimeGameplay(state, 100, [&](Engine& engine, ScriptedInputDevice& input, GameManager& run, SkyTotals& totals) {
        engine.Step(kFrameSeconds);
        run.SpawnBoss(1);
        engine.Step(kFrameSeconds);
        FinalBoss* demon = nullptr;
        for (GameObject* o : engine.FindGameObjectsWithTag("Boss"))
            if (auto* d = o->GetComponent<FinalBoss>()) demon = d;
        int frame = 0;
        auto step = [&] {
            if (demon) {
                demon->hp = demon->maxHP = 1e30f;
                if (demon->_moveset == MoveSet::Idle) {
                    demon->StopAllRoutines();
                    demon->_moveset = MoveSet::RainOfBullet;
                    demon->AttackMoveset();
                }
            }
            SweepAim(input, frame++);
            engine.Step(kFrameSeconds);
        };
        for (int i = 0; i < 2 * kWarmUpFrames; ++i) step();
        TimeFrames(state, engine, step, totals);
    });
}

BENCHMARK(DemonRainFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
