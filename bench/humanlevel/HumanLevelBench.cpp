// Frame cost and peak memory of the human level with the most computer bulls, headless: the
// game's own boot and gameplay scenes, the street set-up, arena, team player and its six
// bulls, played by the autoplay bot through the player's controls (so the bulls chase a
// running player over the navigation mesh all the way). The bot is not part of the game: its
// own planning is timed apart and taken out of each frame.
//
// Each frame is timed on its own; the figures are the 99th percentile as a share of a 16.7 ms
// frame, the mean, the bot's mean, and the process's peak resident memory (VmHWM) after the
// run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/FrameStats.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/DatabaseManager.h"
#include "game/core/LevelRecords.h"
#include "game/play/GameManager.h"

namespace {

using hs::bench::PeakResidentMb;
using hs::bench::Percentile;

constexpr int kLevel = 14;  // the street's last level: six bulls, the most of any human level
constexpr int kWarmupFrames = 180;
constexpr int kMeasuredFrames = 1200;
constexpr double kFrameMs = 1000.0 / 60.0;

using Clock = std::chrono::steady_clock;

// The bot, with the time its frame's work takes.
class TimedBot : public hs::AutoplayBot {
 public:
  void Update() override {
    const Clock::time_point start = Clock::now();
    AutoplayBot::Update();
    lastMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  double lastMs = 0;
};

struct Run {
  std::vector<double> ms;
  std::vector<double> botMs;
  int bulls = 0;
  bool stillPlaying = false;  // the level was not decided before the measured frames ended
  double peakMb = 0;
};

Run PlayLevel() {
  Run run;
  hs::World world;
  hs::UiSystem::Get().SetScreenSize(1280, 720);
  world.LoadSceneNow(hs::content::kBootScene);
  world.RunFrames(1);
  hs::DatabaseManager& db = *hs::DatabaseManager::instance;
  db.SetCurrentMode(hs::Environment::Street);
  db.SetCurrentCharacterType(hs::CharacterType::Player);
  db.SetCurrentLevel(kLevel);
  world.LoadSceneNow(hs::content::kGameScene);
  TimedBot& bot = hs::CreateGameObject("Autoplay").AddComponent<TimedBot>();
  world.RunFrames(kWarmupFrames);
  hs::GameManager& gm = *hs::GameManager::instance;
  run.bulls = int(gm.aiBullsInLevel.size());

  run.ms.reserve(size_t(kMeasuredFrames));
  for (int i = 0; i < kMeasuredFrames; ++i) {
    bot.lastMs = 0;
    const Clock::time_point start = Clock::now();
    world.Step(world.frameTime);
    const double frame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.ms.push_back(frame - bot.lastMs);
    run.botMs.push_back(bot.lastMs);
  }
  run.stillPlaying = gm.canControl;
  run.peakMb = PeakResidentMb();
  return run;
}

void BM_HumanStreetLevel14(benchmark::State& state) {
  hs::content::RegisterScenes();
  for (auto _ : state) {
    const Run run = PlayLevel();
    if (run.bulls == 0) {
      state.SkipWithError("the level brought out no bulls");
      return;
    }
    if (!run.stillPlaying) {
      state.SkipWithError("the level was decided before the measured frames ended");
      return;
    }
    double total = 0;
    for (double m : run.ms) total += m;
    state.SetIterationTime(total / 1000);
    const double p99 = Percentile(run.ms, 0.99);
    state.counters["bulls"] = run.bulls;
    state.counters["p50_ms"] = Percentile(run.ms, 0.5);
    state.counters["p99_ms"] = p99;
    state.counters["mean_ms"] = total / double(run.ms.size());
    double bot = 0;
    for (double m : run.botMs) bot += m;
    state.counters["bot_mean_ms"] = bot / double(run.botMs.size());
    state.counters["p99_frame_percent"] = 100 * p99 / kFrameMs;
    state.counters["peak_mb"] = run.peakMb;
  }
}

BENCHMARK(BM_HumanStreetLevel14)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
