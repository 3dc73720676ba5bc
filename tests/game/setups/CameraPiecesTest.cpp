// The intro fly and the minimap camera on a real hub in a headless world.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/DatabaseManager.h"
#include "game/play/GameManager.h"
#include "game/setups/CameraFly.h"
#include "game/setups/MinimapCam.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

// Flies the intro camera and moves the minimap camera on a hub put together by hand, with just the
// objects these two need, so no level or scene is loaded. StartFly gives the hub a record with a
// start and an end pose and starts the fly; the tests then let it arrive or skip it, and check
// which camera is in charge and what was typed. The mission is three letters, short enough to be
// finished within a second.
constexpr char kMission[] = "Run";

class CameraPieces : public WorldTest {
 protected:
  CameraPieces() {
    Log::SetConsoleLevel(LogLevel::Error);
    SettingsStore::SetGlobal(SettingsStore::InMemory());
    TouchControls::ClearVirtualControls();
    // Fifty frames a second. At 20 m/s the camera covers 0.4 m a frame.
    world.frameTime = 0.02f;
    CreateGameObject("profile").AddComponent<DatabaseManager>();
    GameObject& hub = CreateGameObject("hub");
    world.BeginConstruction();
    gm = &hub.AddComponent<GameManager>();
    gm->instructionText = &CreateGameObject("instruction").AddComponent<Text>();
    gm->instructionsPanel = &CreateGameObject("instructions");
    gm->instructionsPanel->SetActive(false);
    gm->skipButtonStadiumPlayer = &CreateGameObject("skip");
    gm->instructionString = kMission;
    GameObject& camera = CreateGameObject("humanCamera");
    follow = &camera.AddComponent<ThirdPersonCamera>();
    follow->SetEnabled(false);
    fly = &camera.AddComponent<CameraFly>();
    // Both camera components start switched off: the fly is started by StartFly, and the follow
    // camera takes over when the fly ends.
    fly->SetEnabled(false);
    gm->humanCamera = &camera;
    world.EndConstruction();
    gm->instructionsPanel->SetActive(false);  // as the stadium's human set-up hides it
  }
  ~CameraPieces() override {
    TouchControls::ClearVirtualControls();
    Log::SetConsoleLevel(LogLevel::Info);
  }

  // A fly of `metres` straight along +z, ending turned 30 degrees.
  void StartFly(float metres) {
    // Puts the camera back at the start, so that a second fly in the same test does not begin
    // where the last skip left it.
    fly->transform().SetPositionAndRotation(Vec3(0, 10, 0), Quat(1, 0, 0, 0));
    StadiumPlayerLevelInfo record;
    record.cameraFlyStartPos = Pose{{0, 10, 0}};
    record.cameraFlyEndPos = Pose{{0, 10, metres}, {0, 30, 0}};
    gm->levelRecord = record;
    gm->StartCameraFly();
  }

  std::string Typed() const { return gm->instructionText->text; }

  GameManager* gm = nullptr;
  CameraFly* fly = nullptr;
  ThirdPersonCamera* follow = nullptr;
};

TEST_F(CameraPieces, AFlyEndsAtTheEndPoseASecondAfterArriving) {
  StartFly(100);  // 5 s at 20 m/s
  world.RunSeconds(4.9f);
  EXPECT_FALSE(fly->reached);
  world.RunSeconds(0.2f);
  EXPECT_TRUE(fly->reached);
  // An exact comparison: on arrival the camera must be set on the end pose, not left a fraction of
  // a step short of it or past it.
  EXPECT_EQ(fly->transform().position(), Vec3(0, 10, 100));
  // The inverse of one rotation times the other is the turn left between them, and its angle has
  // to be close to zero.
  EXPECT_LT(glm::angle(glm::inverse(fly->transform().rotation()) * EulerDegrees({0, 30, 0})),
            1e-3f);
  EXPECT_FALSE(gm->instructionsPanel->activeSelf());
  // Arrival at 5 s plus the pause of 1 s makes 6 s. The clock stood at 5.1 s with the panel hidden
  // and now stands at 6.1 s.
  world.RunSeconds(1);
  EXPECT_FALSE(fly->enabled());
  EXPECT_TRUE(follow->enabled());
  EXPECT_TRUE(gm->instructionsPanel->activeSelf());
  EXPECT_FALSE(gm->skipButtonStadiumPlayer->activeSelf());
  world.RunSeconds(1);
  EXPECT_EQ(Typed(), kMission);
}

TEST_F(CameraPieces, ASkipEndsTheFlyOnceWheneverItComes) {
  struct Case {
    const char* when;
    float after;  // seconds of a 2 s fly before the skip
  };
  // The 40 m take 2 s, so 1.0 s is halfway and 2.5 s is half a second into the pause of one
  // second.
  for (const Case& k : {Case{"in flight", 1.0f}, Case{"in the pause after arriving", 2.5f}}) {
    SCOPED_TRACE(k.when);
    // Without clearing, the text left by the first case would satisfy the second even if nothing
    // were typed. Routines still running from that case are stopped for the same reason.
    gm->instructionText->text.clear();
    gm->StopAllRoutines();
    StartFly(40);
    world.RunSeconds(k.after);
    const Vec3 at = fly->transform().position();
    gm->SkipCameraFly();
    EXPECT_FALSE(fly->enabled());
    // Long enough for the rest of the flight and the pause to pass, so an ending still pending
    // after the skip would show as a second typing or a camera that moves.
    world.RunSeconds(2);
    EXPECT_EQ(fly->transform().position(), at) << "the camera stays where the skip left it";
    EXPECT_EQ(Typed(), kMission) << "typed more than once";
  }
}

TEST_F(CameraPieces, TheKeyMSkipsTheFly) {
  StartFly(100);
  world.RunSeconds(1);
  TouchControls::SetKey(Key::M, true);
  world.RunFrames(1);
  TouchControls::SetKey(Key::M, false);
  EXPECT_FALSE(fly->enabled());
  EXPECT_TRUE(gm->instructionsPanel->activeSelf());
}

TEST_F(CameraPieces, TheMinimapCameraHoldsFiftyMetresOverTheCharacterOrStaysPut) {
  GameObject& cameraObject = CreateGameObject("minimapCam");
  // The component is added while its object is off, so the first activation happens with no
  // character on the hub. The object is switched off and on again below, once there is one to
  // find.
  cameraObject.SetActive(false);
  MinimapCam& cam = cameraObject.AddComponent<MinimapCam>();
  cameraObject.transform().SetPosition({1, 2, 3});
  cameraObject.SetActive(true);
  world.RunFrames(3);
  EXPECT_EQ(cameraObject.transform().position(), Vec3(1, 2, 3)) << "no character, no move";

  cameraObject.SetActive(false);
  GameObject& runner = CreateGameObject("runner");
  runner.transform().SetPosition({5, 0, 7});
  gm->currentCharacterType = CharacterType::Player;
  gm->playerObj = &runner;
  cameraObject.SetActive(true);
  world.RunFrames(1);
  EXPECT_EQ(cam.player.Get(), &runner);
  EXPECT_EQ(cameraObject.transform().position(), Vec3(5, MinimapCam::kHeight, 7));
  runner.transform().SetPosition({-4, 1, 20});
  world.RunFrames(1);
  // The height is added to the runner's own, so climbing by 1 m lifts the camera by 1 m.
  EXPECT_EQ(cameraObject.transform().position(), Vec3(-4, 1 + MinimapCam::kHeight, 20));
}

}  // namespace
}  // namespace hs::test
