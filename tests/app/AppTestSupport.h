#pragma once
// Runs the app's Runtime in-process, headless unless asked otherwise, against a temporary data
// folder, with the mixer left to the test (no sound device pulling it in real time).
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Content.h"
#include "app/DemoScene.h"
#include "app/Runtime.h"
#include "engine/render/Window.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

class AppTest : public ::testing::Test {
 protected:
  AppTest() { app::RegisterContent(); }
  ~AppTest() override {
    runtime.reset();
    SettingsStore::SetGlobal(nullptr);  // the store's folder goes with `dir`
    DataFolder::Set({});
  }

  app::RuntimeSettings Settings() const {
    app::RuntimeSettings s;
    s.headless = true;
    s.audioDevice = false;
    s.dataDir = dir.path();
    s.seed = 1234;
    // The game starts at "boot"; these tests are about the runtime, which the demo shows.
    s.scene = app::kDemoScene;
    return s;
  }
  // An event from the running window, as SDL sends it (`what`: SDL_WINDOWEVENT_...).
  SDL_Event WindowEvent(Uint8 what) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(runtime->window()->sdlWindow());
    e.window.event = what;
    return e;
  }
  // As Settings(), in a small window (SDL_VIDEODRIVER=offscreen without a display).
  app::RuntimeSettings WindowedSettings() const {
    app::RuntimeSettings s = Settings();
    s.headless = false;
    s.window.width = 320;
    s.window.height = 240;
    s.window.vsync = false;
    return s;
  }

  // Writes `steps` as the script file and makes a runtime that plays it.
  app::Runtime& WithScript(const std::string& steps, app::RuntimeSettings s) {
    const auto file = dir.path() / "script.json";
    std::ofstream(file) << steps;
    s.script = file;
    runtime.reset();  // one world at a time, as in the game
    runtime = std::make_unique<app::Runtime>(std::move(s));
    return *runtime;
  }
  app::Runtime& WithScript(const std::string& steps) { return WithScript(steps, Settings()); }

  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }

  static nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
  }

  TempDir dir;
  std::unique_ptr<app::Runtime> runtime;
};

}  // namespace hs::test
