// Step cost of the reference level (Level.h): through our components, against the same work
// written straight on Bullet and Detour, and as the agent count grows. Each step is timed on
// its own; the figures are the median, 99th percentile and mean of the measured steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "bench/physnav/Bare.h"
#include "bench/physnav/Ours.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSystem.h"

namespace {
using namespace physnav;

std::filesystem::path g_navCache;

struct Run {
  StepStats stats;
  double measuredSeconds = 0;
  int triggerEnters = 0;
  int cratesPushed = 0;
  int cratesAsleep = 0;
  int agentsOnMesh = 0;
};

template <class L>
void TimeSteps(L& level, int steps, std::vector<double>& ms) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < steps; ++i) {
    const Clock::time_point start = Clock::now();
    level.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
}

template <class L>
Run Finish(const L& level, const std::vector<double>& ms, int entersBefore) {
  Run run;
  run.stats = Summarize(ms);
  for (double m : ms) run.measuredSeconds += m / 1000;
  run.triggerEnters = level.triggerEnters() - entersBefore;
  run.cratesPushed = level.cratesMoved();
  run.cratesAsleep = level.cratesAsleep();
  run.agentsOnMesh = level.agentsOnMesh();
  return run;
}

template <class L>
Run Measure(L& level) {
  for (int i = 0; i < kWarmupSteps; ++i) level.Step();
  level.MarkCratesSettled();
  const int entersBefore = level.triggerEnters();
  std::vector<double> ms;
  ms.reserve(kMeasuredSteps);
  TimeSteps(level, kMeasuredSteps, ms);
  return Finish(level, ms, entersBefore);
}

Run RunOurs(int agents) {
  OursLevel level(MakeLevel(agents), g_navCache);
  return Measure(level);
}

// The mesh data NavMeshSystem builds for the level (agents do not change it), as it keeps it.
hs::nav::TileSet LevelTiles() {
  OursLevel ours(MakeLevel(0), g_navCache);
  hs::NavMeshSystem& nav = hs::World::Current().GetSystem<hs::NavMeshSystem>();
  hs::nav::TileSet tiles;
  std::string why;
  if (hs::nav::ReadCache(nav.cacheFile(), nav.inputHash(), tiles, why) != hs::nav::CacheRead::Loaded) {
    hs::Log::Error("Bare level: no navigation mesh to share ({})", why);
  }
  return tiles;
}

Run RunBare(int agents) {
  static const hs::nav::TileSet tiles = LevelTiles();
  BareLevel level(MakeLevel(agents), tiles);
  return Measure(level);
}

// False (and the benchmark marked failed) when the level did not do its work.
bool Check(benchmark::State& state, const Run& run, int agents) {
  if (run.agentsOnMesh != agents) {
    state.SkipWithError("not every agent is on the navigation mesh");
    return false;
  }
  if (run.triggerEnters == 0) {
    state.SkipWithError("no trigger was entered");
    return false;
  }
  return true;
}

void Report(benchmark::State& state, const Run& run, const std::string& suffix = "") {
  state.counters["p50_ms" + suffix] = run.stats.p50;
  state.counters["p99_ms" + suffix] = run.stats.p99;
  state.counters["mean_ms" + suffix] = run.stats.mean;
  state.counters["trigger_enters" + suffix] = run.triggerEnters;
  state.counters["crates_pushed" + suffix] = run.cratesPushed;
  state.counters["crates_asleep" + suffix] = run.cratesAsleep;
}

