// Per-frame dispatch costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {
using namespace hs;

struct EmptyUpdate : Component {
  void Update() override {}
};

struct NoHooks : Component {};

// One frame with N components that override Update with an empty body; reported per call.
void BM_EmptyUpdateDispatch(benchmark::State& state) {
  World world;
  world.clock.fixedDeltaTime = 1e9f;  // keep physics steps out of the measurement
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) CreateGameObject("o").AddComponent<EmptyUpdate>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdateDispatch)->Arg(10000);

// Components that override nothing cost nothing per frame once they have left the lists.
void BM_NoHookFrame(benchmark::State& state) {
  World world;
  world.clock.fixedDeltaTime = 1e9f;
  for (int i = 0; i < 10000; ++i) CreateGameObject("o").AddComponent<NoHooks>();
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
}
BENCHMARK(BM_NoHookFrame);

struct Looper : Component {
  Routine Loop() {
    for (;;) co_await StaticWaits::frame;
  }
};

// N routines each resumed once per frame; reported per resume.
void BM_RoutineResume(benchmark::State& state) {
  World world;
  world.clock.fixedDeltaTime = 1e9f;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& l = CreateGameObject("r").AddComponent<Looper>();
    l.StartRoutine(l.Loop());
  }
  world.Step(0.016f);
  for (auto _ : state) world.Step(0.016f);
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
