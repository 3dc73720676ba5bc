// Start-up cost of synthesising every sound of the game.
#include <benchmark/benchmark.h>

#include "content/audio/GameSounds.h"

namespace {

void BM_BuildGameSounds(benchmark::State& state) {
  for (auto _ : state) {
    hs::GameSounds sounds = hs::GameSounds::Build();
    benchmark::DoNotOptimize(sounds.menuMusic);
  }
}
BENCHMARK(BM_BuildGameSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
