#pragma once
// One run of the game: the World, and around it the window, the sound device, the settings
// store and the wiring between the engine's modules (SDL events into Input, pointers into the
// UI, the UI's quads into the renderer, haptics into the gamepads). Headless and windowed runs
// step the same World; headless with the fixed frame time, windowed with the real one.
//
// The wiring lives on the world's systems, which outlast every scene load.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "engine/ui/UiEvent.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/promo/PromoSettings.h"
#include "kits/analytics/AnalyticsService.h"

namespace hs::app {

class QaScript;
class QuitSignals;

struct RuntimeSettings {
  bool headless = false;                      // no window; SDL's dummy sound driver
  WindowSettings window;                      // its size is also the headless screen size
  std::string scene;                          // empty: StartScene()
  std::optional<content::LevelChoice> level;  // played straight after boot
  int frames = 0;                 // 0: until quit or closed (headless without a script: 60)
  std::string screenshot;         // PNG of the last frame (windowed only)
  std::filesystem::path script;   // a QA script to play (see README.md)
  int quality = 0;                // 1..3; 0 keeps the engine's default
  std::filesystem::path dataDir;  // empty: the XDG data folder
  std::filesystem::path contentDir;  // holds content/levels; empty: content::ContentRoot()
  bool openSettingsStore = true;  // the global store in the data folder, else in memory
  std::optional<uint32_t> seed;
  bool mute = false;
  // Prints the monotonic clock at the end of the first frame and of the quit frame, for the
  // start-up benchmark (lines "timing first-frame <ns>" and "timing quit-frame <ns>").
  bool timing = false;
  std::string promoUrl = PromoSettings::kDefaultDescriptorUrl;  // the promotion descriptor
  std::string analyticsUrl = AnalyticsConfig::kDefaultEndpoint;  // empty: events stay local
  bool allowLoopbackHttp = false;  // plain http to 127.0.0.1 (a local test server)
  std::string ads;  // the ad networks' fill to store ("fill", "empty,fill", ...); empty keeps it
  bool audioDevice = true;  // false leaves the mixer to be pulled by hand (tests)
  bool debugKeys = false;   // the hub's P (win), O (fail) and N (play) keys
  // The bot plays `level` by itself; the run ends when the level is decided, printing the
  // result as one JSON line (app/Autoplay.h), with kExitOk for a win and kExitFailed else.
  std::optional<AutoplaySettings> autoplay;
};

// Exit codes of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // no display or window, unknown scene, no screenshot
inline constexpr int kExitUsage = 2;   // the command line is wrong
inline constexpr int kExitScriptError = 3;

class Runtime {
 public:
  explicit Runtime(RuntimeSettings settings);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Opens what the settings ask for and loads the start scene. False (logged, exitCode() set)
  // when the run cannot begin.
  bool Start();
  // One frame. False once the run is over.
  bool Frame();
  // Start, then frames until the end; returns the exit code.
  int Run();

  int exitCode() const { return exitCode_; }
  World& world() { return *world_; }
  Window* window() { return window_.get(); }
  const QaScript* script() const { return script_.get(); }
  // The autoplay bot's result, once it has one.
  const std::optional<AutoplayResult>& autoplayResult() const { return autoplayResult_; }

  // Told when the window gains (true) or loses (false) input focus; the game pauses on it.
  static UiEvent<bool>& OnFocusChanged();

 private:
  void Wire();
  void Unwire();
  bool OpenWindow();
  void SetWindowIcon();
  void BeginFrame();
  void SyncScreen();
  float NextFrameTime();
  void WaitToStartAutoplay();
  void EndAutoplay(AutoplayResult result);

  RuntimeSettings settings_;
  std::unique_ptr<Window> window_;  // declared before the world: it goes after it
  std::unique_ptr<World> world_;
  std::unique_ptr<QaScript> script_;
  std::unique_ptr<QuitSignals> quitSignals_;
  Ref<AutoplayBot> bot_;
  bool botStarted_ = false;
  std::optional<AutoplayResult> autoplayResult_;
  int eventToken_ = 0;
  int focusToken_ = 0;
  int exitCode_ = kExitOk;
  int framesRun_ = 0;
  int frameLimit_ = 0;
  bool started_ = false;
  bool over_ = false;
  bool screenshotWritten_ = false;
  uint64_t lastCounter_ = 0;
};

// "boot" when the game registered it, otherwise the demo scene.
std::string StartScene();

}  // namespace hs::app
