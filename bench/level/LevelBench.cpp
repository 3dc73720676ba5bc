// Frame cost and peak memory of the real stadium bull level with 50 people: the game's own
// boot and gameplay scenes, set-up, arena, bull and people, with the level's record widened
// to 50 people (from the stadium's own prefabs, on a ring of spawn points inside the ring)
// before PLAY. The bull stands; the people wander and swerve. In the autoplay variant the
// autoplay bot drives the bull (it picks a person every frame, sweeps the way ahead and
// charges), which is how a player's frame looks; the level's clock never runs out and the
// bot does not run out of people to chase in the measured time.
//
// BM_StadiumLevel50/headless steps the headless world (no rendering: the fixed 1/60 s frame,
// input, physics, navigation, the people's look-ahead rays; no UI draw list, which only a
// renderer asks for). BM_StadiumLevel50/
// rendered also opens a 1280x720 window and draws every frame (SDL's offscreen driver when
// there is no display: Mesa's software rasteriser, so the CPU does the drawing too, and on
// one core that dominates); it is skipped when no GL window can be had. It draws at the quality
// a launch starts with (medium); BM_StadiumLevel50/rendered_low draws the same at the game's low
// quality. Each frame is timed on its own; the figures are its median,
// 99th percentile and mean, the 99th percentile as a share of a 16.7 ms frame, and the
// process's peak resident memory (VmHWM) after the run.
//
// BM_LevelFromGrid goes the way a player does, headless: from the home page through PLAY, the
// stadium and the bull side to the level grid, clicks the first level's button with a pointer
// and runs frames until the level has drawn its first frame (the asynchronous load of
// "m_game" behind the loading panel). Its figure is the time from the click to the end of that
// frame with every frame paced to a 60 Hz display (a frame takes its work or 16.7 ms, whichever
// is longer), beside the unpaced work and the number of frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameStats.h"
#include "content/audio/GameSounds.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Scene.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "game/services/DailyRewards.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/actors/HumanController.h"
#include "game/core/DatabaseManager.h"
#include "game/play/GameManager.h"

