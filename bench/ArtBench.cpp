// Start-up cost of the generated art: every sprite drawn, each family on its own, and the atlas.
#include <benchmark/benchmark.h>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtLibrary.h"
#include "platform/render/AtlasPacker.h"

namespace {

// Times building the art and packing it as separate costs. The build benchmarks start each pass
// with a new vector, so allocating and freeing the sprites is part of their time, while the
// packing benchmark builds its sprites once before its loop and times only the packer.
void BM_BuildAllSprites(benchmark::State& state) {
    for (auto _ : state) {
        auto sprites = af::BuildAllSprites();
        benchmark::DoNotOptimize(sprites.data());
    }
}
BENCHMARK(BM_BuildAllSprites)->Unit(benchmark::kMillisecond);

template <void (*Family)(std::vector<af::SpriteImage>&)>
void BM_Family(benchmark::State& state) {
    for (auto _ : state) {
        // Declared inside the loop because the builder fills a vector it is handed; one shared
        // across passes could carry sprites over from the pass before.
        std::vector<af::SpriteImage> out;
        Family(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildShipSprites)->Name("BM_Ships")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildEnemySprites)->Name("BM_Enemies")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildBossSprites)->Name("BM_Bosses")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildProjectileSprites)->Name("BM_Projectiles")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildEffectSprites)->Name("BM_Effects")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildPickupSprites)->Name("BM_Pickups")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildPlanetSprites)->Name("BM_Planets")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Family, af::art::BuildUiSprites)->Name("BM_Ui")->Unit(benchmark::kMillisecond);

void BM_PackAtlas(benchmark::State& state) {
    auto sprites = af::BuildAllSprites();
    std::vector<af::AtlasItem> items;
    // Each item points at a bitmap inside sprites, so that vector must stay alive and unresized
    // while items is in use.
    for (const auto& s : sprites) items.push_back({s.name, &s.bitmap});
    // Lives outside the loop so the last pass's page count is still there for the counter.
    std::size_t pages = 0;
    for (auto _ : state) {
        af::Atlas atlas = af::AtlasPacker().Pack(items);
        pages = atlas.pages.size();
        benchmark::DoNotOptimize(atlas.pages.data());
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PackAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
