// The third-person kit in a headless world with real Bullet: a capsule character driven
// through its input reader by the touch controls' overrides, and its orbiting camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/thirdperson/ThirdPersonController.h"
#include "kits/thirdperson/ThirdPersonInput.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

// Runs the third-person controller, input reader and camera together on a ground slab, feeding
// them stick, key and button values through the static TouchControls overrides. A test places
// boxes, calls Character to build a wired character with its camera, sets overrides and steps the
// world, then reads position, velocity and flags. The overrides live outside the world, so they
// are cleared before and after a test. A step is 0.02 s, so 50 frames make one second. The
// ground's top lies at y = 0, which lets a character's y be read as the height of its feet.
class ThirdPersonTest : public WorldTest {
 protected:
  ThirdPersonTest() {
    Log::SetConsoleLevel(LogLevel::Error);
    world.frameTime = 0.02f;
    TouchControls::ClearVirtualControls();
    Box("ground", {0, -0.5f, 0}, {80, 1, 80});
  }
  // The console level and the overrides are global, so they are put back here; a held axis would
  // otherwise drive the next test's character.
  ~ThirdPersonTest() override {
    TouchControls::ClearVirtualControls();
    Log::SetConsoleLevel(LogLevel::Info);
  }

  GameObject& Box(const char* name, Vec3 centre, Vec3 size, Vec3 euler = Vec3(0)) {
    GameObject& o = CreateGameObject(name);
    o.transform().SetPosition(centre);
    o.transform().SetEulerAngles(euler);
    o.AddComponent<BoxCollider>(size);
    return o;
  }

  // A 1.8 m capsule character standing at `at` facing +z, with its camera behind it.
  ThirdPersonController& Character(Vec3 at) {
    GameObject& c = CreateGameObject("character");
    c.SetLayer(Layers::Player);  // out of the camera's culling layers, as a player is
    c.transform().SetPosition(at);
    // The components are added and linked between BeginConstruction and EndConstruction, so the
    // camera has its target and the input reader its camera before construction closes.
    world.BeginConstruction();
    c.AddComponent<Rigidbody>(70.0f);
    // The centre sits at half the height, 0.9 of 1.8 m, which puts the capsule's bottom at the
    // object's origin.
    c.AddComponent<CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0));
    auto& controller = c.AddComponent<ThirdPersonController>();
    auto& input = c.AddComponent<ThirdPersonInput>();
    GameObject& cam = CreateGameObject("camera");
    cam.transform().SetPosition(at + Vec3(0, 2, -4));
    // Overwritten on each call: after a test builds several characters, this member refers to the
    // last one's camera.
    camera = &cam.AddComponent<ThirdPersonCamera>();
    camera->target = &c;
    input.tpCamera = camera;
    world.EndConstruction();
    return controller;
  }

  // The values stay set until changed and are shared, so one push drives whatever characters the
  // world holds.
  static void Push(float x, float z) {
    TouchControls::SetAxis("Horizontal", x);
    TouchControls::SetAxis("Vertical", z);
  }

  ThirdPersonCamera* camera = nullptr;
};

TEST_F(ThirdPersonTest, RunsUpARampAndOnAlongItsTop) {
  // A 20 degree ramp rising 2 m from z = 4, then a landing.
  const float rise = 2, slope = 20;
  // For a rise of 2 m at 20 degrees the run is about 5.50 m and the sloping length about 5.85 m.
  const float run = rise / std::tan(glm::radians(slope));
  const float len = std::hypot(rise, run);
  // The centre is lowered by the vertical part of half the thickness, 0.25 * cos(20°) = 0.235 m,
  // so that the middle of the upper face, not of the box, lies at half the rise. The negative x
  // angle lifts the far end.
  Box("ramp", {0, rise / 2 - 0.25f * std::cos(glm::radians(slope)), 4 + run / 2},
      {4, 0.5f, len}, {-slope, 0, 0});
  // The top comes out at 1.99 m, 1 cm under the nominal rise, so the landing does not stand up as
  // a lip where the ramp ends.
  Box("landing", {0, rise / 2 - 0.01f, 4 + run + 5}, {4, rise, 10});
  ThirdPersonController& c = Character({0, 0, 0});
  Push(0, 1);
  world.RunSeconds(2.5f);
  const Vec3 p = c.transform().position();
  // The landing starts at about z = 9.5, so passing this means standing at least a metre onto it.
  EXPECT_GT(p.z, 4 + run + 1) << "it did not get up the ramp";
  EXPECT_NEAR(p.y, rise, 0.15f);
  EXPECT_TRUE(c.isGrounded);
}

