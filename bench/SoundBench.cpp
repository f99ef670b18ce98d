// Start-up cost of the generated sound: every clip the game plays is synthesised when it starts.
#include <benchmark/benchmark.h>

#include "content/sound/SoundLibrary.h"

namespace {

void BM_SoundEffectTable(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(af::BuildSoundEffects());
}
BENCHMARK(BM_SoundEffectTable)->Unit(benchmark::kMillisecond);

void BM_SceneMusic(benchmark::State& state) {
    auto track = static_cast<af::MusicTrack>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(af::BuildMusic(track));
}
BENCHMARK(BM_SceneMusic)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Everything together: the 27-entry table (three boss and victory loops included) and the three
// scene loops. This is the figure that must stay well under a second.
void BM_AllClips(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(af::BuildSoundEffects());
        for (auto track : {af::MusicTrack::Menu, af::MusicTrack::Gameplay, af::MusicTrack::CoinRush})
            benchmark::DoNotOptimize(af::BuildMusic(track));
    }
}
BENCHMARK(BM_AllClips)->Unit(benchmark::kMillisecond);

}  // namespace