template <Run (*RunLevel)(int)>
void BM_Level(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Run run = RunLevel(agents);
    if (!Check(state, run, agents)) return;
    state.SetIterationTime(run.measuredSeconds);
    Report(state, run);
    state.counters["p99_frame_percent"] = 100 * run.stats.p99 / kFrameMs;
  }
}
BENCHMARK(BM_Level<RunOurs>)->Name("BM_Level")->Arg(50)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level<RunBare>)->Name("BM_BareLevel")->Arg(50)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ours against bare on the same machine moments: both levels live side by side and take
// turns in blocks of a few steps, so a busy neighbour or a clock change slows both alike (the
// machine's slow spells last some tens of milliseconds: blocks of 50 steps let one spell fall
// on one side only).
void BM_OursOverBare(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  constexpr int kBlock = 5;
  for (auto _ : state) {
    static const hs::nav::TileSet tiles = LevelTiles();
    OursLevel ours(MakeLevel(agents), g_navCache);
    BareLevel bare(MakeLevel(agents), tiles);
    std::vector<double> oursMs, bareMs;
    for (int i = 0; i < kWarmupSteps; ++i) {
      ours.Step();
      bare.Step();
    }
    ours.MarkCratesSettled();
    bare.MarkCratesSettled();
    const int oursEnters = ours.triggerEnters(), bareEnters = bare.triggerEnters();
    for (int done = 0; done < kMeasuredSteps; done += kBlock) {
      TimeSteps(ours, kBlock, oursMs);
      TimeSteps(bare, kBlock, bareMs);
    }
    const Run o = Finish(ours, oursMs, oursEnters), b = Finish(bare, bareMs, bareEnters);
    if (!Check(state, o, agents) || !Check(state, b, agents)) return;
    state.SetIterationTime(o.measuredSeconds + b.measuredSeconds);
    Report(state, o, "_ours");
    Report(state, b, "_bare");
    state.counters["mean_ratio"] = o.stats.mean / b.stats.mean;
    state.counters["p50_ratio"] = o.stats.p50 / b.stats.p50;
    state.counters["p99_ratio"] = o.stats.p99 / b.stats.p99;
  }
}
BENCHMARK(BM_OursOverBare)->Arg(50)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Cost per agent at 10, 100 and 1,000 agents: the whole step over the agent count, and the
// agents' own share (the step minus the same level without agents) over the count. The level
// keeps its size, so more agents also means more neighbours for each to steer around.
void BM_AgentScaling(benchmark::State& state) {
  for (auto _ : state) {
    const Run empty = RunOurs(0);
    double seconds = empty.measuredSeconds;
    double perAgent[3] = {0, 0, 0};
    int slot = 0;
    for (int agents : {10, 100, 1000}) {
      const Run run = RunOurs(agents);
      if (!Check(state, run, agents)) return;
      seconds += run.measuredSeconds;
      const std::string n = std::to_string(agents);
      perAgent[slot] = 1000 * run.stats.mean / agents;
      state.counters["per_agent_us_" + n] = perAgent[slot];
      state.counters["agents_own_per_agent_us_" + n] =
          1000 * (run.stats.mean - empty.stats.mean) / agents;
      state.counters["p99_ms_" + n] = run.stats.p99;
      state.counters["mean_ms_" + n] = run.stats.mean;
      ++slot;
    }
    // The same growth with none of our layers: what Bullet and Detour themselves do.
    const Run bare100 = RunBare(100), bare1000 = RunBare(1000);
    if (!Check(state, bare100, 100) || !Check(state, bare1000, 1000)) return;
    seconds += bare100.measuredSeconds + bare1000.measuredSeconds;
    state.counters["bare_per_agent_1000_over_100"] =
        (bare1000.stats.mean / 1000) / (bare100.stats.mean / 100);
    state.counters["mean_ms_0"] = empty.stats.mean;
    state.counters["per_agent_1000_over_100"] = perAgent[2] / perAgent[1];
    state.counters["agents_own_1000_over_100"] =
        state.counters["agents_own_per_agent_us_1000"].value /
        state.counters["agents_own_per_agent_us_100"].value;
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_AgentScaling)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  hs::Log::SetConsoleLevel(hs::LogLevel::Warning);
  std::error_code ec;
  g_navCache = std::filesystem::temp_directory_path(ec) /
               ("hornstorm-physnav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_navCache, ec);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_navCache, ec);
  return 0;
}
