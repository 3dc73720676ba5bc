#include "app/Runtime.h"

#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_timer.h>
#include <SDL2/SDL_video.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/Autoplay.h"
#include "app/DemoScene.h"
#include "app/QaScript.h"
#include "app/QuitSignals.h"
#include "app/icon/GameIcon.h"
#include "content/scenes/AdsObject.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/play/DebugKeys.h"
#include "kits/analytics/AnalyticsService.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs::app {
namespace {

// The first system of the world, so the frame's events are pumped (and a script's steps
// injected) before Input applies them in its own EarlyFrame.
class RuntimeFrame final : public WorldSystem {
 public:
  std::function<void()> early;
  void EarlyFrame() override {
    if (early) early();
  }
};

// A stall (a dragged window, a debugger) must not turn into one giant step.
constexpr float kMaxFrameTime = 0.1f;
constexpr int kHeadlessDefaultFrames = 60;
// A screenshot alone still needs an end: a second's worth of frames.
constexpr int kScreenshotDefaultFrames = 60;
void PrintTiming(const char* moment) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "timing %s %lld\n", moment,
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stderr);
}

// The rumble handler is process-wide and finds the current world itself; it goes with the
// last runtime.
int gLiveRuntimes = 0;

bool HasValue(const char* variable) {
  return variable && *variable;
}

}  // namespace

std::string StartScene() {
  return SceneManager::IsRegistered("boot") ? "boot" : kDemoScene;
}

UiEvent<bool>& Runtime::OnFocusChanged() {
  static UiEvent<bool> hooks;
  return hooks;
}

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)), world_(std::make_unique<World>()) {
  Wire();
}

Runtime::~Runtime() {
  Unwire();
  quitSignals_.reset();
  script_.reset();
  world_.reset();
  window_.reset();
}

void Runtime::Wire() {
  World& w = *world_;
  // Creation order is frame order: events first, then the devices, then what reads them.
  w.GetSystem<RuntimeFrame>().early = [this] { BeginFrame(); };
  RenderSystem& render = w.GetSystem<RenderSystem>();
  Input& input = w.GetSystem<Input>();
  UiSystem& ui = w.GetSystem<UiSystem>();
  TouchControls::SetClaimTest([&ui](int, Vec2 position) { return ui.IsPointerOverUi(position); });
  w.GetSystem<AudioSystem>();

  eventToken_ = SdlEvents::Subscribe([&input](const SDL_Event& e) { input.HandleEvent(e); });
  input.OnPointer([&ui](PointerPhase phase, int id, Vec2 position) {
    switch (phase) {
      case PointerPhase::Down:
        return ui.PointerDown(id, position);
      case PointerPhase::Move:
        return ui.PointerMove(id, position);
      case PointerPhase::Up:
        return ui.PointerUp(id, position);
    }
  });
  render.AddOverlaySource([&ui](DrawList2D& out) {
    const DrawList2D& list = ui.drawList();
    out.quads.insert(out.quads.end(), list.quads.begin(), list.quads.end());
  });
  ++gLiveRuntimes;
  Haptics::SetRumbleHandler([](const Haptics::Rumble& r) {
    World* current = World::TryCurrent();
    return current && current->GetSystem<Input>().Rumble(r.lowFrequency, r.highFrequency,
                                                         float(r.milliseconds) / 1000.0f);
  });
}

void Runtime::Unwire() {
  if (eventToken_) SdlEvents::Unsubscribe(eventToken_);
  eventToken_ = 0;
  if (window_ && focusToken_) window_->RemoveFocusListener(focusToken_);
  focusToken_ = 0;
  if (--gLiveRuntimes == 0) Haptics::SetRumbleHandler(nullptr);
  if (world_) world_->GetSystem<RuntimeFrame>().early = nullptr;
}

