// Timed-sequence scheduler under load: 10,000 sequences, each waiting a random 0.05-0.5 s in a loop
// (enemy fire timers, spawners, flashes), stepped over 1000 frames of 1/60 s. One benchmark iteration
// runs the 1000 frames on a fresh engine; "frame" is the time per frame. The same engine with the
// same holders and no sequences gives the frame's fixed cost, so the difference is the scheduler's.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace {

constexpr int kHolders = 100;
constexpr int kRoutinesPerHolder = 100;
constexpr int kFrames = 1000;
constexpr double kFrameSeconds = 1.0 / 60;

class Waiter : public af::Component {
public:
    int routines = 0;
    bool everyFrame = false;
    long resumes = 0;
    void Start() override {
        for (int i = 0; i < routines; ++i) StartRoutine(everyFrame ? FrameLoop() : WaitLoop());
    }
    af::Routine WaitLoop() {
        for (;;) {
            co_await af::WaitForSeconds(af::Random::Range(0.05f, 0.5f));
            ++resumes;
        }
    }
    af::Routine FrameLoop() {
        for (;;) {
            co_await af::NextFrame();
            ++resumes;
        }
    }
};

void RunFrames(benchmark::State& state, int routinesPerHolder, bool everyFrame = false) {
    long resumes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<af::Engine>();
        engine->random.Seed(12345);
        std::vector<Waiter*> waiters;
        for (int i = 0; i < kHolders; ++i) {
            auto* w = engine->CreateGameObject("Holder")->AddComponent<Waiter>();
            w->routines = routinesPerHolder;
            w->everyFrame = everyFrame;
            waiters.push_back(w);
        }
        // Start (every sequence runs to its first wait) and one second to reach the steady state.
        for (int f = 0; f < 60; ++f) engine->Step(kFrameSeconds);
        state.ResumeTiming();

        for (int f = 0; f < kFrames; ++f) engine->Step(kFrameSeconds);

        state.PauseTiming();
        for (Waiter* w : waiters) resumes += w->resumes;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["resumes/frame"] =
        benchmark::Counter(static_cast<double>(resumes) / (static_cast<double>(state.iterations()) * kFrames));
}

void BM_WaitingRoutines10k(benchmark::State& state) { RunFrames(state, kRoutinesPerHolder); }
BENCHMARK(BM_WaitingRoutines10k)->Unit(benchmark::kMillisecond);

// As many resumes a frame as above (about 600), but every routine is due every frame: the cost of the
// resumes alone, with no waiting routines to pass over.
void BM_EveryFrameRoutines600(benchmark::State& state) { RunFrames(state, 6, true); }
BENCHMARK(BM_EveryFrameRoutines600)->Unit(benchmark::kMillisecond);

void BM_FrameWithoutRoutines(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_FrameWithoutRoutines)->Unit(benchmark::kMillisecond);

}  // namespace