TEST_F(ThirdPersonTest, StepsUpALowLedgeButNotAHighOne) {
  struct Case {
    float ledge;
    bool climbs;
    ThirdPersonController* c = nullptr;
  };
  // The lanes are 10 m apart and the ledges 6 m wide, which leaves 4 m between neighbours, so the
  // three characters run at once without meeting another's ledge.
  Case cases[] = {{0.15f, true}, {0.35f, true}, {0.8f, false}};
  float lane = -10;
  for (Case& k : cases) {
    Box("ledge", {lane, k.ledge / 2, 8}, {6, k.ledge, 6});
    k.c = &Character({lane, 0, 0});
    lane += 10;
  }
  Push(0, 1);
  world.RunSeconds(1.6f);  // ends on the ledges, which reach from z = 5 to 11
  for (const Case& k : cases) {
    const Vec3 p = k.c->transform().position();
    if (k.climbs) {
      EXPECT_GT(p.z, 6) << "ledge " << k.ledge;
      EXPECT_NEAR(p.y, k.ledge, 0.1f) << "ledge " << k.ledge;
    } else {
      // A capsule of radius 0.3 touching the face at z = 5 has its centre at 4.7; the limit of
      // 4.75 leaves 5 cm of slack.
      EXPECT_LT(p.z, 5 - 0.25f) << "ledge " << k.ledge << ": it went over a wall";
      EXPECT_LT(p.y, 0.1f) << "ledge " << k.ledge;
    }
  }
}

TEST_F(ThirdPersonTest, StopsAtAWall) {
  Box("wall", {0, 1.5f, 6}, {10, 3, 0.4f});
  ThirdPersonController& c = Character({0, 0, 0});
  Push(0, 1);
  world.RunSeconds(3);
  const Vec3 p = c.transform().position();
  // The near face is at 6 - 0.2 = 5.8 and the radius is 0.3, so contact puts the centre at 5.5.
  // The limit of 5.52 tolerates 2 cm of overlap.
  EXPECT_LT(p.z, 5.8f - 0.28f);
  EXPECT_GT(p.z, 5.0f) << "it never reached the wall";
  EXPECT_NEAR(c.body()->velocity().z, 0, 0.5f);
  EXPECT_LT(p.y, 0.05f) << "it climbed the wall";
}

TEST_F(ThirdPersonTest, JumpsAndLandsOnItsFeet) {
  ThirdPersonController& c = Character({0, 0, 0});
  // The character settles first, since the jump has to start from the ground.
  world.RunSeconds(0.5f);
  ASSERT_TRUE(c.isGrounded);
  TouchControls::SetKey(Key::Space, true);
  world.RunFrames(1);
  TouchControls::SetKey(Key::Space, false);
  float top = 0;
  bool wasInAir = false;
  // 100 frames are 2 s, long enough for the whole arc. The peak is sampled once a frame, and the
  // loose tolerance below covers what falls between samples as well as the solver's error.
  for (int i = 0; i < 100; ++i) {
    world.RunFrames(1);
    top = std::max(top, c.transform().position().y);
    wasInAir |= !c.isGrounded;
  }
  EXPECT_TRUE(wasInAir);
  EXPECT_NEAR(top, c.jumpHeight, 0.25f);
  EXPECT_TRUE(c.isGrounded);
  EXPECT_FALSE(c.isJumping);
  EXPECT_NEAR(c.transform().position().y, 0, 0.05f);
  // A second jump from the ground works as the first did.
  TouchControls::SetKey(Key::Space, true);
  world.RunFrames(1);
  TouchControls::SetKey(Key::Space, false);
  world.RunFrames(10);
  // Checked on the way, 11 frames or 0.22 s after the key went down.
  EXPECT_GT(c.transform().position().y, 0.5f);
}

