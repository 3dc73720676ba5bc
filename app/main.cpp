// The hornstorm executable: reads the command line, then runs the world in a window or headless.
#include <SDL2/SDL_timer.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

struct RunOptions {
  bool headless = false;
  bool fullscreen = false;  // --windowed clears it
  int width = 1280, height = 720;
  std::string screenshot;  // written after the last frame
  int frames = 0;          // 0: until the window closes (headless: 60)
  std::string scene = hs::app::kDemoScene;
  int quality = 0;  // 0: the engine's default
  bool version = false;
};

// Fills `options` from the command line. Returns an exit code when the program should stop
// here (help, version, a bad argument), or -1 to go on.
int ParseOptions(int argc, char** argv, RunOptions& options) {
  CLI::App app{"Hornstorm: a 3D action game about bull fighting"};
  bool windowed = false;
  std::string resolution;
  app.add_flag("--headless", options.headless, "Run without a window or sound device");
  app.add_flag("--windowed", windowed, "Run in a window (the default)");
  app.add_flag("--fullscreen", options.fullscreen, "Run fullscreen at the desktop's resolution");
  app.add_option("--resolution", resolution, "Window size, WxH (e.g. 1280x720)");
  app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
  app.add_option("--frames", options.frames, "Run this many frames, then exit")
      ->check(CLI::PositiveNumber);
  app.add_option("--scene", options.scene, "Scene to open");
  app.add_option("--quality", options.quality, "Graphics quality 1 (low) to 3 (high)")
      ->check(CLI::Range(1, 3));
  app.add_flag("--version", options.version, "Print the version and exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (windowed) options.fullscreen = false;
  if (!resolution.empty()) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(resolution.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) {
      std::fprintf(stderr, "--resolution: '%s' is not WxH (e.g. 1280x720)\n", resolution.c_str());
      return 2;
    }
    options.width = w;
    options.height = h;
  }
  if (options.version) {
    std::printf("hornstorm %s\n", HS_VERSION);
    return 0;
  }
  return -1;
}

bool OpenScene(hs::World& world, const std::string& name) {
  if (!hs::SceneManager::IsRegistered(name)) {
    hs::Log::Error("Unknown scene '{}'", name);
    return false;
  }
  world.LoadSceneNow(name);
  return true;
}

int RunHeadless(const RunOptions& options) {
  if (!options.screenshot.empty()) hs::Log::Warning("--screenshot needs a window; ignored");
  hs::World world;
  if (!OpenScene(world, options.scene)) return 1;
  world.RunFrames(options.frames > 0 ? options.frames : 60);
  return 0;
}

int RunWindowed(const RunOptions& options) {
  hs::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  auto window = hs::Window::Open(settings);
  if (!window) {
    hs::Log::Error("No window; use --headless, or SDL_VIDEODRIVER=offscreen without a display");
    return 1;
  }
  hs::World world;
  hs::RenderSystem& render = world.GetSystem<hs::RenderSystem>();
  if (!OpenScene(world, options.scene)) return 1;

  // A screenshot alone still needs an end: a second's worth of frames.
  const int frames = options.frames > 0 ? options.frames : options.screenshot.empty() ? 0 : 60;
  bool shotOk = true;
  Uint64 last = SDL_GetPerformanceCounter();
  for (int frame = 1; frames == 0 || frame <= frames; ++frame) {
    if (frame == frames && !options.screenshot.empty()) {
      render.RequestScreenshot(options.screenshot, [&](bool ok) { shotOk = ok; });
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger) must not turn into one giant step.
    const float dt =
        std::min(float(double(now - last) / double(SDL_GetPerformanceFrequency())), 0.1f);
    last = now;
    world.Step(frame == 1 ? world.frameTime : dt);
    if (window->closeRequested() || world.quitRequested) break;
  }
  return shotOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  if (const int code = ParseOptions(argc, argv, options); code >= 0) return code;
  hs::app::RegisterDemoScene();
  if (options.quality) hs::Quality::Set(options.quality);
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}
