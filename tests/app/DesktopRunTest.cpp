// The game as a desktop program: a gamepad plugged into a real run (SDL's virtual joystick,
// opened the way a real pad is) steers and charges the bull and may come and go, and runs,
// sprints, jumps and looks round as the human; a windowed
// run with no display to show it on says so and stops.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEvents.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanPlayer.h"
#include "game/controls/SteeringInput.h"
#include "game/play/GameManager.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/VirtualPad.h"

namespace hs::test {
namespace {

// Sets or clears environment variables for one test, and puts them back after.
class EnvironmentOverride {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentOverride() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class DesktopRunTest : public AppTest {
 protected:
  app::RuntimeSettings Windowed() const {
    app::RuntimeSettings s = WindowedSettings();
    s.frames = 100000;
    return s;
  }
  // The game from boot, straight into a level (the first stadium level as the bull unless
  // told otherwise).
  static app::RuntimeSettings IntoALevel(app::RuntimeSettings s,
                                         const char* level = "bull-stadium:0") {
    s.scene.clear();
    std::string error;
    s.level = content::ParseLevelChoice(level, error);
    return s;
  }
  // A virtual game controller plugged in, as SDL sees a real one; our own hand on it.
  SDL_Joystick* PlugInPad(int& index) {
    index = AttachVirtualPad();
    return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  }
  // Frames until `done`, at most `frames` of them.
  bool RunUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      if (!runtime->Frame()) return false;
    }
    return done();
  }
};

TEST_F(DesktopRunTest, AWindowedRunWithNoDisplaySaysSoAndFails) {
  EnvironmentOverride env;
  env.Set("SDL_VIDEODRIVER", nullptr);
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", "");
  LogCapture log;
  runtime = std::make_unique<app::Runtime>(Windowed());
  EXPECT_FALSE(runtime->Start());
  EXPECT_EQ(runtime->exitCode(), app::kExitFailed);
  EXPECT_TRUE(log.Contains("No display")) << "the reason, not an invisible run";
}

TEST_F(DesktopRunTest, APluggedInPadSteersAndChargesTheBullAndMayComeAndGo) {
  app::RuntimeSettings s = IntoALevel(Windowed());
  // The offscreen driver's window never has the keyboard focus, and SDL keeps a pad's motion
  // from an unfocused program unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  runtime = std::make_unique<app::Runtime>(std::move(s));
  ASSERT_TRUE(runtime->Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
  Input& input = runtime->world().GetSystem<Input>();

  const int index = AttachVirtualPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);  // our hand on it; the game opens its own
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  ASSERT_TRUE(RunUntil([&] { return input.gamepadCount() == 1; }, 60)) << "hot-plugged";
  EXPECT_EQ(input.GetGamepad(0)->name(), "Virtual pad");

  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->bullObj; }, 60));
  GameManager& gm = *GameManager::instance;
  gm.StartGame();
  ASSERT_TRUE(RunUntil([&] { return gm.gameplayPanel->activeInHierarchy(); }, 600));
  Transform& bull = gm.bullObj->transform();
  auto& control = *gm.bullObj->GetComponent<CharacterControl>();
  const Vec3 start = bull.position();

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forward
  EXPECT_TRUE(RunUntil([&] { return glm::distance(bull.position(), start) > 1.5f; }, 600))
      << "the left stick drives the bull";
  EXPECT_GT(SteeringInput::Current().Direction().z, 0.9f);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  ASSERT_TRUE(control.canRun);

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  EXPECT_TRUE(RunUntil([&] { return !control.canRun; }, 60)) << "A charges";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);

  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  EXPECT_TRUE(RunUntil([&] { return input.gamepadCount() == 0; }, 60)) << "unplugged";
  const int again = AttachVirtualPad();
  ASSERT_GE(again, 0);
  EXPECT_TRUE(RunUntil([&] { return input.gamepadCount() == 1; }, 60)) << "and back";
  SDL_JoystickDetachVirtual(again);
  runtime.reset();
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(DesktopRunTest, LosingFocusPausesALevelInPlayAndOnlyThePlayerResumesIt) {
  runtime = std::make_unique<app::Runtime>(IntoALevel(Windowed()));
  ASSERT_TRUE(runtime->Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->bullObj; }, 60));
  GameManager& gm = *GameManager::instance;

  // Away from the mission panel: nothing runs yet, nothing to pause.
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(runtime->Frame());
  EXPECT_FALSE(gm.isPaused());
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

  gm.StartGame();
  ASSERT_TRUE(RunUntil([&] { return gm.gameplayPanel->activeInHierarchy(); }, 600));
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(RunUntil([&] { return gm.isPaused(); }, 3));
  EXPECT_TRUE(gm.pausePanel->activeInHierarchy());
  const int left = gm.timeLeft;
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(runtime->Frame());
  EXPECT_TRUE(gm.isPaused()) << "coming back shows the pause panel, not a running level";
  EXPECT_EQ(gm.timeLeft, left);

  // The level's navigation mesh was kept in the data folder's cache, not a shared folder.
  const std::filesystem::path cache = dir.path() / "cache" / "navmesh";
  ASSERT_TRUE(std::filesystem::is_directory(cache));
  EXPECT_FALSE(std::filesystem::is_empty(cache));
}

}  // namespace
}  // namespace hs::test

namespace hs::test {
namespace {

// The human's controls on a pad: the left stick runs, a shoulder button sprints, A jumps and
// the right stick turns the camera.
TEST_F(DesktopRunTest, APadRunsSprintsJumpsAndLooksRoundAsTheHuman) {
  app::RuntimeSettings s = IntoALevel(Windowed(), "player-street:0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  runtime = std::make_unique<app::Runtime>(std::move(s));
  ASSERT_TRUE(runtime->Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
  Input& input = runtime->world().GetSystem<Input>();
  int index = -1;
  SDL_Joystick* pad = PlugInPad(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  ASSERT_TRUE(RunUntil([&] { return input.gamepadCount() == 1; }, 60)) << "hot-plugged";

  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->playerObj; }, 60));
  GameManager& gm = *GameManager::instance;
  gm.StartGame();
  ASSERT_TRUE(RunUntil([&] { return gm.humanTouchCanvas->activeInHierarchy(); }, 600));
  const HumanPlayer& player = *gm.playerObj->GetComponent<HumanPlayer>();
  const Transform& body = gm.playerObj->transform();
  const Vec3 start = body.position();

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forward
  EXPECT_TRUE(RunUntil([&] { return body.position().z > start.z + 2; }, 600))
      << "the left stick runs the player up the street";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_PRESSED);
  EXPECT_TRUE(RunUntil([&] { return player.isSprinting; }, 60)) << "a shoulder button sprints";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_RELEASED);
  EXPECT_TRUE(RunUntil([&] { return !player.isSprinting; }, 60));

  const float ground = body.position().y;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  EXPECT_TRUE(RunUntil([&] { return body.position().y > ground + 0.4f; }, 60)) << "A jumps";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);

  const auto& camera = *gm.humanCamera->GetComponent<ThirdPersonCamera>();
  const float yaw = camera.mouseX;
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  EXPECT_TRUE(RunUntil([&] { return camera.mouseX > yaw + 10; }, 120))
      << "the right stick turns the camera";
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  runtime.reset();
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
}  // namespace hs::test