void Runtime::SetWindowIcon() {
  constexpr int kIconSize = 64;
  Image icon = GameIcon(kIconSize);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning("The window keeps the desktop's default icon: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_->sdlWindow(), surface);
  SDL_FreeSurface(surface);
}

bool Runtime::OpenWindow() {
  // Without a display SDL may still find a driver that opens nothing anyone can see, and the
  // run would go on forever unseen. A driver named on purpose (offscreen in tests) is trusted.
  if (!HasValue(std::getenv("SDL_VIDEODRIVER")) && !HasValue(std::getenv("DISPLAY")) &&
      !HasValue(std::getenv("WAYLAND_DISPLAY"))) {
    Log::Error("No display: neither DISPLAY nor WAYLAND_DISPLAY is set; run with --headless");
    return false;
  }
  window_ = Window::Open(settings_.window);
  if (!window_) {
    Log::Error("No window; use --headless, or SDL_VIDEODRIVER=offscreen without a display");
    return false;
  }
  SetWindowIcon();
  focusToken_ = window_->AddFocusListener([this](bool focused) {
    if (!focused) {
      // The press that was under way must not end as a click when the buttons are released.
      UiSystem& ui = world_->GetSystem<UiSystem>();
      ui.CancelPointer(kMousePointerId);
      for (const Touch& t : world_->GetSystem<Input>().touches()) ui.CancelPointer(t.id);
    }
    OnFocusChanged().Invoke(focused);
  });
  return true;
}

bool Runtime::Start() {
  if (started_) return !over_;
  started_ = true;
  over_ = true;  // until everything below has worked
  exitCode_ = kExitFailed;
  if (!settings_.script.empty()) {
    std::string error;
    script_ = QaScript::Load(settings_.script, error);
    if (!script_) {
      Log::Error("{}", error);
      exitCode_ = kExitScriptError;
      return false;
    }
  }
  const std::string scene = settings_.scene.empty() ? StartScene() : settings_.scene;
  if (!SceneManager::IsRegistered(scene)) {
    Log::Error("Unknown scene '{}'", scene);
    return false;
  }
  if (settings_.seed) Random::InitState(*settings_.seed);
  if (!settings_.dataDir.empty()) DataFolder::Set(settings_.dataDir);
  if (!settings_.contentDir.empty()) content::SetContentRoot(settings_.contentDir);
  if (settings_.allowLoopbackHttp) WebRequest::AllowLoopbackHttp(true);
  PromoSettings::SetDescriptorUrl(settings_.promoUrl);
  if (settings_.openSettingsStore) {
    SettingsStore::OpenGlobal(DataFolder::Path());
    world_->GetSystem<NavMeshSystem>().SetCacheFolder(DataFolder::CachePath() / "navmesh");
    // A real run records its analytics next to the profile and delivers them from there;
    // tests leave both in memory.
    AnalyticsConfig analytics;
    analytics.folder = DataFolder::Path();
    analytics.endpoint = settings_.analyticsUrl;
    AnalyticsService::Instance().Initialize(analytics);
    SecondaryAnalytics::Initialize();
  }
  if (!settings_.ads.empty()) SettingsStore::Global().SetString(content::kAdsFillKey, settings_.ads);
  if (settings_.quality) Quality::Set(settings_.quality);

  // SDL reads the driver when audio starts; a headless run must never reach the speakers.
  if (settings_.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Before the window: SDL leaves alone the handlers it finds in place.
  quitSignals_ = std::make_unique<QuitSignals>();
  if (!settings_.headless && !OpenWindow()) return false;
  // Pads plugged in before the start arrive as connections on the first frames, like later ones.
  if (window_) world_->GetSystem<Input>().StartGamepads();
  SetDebugKeysEnabled(settings_.debugKeys);
  Screen::SetHeadlessSize(settings_.window.width, settings_.window.height);
  AudioSystem& audio = world_->GetSystem<AudioSystem>();
  if (settings_.audioDevice) audio.OpenDevice();
  audio.SetMuted(settings_.mute);

  SyncScreen();
  if (settings_.level) content::PlayLevelAfterBoot(settings_.level);
  world_->LoadSceneNow(scene);

  frameLimit_ = settings_.frames;
  if (frameLimit_ == 0 && !script_ && !settings_.autoplay) {
    if (settings_.headless)
      frameLimit_ = kHeadlessDefaultFrames;
    else if (!settings_.screenshot.empty())
      frameLimit_ = kScreenshotDefaultFrames;
  }
  lastCounter_ = SDL_GetPerformanceCounter();
  exitCode_ = kExitOk;
  over_ = false;
  return true;
}

void Runtime::SyncScreen() {
  const int w = Screen::width(), h = Screen::height();
  world_->GetSystem<UiSystem>().SetScreenSize(w, h);
  Input& input = world_->GetSystem<Input>();
  input.SetScreenSize(Screen::size());
  input.mousePixelScale = window_ ? window_->pixelScale() : 1.0f;
  if (window_) {
    const int cap = std::max(Application::targetFrameRate(), 0);
    if (window_->frameRateCap() != cap) window_->SetFrameRateCap(cap);
  }
}

void Runtime::BeginFrame() {
  SdlEvents::PumpForFrame(Time::frameCount());
  SyncScreen();
  if (!script_) return;
  switch (script_->Tick()) {
    case QaScript::Status::Running:
      return;
    case QaScript::Status::Finished:
      // Running out of steps ends the run the way the game ends it, quit hooks included.
      if (!world_->quitRequested) Application::Quit();
      return;
    case QaScript::Status::Failed:
      exitCode_ = kExitScriptError;
      over_ = true;
      return;
  }
}

float Runtime::NextFrameTime() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const float elapsed = float(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  if (settings_.headless || framesRun_ == 0) return world_->frameTime;
  return std::clamp(elapsed, 0.0f, kMaxFrameTime);
}

bool Runtime::Frame() {
  if (!started_ && !Start()) return false;
  if (over_) return false;
  const bool last = frameLimit_ > 0 && framesRun_ + 1 >= frameLimit_;
  if (last && window_ && !settings_.screenshot.empty()) {
    world_->GetSystem<RenderSystem>().RequestScreenshot(settings_.screenshot,
                                                        [this](bool ok) { screenshotWritten_ = ok; });
  }
  world_->Step(NextFrameTime());
  ++framesRun_;
  if (settings_.timing && framesRun_ == 1) PrintTiming("first-frame");
  const bool signalled = QuitSignals::received();
  if (signalled) Log::Info("A quit signal arrived; the run ends as if its window were closed");
  if ((window_ && window_->closeRequested()) || signalled) {
    Application::RunQuitHooks();
    over_ = true;
  }
  if (world_->quitRequested || last) over_ = true;
  if (over_ && window_ && !settings_.screenshot.empty() && !screenshotWritten_ &&
      exitCode_ == kExitOk) {
    Log::Error("--screenshot: no picture was written to '{}'", settings_.screenshot);
    exitCode_ = kExitFailed;
  }
  if (settings_.autoplay && !autoplayResult_) {
    if (!botStarted_) WaitToStartAutoplay();
    if (bot_ && bot_->finished()) {
      EndAutoplay(bot_->result());
    } else if (over_ || (botStarted_ && !bot_)) {
      AutoplayResult unfinished = bot_ ? bot_->result() : AutoplayResult{};
      unfinished.outcome = AutoplayOutcome::TimedOut;
      unfinished.failReason = "the run ended before the level was decided";
      EndAutoplay(unfinished);
    }
  }
  // A last step that makes the game quit (a key press on YES) has done its work.
  const bool quitByLastStep = script_ && world_->quitRequested &&
                              script_->currentStep() + 1 == script_->stepCount();
  if (over_ && script_ && script_->status() == QaScript::Status::Running && !quitByLastStep) {
    Log::Error("QA script {}: the run ended before step {} of {} was done",
               settings_.script.string(), script_->currentStep(), script_->stepCount());
    exitCode_ = kExitScriptError;
  }
  return !over_;
}

// The bot joins once the level is up, after the level's own objects, as in the tests that
// check its play: which of the two moves first in a frame changes the course of a level, and
// the bot is only known to win in this order. A level that never comes (boot went home for
// want of energy) is waited for as long as the bot itself would wait.
void Runtime::WaitToStartAutoplay() {
  const bool levelUp = SceneManager::ActiveSceneName() == content::kGameScene;
  if (!levelUp && Time::unscaledTime() <= settings_.autoplay->levelWaitSeconds) return;
  botStarted_ = true;
  GameObject& holder = CreateGameObject("Autoplay");
  DontDestroyOnLoad(holder);
  AutoplayBot& bot = holder.AddComponent<AutoplayBot>();
  bot.settings = *settings_.autoplay;
  if (!levelUp) bot.settings.levelWaitSeconds = 0;
  bot_ = &bot;
}

void Runtime::EndAutoplay(AutoplayResult result) {
  const content::LevelChoice level = settings_.level.value_or(content::LevelChoice{});
  const std::string line = AutoplayJson(result, level) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  if (exitCode_ == kExitOk && result.outcome != AutoplayOutcome::Won) exitCode_ = kExitFailed;
  autoplayResult_ = std::move(result);
  // The screenshot is of the decided level: one more frame, drawn to the file.
  if (window_ && !settings_.screenshot.empty() && !over_) {
    frameLimit_ = framesRun_ + 1;
  } else {
    over_ = true;
  }
}

int Runtime::Run() {
  if (!Start()) return exitCode_;
  while (Frame()) {
  }
  if (settings_.timing) PrintTiming("quit-frame");
  // However the run ended (frame limit, script, window), the saves at quit must happen; the
  // hooks run once, so a quit that already ran them is not repeated.
  Application::RunQuitHooks();
  if (settings_.openSettingsStore) AnalyticsService::Instance().Shutdown();
  return exitCode_;
}

}  // namespace hs::app
