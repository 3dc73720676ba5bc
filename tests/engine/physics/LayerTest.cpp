/*
 * Checks how layers are named, turned into mask bits and used to decide which colliders meet. The
 * scene tests put objects on layers, switch pairs of layers off or on in the collision matrix, run
 * the world, and read the result from resting heights and ContactLog counts. Some changes are made
 * before the first step and others on a body already at rest, because both must take effect.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

using LayerTest = WorldTest;

TEST_F(LayerTest, EveryNamedLayerRoundTrips) {
  const char* names[] = {"Default", "Exploder", "Ground", "Player", "Bull",
                         "Human",   "Gift",     "UI",     "Ignore Raycast", "Ragdoll"};
  // One bit for each layer met so far, so two names with the same number are caught. The ASSERT on
  // the layer also guards the shift, which is undefined for a negative count.
  uint32_t seen = 0;
  for (const char* name : names) {
    const int layer = Layers::NameToLayer(name);
    ASSERT_GE(layer, 0) << name;
    EXPECT_EQ(Layers::LayerToName(layer), name);
    EXPECT_FALSE(seen & (1u << layer)) << name << " shares layer " << layer;
    seen |= 1u << layer;
  }
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
  // 31 is the top bit of a 32-bit mask but has no name, and 40 lies beyond the mask. Both give an
  // empty name.
  EXPECT_EQ(Layers::LayerToName(31), "");
  EXPECT_EQ(Layers::LayerToName(40), "");
}

TEST_F(LayerTest, MasksAreBitsOfTheNamedLayers) {
  EXPECT_EQ(LayerMask::GetMask({"Default", "Ground"}).value, 1u | (1u << Layers::Ground));
  EXPECT_TRUE(LayerMask::GetMask({"Bull"}).Contains(Layers::Bull));
  EXPECT_FALSE(LayerMask::GetMask({"Bull"}).Contains(Layers::Human));
  EXPECT_FALSE(Physics::DefaultRaycastLayers.Contains(Layers::IgnoreRaycast));
  EXPECT_TRUE(Physics::DefaultRaycastLayers.Contains(Layers::Ground));
  LogCapture log;
  // An unknown name adds no bit and leaves a warning, so the mask equals that of Gift alone. The
  // capture has to exist before this call to see the warning.
  EXPECT_EQ(LayerMask::GetMask({"Gift", "Gifts"}), LayerMask::Of(Layers::Gift));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gifts"));
}

TEST_F(LayerTest, IgnoredLayerPairsPassThroughEachOther) {
  MakeGroundBox(0).gameObject().SetLayer(Layers::Ground);
  Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground);
  // Asked in the opposite order to the call above: an ignored pair has no direction.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Ground, Layers::Player));
  Rigidbody& ghost = MakeBall(Vec3(-2, 1, 0), 0.5f, "Ghost");
  ghost.gameObject().SetLayer(Layers::Player);
  // Stays on the default layer as a control, showing that the ground still holds whatever is not
  // on the ignored layer.
  Rigidbody& solid = MakeBall(Vec3(2, 1, 0), 0.5f, "Solid");
  ContactLog& ghostLog = ghost.gameObject().AddComponent<ContactLog>();
  world.RunSeconds(1.5f);
  EXPECT_LT(ghost.transform().position().y, -2);
  EXPECT_TRUE(ghostLog.collisions.empty());
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
}

enum class Change { ObjectLayer, Matrix };

class LayerChangeTest : public WorldTest, public ::testing::WithParamInterface<Change> {};

// The ball first settles on the ground and then loses it, so the change must also end a contact
// that already exists.
TEST_P(LayerChangeTest, ChangeAtRunTimeChangesWhatCollides) {
  MakeGroundBox(0).gameObject().SetLayer(Layers::Ground);
  Rigidbody& ball = MakeBall(Vec3(0, 0.5f, 0));
  // Harmless at first, since the ball is still on the default layer; the pair takes effect once
  // the ball moves to Player.
  if (GetParam() == Change::ObjectLayer) Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground);
  world.RunSeconds(1);
  ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
  if (GetParam() == Change::ObjectLayer) {
    ball.gameObject().SetLayer(Layers::Player);
  } else {
    Physics::IgnoreLayerCollision(Layers::Default, Layers::Ground);
  }
  world.RunSeconds(1);
  EXPECT_LT(ball.transform().position().y, -1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LayerChangeTest, ::testing::Values(Change::ObjectLayer, Change::Matrix));

TEST_F(LayerTest, CollisionComesBackWhenTheLayersMeetAgain) {
  MakeGroundBox(0).gameObject().SetLayer(Layers::Ground);
  GameObject& lower = CreateGameObject("Floor");
  // Its top is at y = -5, so the ball rests on it at -4.5. It keeps the default layer, which
  // Player still meets.
  lower.transform().SetPosition(Vec3(0, -5.5f, 0));
  lower.AddComponent<BoxCollider>(Vec3(20, 1, 20));
  Rigidbody& ball = MakeBall(Vec3(0, 1, 0));
  ball.gameObject().SetLayer(Layers::Player);
  Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground);
  ContactLog& log = ball.gameObject().AddComponent<ContactLog>();
  world.RunSeconds(2);
  ASSERT_NEAR(ball.transform().position().y, -4.5f, 0.03f);  // on the floor below
  ASSERT_EQ(log.collisions.size(), 1u);
  // Passing false makes the pair collide again. The ball is then lifted back above the ground to
  // meet it for the first time.
  Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground, false);
  ball.transform().SetPosition(Vec3(0, 2, 0));
  world.RunSeconds(2);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
  ASSERT_EQ(log.collisions.size(), 2u);
  EXPECT_EQ(log.collisions[1].gameObject->name(), "Ground");
}

TEST_F(LayerTest, TriggersFollowTheMatrixToo) {
  GameObject& zone = CreateGameObject("Zone");
  zone.SetLayer(Layers::Gift);
  zone.AddComponent<BoxCollider>(Vec3(2)).SetIsTrigger(true);
  ContactLog& zoneLog = zone.AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(Layers::Gift, Layers::Human);
  Rigidbody& man = MakeBall(Vec3(0, 3, 0), 0.5f, "Man");
  man.gameObject().SetLayer(Layers::Human);
  Rigidbody& bull = MakeBall(Vec3(0.2f, 3, 0), 0.5f, "Bull");
  bull.gameObject().SetLayer(Layers::Bull);
  // Both balls fall through the zone in this second, so the matrix alone decides which one is
  // reported.
  world.RunSeconds(1);
  ASSERT_EQ(zoneLog.triggers.size(), 1u);
  EXPECT_EQ(zoneLog.triggers[0]->gameObject().name(), "Bull");
}

}  // namespace
}  // namespace hs::test
