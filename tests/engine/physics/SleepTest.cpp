// Static colliders rest like sleeping bodies: pairs of two resting sides are not tested, yet
// a static collider that is placed or moved onto a sleeping body still meets it.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

using SleepTest = WorldTest;

// A crate come to rest on the ground, with a log of what it hears from then on.
struct RestingCrate {
  Rigidbody* body;
  ContactLog* log;

  explicit RestingCrate(World& world) {
    MakeGroundBox(0);
    body = &MakeCrate(Vec3(0, 0.5f, 0));
    world.RunSeconds(3);
    log = &body->gameObject().AddComponent<ContactLog>();
  }
};

BoxCollider& MakeStatic(const char* name, Vec3 at, bool trigger) {
  GameObject& o = CreateGameObject(name);
  o.transform().SetPosition(at);
  BoxCollider& box = o.AddComponent<BoxCollider>(Vec3(2));
  box.SetIsTrigger(trigger);
  return box;
}

TEST_F(SleepTest, RestingCrateOnStaticGroundHearsNothingMore) {
  RestingCrate crate(world);
  ASSERT_TRUE(crate.body->IsSleeping());
  world.RunSeconds(2);
  EXPECT_TRUE(crate.body->IsSleeping());
  EXPECT_TRUE(crate.log->collisions.empty());
}

struct StaticCase {
  const char* name;
  bool trigger;
  bool movedThere;  // moved onto the crate from far away, or created on it
  friend void PrintTo(const StaticCase& c, std::ostream* os) { *os << c.name; }
};

class StaticOntoSleeper : public SleepTest, public ::testing::WithParamInterface<StaticCase> {};

TEST_P(StaticOntoSleeper, SleepingCrateMeetsIt) {
  const StaticCase& c = GetParam();
  RestingCrate crate(world);
  ASSERT_TRUE(crate.body->IsSleeping());
  const Vec3 onCrate(0, 0.5f, 0);
  BoxCollider* zone = nullptr;
  if (c.movedThere) {
    zone = &MakeStatic("Zone", Vec3(0, 0.5f, 30), c.trigger);
    world.RunSeconds(0.5f);  // long settled far away
    zone->transform().SetPosition(onCrate);
  } else {
    zone = &MakeStatic("Zone", onCrate, c.trigger);
  }
  world.RunSeconds(0.2f);
  if (c.trigger) {
    ASSERT_EQ(crate.log->triggers.size(), 1u);
    EXPECT_EQ(crate.log->triggers[0], zone);
    EXPECT_TRUE(crate.log->collisions.empty());
  } else {
    ASSERT_FALSE(crate.log->collisions.empty());
    EXPECT_EQ(crate.log->collisions[0].collider, zone);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticOntoSleeper,
                         ::testing::Values(StaticCase{"TriggerMoved", true, true},
                                           StaticCase{"TriggerCreated", true, false},
                                           StaticCase{"SolidMoved", false, true},
                                           StaticCase{"SolidCreated", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hs::test