TEST_F(ThirdPersonTest, SprintsFasterThanItRunsAndTurnsToWhereItRuns) {
  ThirdPersonController& c = Character({0, 0, 0});
  Push(1, 0);  // to the right of the camera's heading (+z)
  world.RunSeconds(1.5f);
  EXPECT_NEAR(c.body()->velocity().x, c.runningSpeed, 0.3f);
  EXPECT_GT(c.transform().forward().x, 0.99f);
  TouchControls::SetButton("Sprint", true);
  world.RunSeconds(1);
  EXPECT_TRUE(c.isSprinting);
  EXPECT_NEAR(c.body()->velocity().x, c.sprintSpeed, 0.3f);
  TouchControls::SetButton("Sprint", false);
  world.RunFrames(2);
  EXPECT_FALSE(c.isSprinting);
  // Standing still it keeps its heading, or turns to the camera's when told to.
  Push(0, 0);
  world.RunSeconds(1);
  EXPECT_GT(c.transform().forward().x, 0.99f);
  c.freeSpeed.rotateWithCamera = true;
  world.RunSeconds(1);
  const Vec3 cam = camera->transform().forward();
  // The camera may look down at the character, so its forward is flattened and normalised first;
  // the tilt would otherwise lower the dot product even with matching headings.
  EXPECT_GT(glm::dot(glm::normalize(Vec3(cam.x, 0, cam.z)), c.transform().forward()), 0.99f);
}

TEST_F(ThirdPersonTest, CameraNeverEndsInsideAWall) {
  // The character stands in a corner; the camera is swung all the way round it and tilted.
  Box("wallBehind", {0, 2, -1.2f}, {10, 4, 0.4f});
  Box("wallLeft", {-1.0f, 2, 2}, {0.4f, 4, 10});
  Box("pillar", {2.5f, 2, 1.5f}, {0.6f, 4, 0.6f});
  ThirdPersonController& c = Character({0, 0, 0});
  world.RunFrames(5);
  int pulledIn = 0;
  // 36 yaws at three pitches give 108 poses, with three frames each for the camera to take up the
  // new angles.
  for (int yaw = 0; yaw < 360; yaw += 10) {
    for (float pitch : {-20.0f, 10.0f, 50.0f}) {
      camera->mouseX = float(yaw);
      camera->mouseY = pitch;
      world.RunFrames(3);
      const Vec3 eye = camera->transform().position();
      const Vec3 look = camera->lookPoint();
      // The character is on the Player layer, outside this mask, so its own capsule does not count
      // as a hit here or in the ray below.
      EXPECT_TRUE(Physics::OverlapSphere(eye, 0.05f, camera->cullingLayer).empty())
          << "yaw " << yaw << " pitch " << pitch;
      EXPECT_FALSE(Physics::Raycast(look, eye - look, glm::length(eye - look), camera->cullingLayer))
          << "a wall hides the character at yaw " << yaw << " pitch " << pitch;
      if (camera->currentDistance() < camera->distance - 0.5f) ++pulledIn;
    }
  }
  // Guards against a hollow pass: if the camera stayed near full distance throughout, the checks
  // above would say nothing about avoiding walls.
  EXPECT_GT(pulledIn, 10) << "the walls never came between the camera and the character";
  EXPECT_NEAR(c.transform().position().x, 0, 0.05f);
}

TEST_F(ThirdPersonTest, InputIsRelativeToTheCameraHeading) {
  ThirdPersonController& c = Character({0, 0, 0});
  world.RunFrames(1);
  // The yaw is set by hand and given two frames before the push. Forward on the stick should then
  // become velocity along +x, with z near zero.
  camera->mouseX = 90;  // the camera looks along +x
  world.RunFrames(2);
  Push(0, 1);
  world.RunSeconds(1);
  EXPECT_NEAR(c.body()->velocity().x, c.runningSpeed, 0.4f);
  EXPECT_NEAR(c.body()->velocity().z, 0, 0.4f);
}

}  // namespace
}  // namespace hs::test