namespace {

using hs::bench::Percentile;
using hs::bench::PeakResidentMb;

constexpr int kPeople = 50;
constexpr int kLevel = 9;  // the stadium's busiest level: its people run at the fastest pace
constexpr int kWarmupFrames = 180;
constexpr int kMeasuredFrames = 1200;
constexpr int kMeasuredFramesRendered = 120;  // software drawing is slow: two seconds' worth
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr float kSpawnRadius = 22;  // inside the ring's barrier (28)

// The level's record, widened to kPeople: the stadium's own people, in the record's order
// over and over, on a ring of spawn points facing inwards.
void WidenRecord(hs::StadiumBullLevelInfo& record) {
  const std::vector<hs::PrefabName> kinds = record.humans;
  record.humans.clear();
  record.humanPos.clear();
  for (int i = 0; i < kPeople; ++i) {
    const float angle = 2 * float(M_PI) * float(i) / float(kPeople);
    hs::Pose pose;
    pose.position = {kSpawnRadius * std::sin(angle), 0, kSpawnRadius * std::cos(angle)};
    pose.eulerAngles = {0, 180 + float(i) * 360 / float(kPeople), 0};
    record.humanPos.push_back(pose);
    record.humans.push_back(kinds[size_t(i) % kinds.size()]);
  }
  record.levelTime = 3600;  // the clock never runs out while it is measured
}

struct Run {
  std::vector<double> ms;
  int people = 0;
  int knockDowns = 0;
  double peakMb = 0;
};

enum class Driver { None, Autoplay };

Run PlayLevel(bool rendered, Driver driver) {
  Run run;
  std::unique_ptr<hs::Window> window;
  hs::World world;
  if (rendered) {
    hs::WindowSettings s;
    s.width = 1280;
    s.height = 720;
    s.vsync = false;
    window = hs::Window::Open(s);
    if (!window) return run;
    hs::UiSystem::Get().SetScreenSize(s.width, s.height);
    world.GetSystem<hs::RenderSystem>().AddOverlaySource([](hs::DrawList2D& out) {
      const hs::DrawList2D& list = hs::UiSystem::Get().drawList();
      out.quads.insert(out.quads.end(), list.quads.begin(), list.quads.end());
    });
  } else {
    hs::UiSystem::Get().SetScreenSize(1280, 720);
  }
  world.LoadSceneNow(hs::content::kBootScene);
  world.RunFrames(1);
  hs::DatabaseManager& db = *hs::DatabaseManager::instance;
  db.SetCurrentMode(hs::Environment::Stadium);
  db.SetCurrentCharacterType(hs::CharacterType::Bull);
  db.SetCurrentLevel(kLevel);
  world.LoadSceneNow(hs::content::kGameScene);
  hs::GameManager& gm = *hs::GameManager::instance;
  WidenRecord(*gm.CurrentRecord<hs::StadiumBullLevelInfo>());
  gm.StartGame();
  if (driver == Driver::Autoplay) {
    hs::AutoplayBot& bot = hs::CreateGameObject("Autoplay").AddComponent<hs::AutoplayBot>();
    bot.settings.timeoutSeconds = 3600;
  }
  world.RunFrames(kWarmupFrames);
  run.people = int(hs::FindObjectsOfType<hs::HumanController>().size());

  using Clock = std::chrono::steady_clock;
  const int frames = rendered ? kMeasuredFramesRendered : kMeasuredFrames;
  run.ms.reserve(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    world.Step(world.frameTime);
    run.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  run.peakMb = PeakResidentMb();
  run.knockDowns = gm.killsCounter;
  return run;
}

void BM_StadiumLevel50(benchmark::State& state, bool rendered, Driver driver, int quality) {
  hs::content::RegisterScenes();
  hs::Quality::Set(quality);
  for (auto _ : state) {
    const Run run = PlayLevel(rendered, driver);
    hs::Quality::Set(hs::Quality::kDefault);
    if (run.ms.empty()) {
      state.SkipWithError("no GL window (SDL_VIDEODRIVER=offscreen, or a display)");
      return;
    }
    if (run.people != kPeople) {
      state.SkipWithError("the level did not bring out every person");
      return;
    }
    double total = 0;
    for (double m : run.ms) total += m;
    state.SetIterationTime(total / 1000);
    const double p99 = Percentile(run.ms, 0.99);
    const double mean = total / double(run.ms.size());
    state.counters["people"] = run.people;
    state.counters["p50_ms"] = Percentile(run.ms, 0.5);
    state.counters["p99_ms"] = p99;
    state.counters["mean_ms"] = mean;
    state.counters["p99_frame_percent"] = 100 * p99 / kFrameMs;
    state.counters["mean_frame_percent"] = 100 * mean / kFrameMs;
    state.counters["peak_mb"] = run.peakMb;
    state.counters["knock_downs"] = run.knockDowns;
  }
}

// A press and release at the centre of the active object of that name, then one frame.
bool Press(hs::World& world, const std::string& name) {
  hs::GameObject* o = hs::FindGameObject(name);
  const hs::RectTransform* rect = o ? o->GetComponent<hs::RectTransform>() : nullptr;
  if (!rect) return false;
  const hs::Rect r = rect->ScreenRect();
  const hs::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  hs::UiSystem::Get().PointerDown(hs::kMousePointerId, centre);
  hs::UiSystem::Get().PointerUp(hs::kMousePointerId, centre);
  world.RunFrames(1);
  return true;
}

struct GridRun {
  std::string error;
  double pacedMs = 0, workMs = 0;
  int frames = 0;
};

GridRun LevelFromGrid() {
  GridRun run;
  hs::World world;
  hs::UiSystem::Get().SetScreenSize(1280, 720);
  world.LoadSceneNow(hs::content::kBootScene);
  world.RunFrames(2);
  if (hs::FindGameObject("PolicyPanel")) Press(world, "AcceptButton");
  for (const char* button : {"PlayButton", "StadiumButton", "BullSideButton", "SelectButton"}) {
    if (!Press(world, button)) {
      run.error = std::string("no ") + button + " on the way to the level grid";
      return run;
    }
  }
  world.RunSeconds(0.3f);  // the buttons' scale-in
  hs::GameObject* level = hs::FindGameObject("Level1");
  const hs::RectTransform* rect = level ? level->GetComponent<hs::RectTransform>() : nullptr;
  if (!rect) {
    run.error = "no Level1 button in the level grid";
    return run;
  }
  const hs::Rect r = rect->ScreenRect();
  const hs::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  hs::UiSystem::Get().PointerDown(hs::kMousePointerId, centre);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point click = Clock::now();
  hs::UiSystem::Get().PointerUp(hs::kMousePointerId, centre);
  bool inLevel = false;
  while (run.frames < 600) {
    const Clock::time_point start = Clock::now();
    const bool levelFrame = inLevel;  // the scene switched at the end of the last frame
    world.Step(world.frameTime);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.pacedMs += std::max(ms, kFrameMs);
    ++run.frames;
    if (levelFrame) break;
    inLevel = hs::SceneManager::ActiveSceneName() == hs::content::kGameScene;
  }
  run.workMs = std::chrono::duration<double, std::milli>(Clock::now() - click).count();
  if (!inLevel) run.error = "the level did not load from the grid";
  return run;
}

void BM_LevelFromGrid(benchmark::State& state) {
  hs::content::RegisterScenes();
  hs::GameSounds::Get();  // as on a run with the sound cache in place
  // A profile of its own; the first way in makes the level's navigation cache, as a player's
  // first time does, and the second is measured.
  char folder[] = "/tmp/hornstorm-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary data folder");
    return;
  }
  hs::DataFolder::Set(folder);
  hs::SettingsStore::OpenGlobal(folder);
  // Today's daily reward already taken, so its panel does not open over the home page.
  hs::SettingsStore::Global().SetInt("LastReward", 1);
  hs::SettingsStore::Global().SetString("LastRewardTime",
                                        hs::DailyRewards::FormatRoundTrip(std::time(nullptr)));
  for (auto _ : state) {
    GridRun run = LevelFromGrid();
    if (run.error.empty()) run = LevelFromGrid();
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    state.SetIterationTime(run.pacedMs / 1000);
    state.counters["paced_ms"] = run.pacedMs;
    state.counters["work_ms"] = run.workMs;
    state.counters["frames"] = run.frames;
  }
  hs::SettingsStore::SetGlobal(nullptr);
  hs::DataFolder::Set({});
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_LevelFromGrid)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StadiumLevel50, headless, false, Driver::None, hs::Quality::kDefault)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StadiumLevel50, headless_autoplay, false, Driver::Autoplay,
                  hs::Quality::kDefault)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StadiumLevel50, rendered, true, Driver::None, hs::Quality::kDefault)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StadiumLevel50, rendered_low, true, Driver::None, hs::Quality::kLow)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No display: SDL's offscreen driver still gives a GL window. No speakers, ever.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
