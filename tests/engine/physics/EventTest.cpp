/*
 * Builds small scenes, runs the world and checks which contact callbacks arrive, how often, and
 * what each side is told. ContactLog components record the callbacks into vectors, so a test adds
 * them before the steps it wants recorded and reads the vectors afterwards. An enter event comes
 * once per contact, however many steps the contact lasts, so the counts matter as much as the
 * contents. The parameterised suites repeat one scene for two ways of switching a collider off,
 * for destroying against deactivating, and for pairs of static, dynamic, kinematic and trigger
 * sides.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

using EventTest = WorldTest;

// Measures the length of the difference, so the tolerance is a radius around the expected point
// and not a bound per axis. The comparison is strict: a tolerance of 0 would fail even for equal
// vectors.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_LT(glm::length(actual - expected), tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(EventTest, CollisionEnterComesOnceWithPointAndNormal) {
  BoxCollider& ground = MakeGroundBox(0);
  ContactLog& groundLog = ground.gameObject().AddComponent<ContactLog>();
  // With the default radius of 0.5 the underside starts at y = 1.5, and the ball touches down
  // straight below its centre, at (1, 0, -1). The uneven x and z would expose a swapped or zeroed
  // coordinate in the contact point.
  Rigidbody& ball = MakeBall(Vec3(1, 2, -1));
  ContactLog& ballLog = ball.gameObject().AddComponent<ContactLog>();
  auto* sphere = ball.gameObject().GetComponent<SphereCollider>();
  world.RunSeconds(3);  // falls, lands, comes to rest

  // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
  // empty vector.
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  const Collision& hit = ballLog.collisions[0];
  EXPECT_EQ(hit.collider, &ground);
  EXPECT_EQ(hit.gameObject, &ground.gameObject());
  // The ground has a collider but no Rigidbody, so the ball's side sees null here, while the
  // ground's side sees the ball's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_EQ(hit.GetContact(0).thisCollider, sphere);
  EXPECT_EQ(hit.GetContact(0).otherCollider, &ground);
  ExpectNear(hit.GetContact(0).normal, kUp, 1e-3f);  // from the ground towards the ball
  ExpectNear(hit.GetContact(0).point, Vec3(1, 0, -1), 0.05f);
  EXPECT_GT(hit.relativeVelocity.y, 4);  // the ground closing on the ball at ~6 m/s

  // The same contact heard from the other side: this and other change places, and the normal and
  // the relative velocity change sign.
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  const Collision& felt = groundLog.collisions[0];
  EXPECT_EQ(felt.collider, sphere);
  EXPECT_EQ(felt.rigidbody, &ball);
  EXPECT_EQ(felt.GetContact(0).thisCollider, &ground);
  ExpectNear(felt.GetContact(0).normal, -kUp, 1e-3f);
  EXPECT_LT(felt.relativeVelocity.y, -4);
  EXPECT_TRUE(ballLog.triggers.empty());
}

// Carries a kinematic probe across a trigger and back.
struct TriggerScene {
  BoxCollider* zone;
  ContactLog* zoneLog;
  Rigidbody* probe;
  ContactLog* probeLog;

  // The zone is a 2 m cube around the origin, so it spans x from -1 to 1. With its radius of 0.5
  // the probe overlaps it while its centre is within 1.5 of the origin, and it starts well outside
  // at x = -5.
  TriggerScene() {
    GameObject& z = CreateGameObject("Zone");
    zone = &z.AddComponent<BoxCollider>(Vec3(2));
    zone->SetIsTrigger(true);
    zoneLog = &z.AddComponent<ContactLog>();
    probe = &MakeBall(Vec3(-5, 0, 0), 0.5f, "Probe");
    // Kinematic, so gravity does not pull the probe off its line and only Sweep decides where it
    // is.
    probe->SetKinematic(true);
    probeLog = &probe->gameObject().AddComponent<ContactLog>();
  }
  // Visits 51 positions, both ends included. From -5 to 5 they are 0.2 m apart, far less than the
  // zone's width, so the probe cannot jump over it. Two frames run after each move, so the world
  // advances between positions.
  void Sweep(World& world, float fromX, float toX) {
    for (int i = 0; i <= 50; ++i) {
      probe->transform().SetPosition(Vec3(fromX + (toX - fromX) * i / 50.0f, 0, 0));
      world.RunFrames(2);
    }
  }
};

TEST_F(EventTest, TriggerEnterComesOncePerEntry) {
  TriggerScene s;
  // A full crossing: the probe goes in near x = -1.5 and is out again past 1.5, which makes one
  // entry for each side.
  s.Sweep(world, -5, 5);
  ASSERT_EQ(s.zoneLog->triggers.size(), 1u);
  // Asking for the base type Collider finds the probe's SphereCollider.
  EXPECT_EQ(s.zoneLog->triggers[0], s.probe->gameObject().GetComponent<Collider>());
  ASSERT_EQ(s.probeLog->triggers.size(), 1u);
  EXPECT_EQ(s.probeLog->triggers[0], s.zone);
  // Staying inside is no new entry; leaving and coming back is.
  s.Sweep(world, 5, 0);
  world.RunSeconds(1);
  EXPECT_EQ(s.zoneLog->triggers.size(), 2u);
  // This sweep starts inside the zone at x = 0, so it only leaves, and both counts stay at 2.
  s.Sweep(world, 0, -5);
  EXPECT_EQ(s.zoneLog->triggers.size(), 2u);
  EXPECT_EQ(s.probeLog->triggers.size(), 2u);
  EXPECT_TRUE(s.zoneLog->collisions.empty());
  EXPECT_TRUE(s.probeLog->collisions.empty());
}

// The trigger slab spans y from 2.5 to 3.5, right in the ball's path from 6. It must report the
// ball once without holding it up, so the only collision is with the ground and the ball rests at
// its own radius, 0.5.
TEST_F(EventTest, AFallingBodyPassesThroughATriggerAndLandsOnTheGround) {
  BoxCollider& ground = MakeGroundBox(0);
  GameObject& zone = CreateGameObject("Zone");
  zone.transform().SetPosition(Vec3(0, 3, 0));
  zone.AddComponent<BoxCollider>(Vec3(4, 1, 4)).SetIsTrigger(true);
  Rigidbody& ball = MakeBall(Vec3(0, 6, 0));
  ContactLog& log = ball.gameObject().AddComponent<ContactLog>();
  world.RunSeconds(3);
  EXPECT_EQ(log.triggers.size(), 1u);
  ASSERT_EQ(log.collisions.size(), 1u);
  EXPECT_EQ(log.collisions[0].collider, &ground);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
}

// The collider component alone can be switched off, or the whole object that carries it.
enum class Switch { DisableCollider, DeactivateObject };

class SwitchedOffTest : public WorldTest, public ::testing::WithParamInterface<Switch> {
 protected:
  void TurnOff(Collider& c) {
    if (GetParam() == Switch::DisableCollider) {
      c.SetEnabled(false);
    } else {
      c.gameObject().SetActive(false);
    }
  }
  // Sets both flags whatever the parameter is. The one that TurnOff left alone is already true, so
  // this undoes either way.
  void TurnOn(Collider& c) {
    c.SetEnabled(true);
    c.gameObject().SetActive(true);
  }
};

TEST_P(SwitchedOffTest, TriggerThatIsOffReportsNothingUntilOnAgain) {
  TriggerScene s;
  TurnOff(*s.zone);
  s.Sweep(world, -5, 5);
  EXPECT_TRUE(s.zoneLog->triggers.empty());
  EXPECT_TRUE(s.probeLog->triggers.empty());
  // The probe stands at x = 5 by now, clear of the zone, so the single entry expected below comes
  // from the sweep back and not from switching on.
  TurnOn(*s.zone);
  s.Sweep(world, 5, -5);
  EXPECT_EQ(s.zoneLog->triggers.size(), 1u);
  EXPECT_EQ(s.probeLog->triggers.size(), 1u);
}

TEST_P(SwitchedOffTest, GroundThatIsOffIsFallenThrough) {
  BoxCollider& ground = MakeGroundBox(0);
  ContactLog& groundLog = ground.gameObject().AddComponent<ContactLog>();
  // Switched off before the first step, so the ground never takes part in the simulation.
  TurnOff(ground);
  Rigidbody& ball = MakeBall(Vec3(0, 1, 0));
  ContactLog& ballLog = ball.gameObject().AddComponent<ContactLog>();
  world.RunSeconds(1);
  // A ball held by the ground would rest at 0.5. The box reaches down to y = -1, so a centre below
  // that has gone right through.
  EXPECT_LT(ball.transform().position().y, -1);
  EXPECT_TRUE(groundLog.collisions.empty());
  EXPECT_TRUE(ballLog.collisions.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchedOffTest,
                         ::testing::Values(Switch::DisableCollider, Switch::DeactivateObject));

TEST_F(EventTest, ChildColliderIsNamedInTheContact) {
  GameObject& wall = CreateGameObject("Wall");
  wall.transform().SetPosition(Vec3(0, 0, 3));
  BoxCollider& wallBox = wall.AddComponent<BoxCollider>(Vec3(10, 10, 1));
  ContactLog& wallLog = wall.AddComponent<ContactLog>();

  Rigidbody& bull = MakeCrate(Vec3(0), Vec3(1, 1, 2), "Bull");
  // There is no floor in this scene, so without this the bull would drop while it moves forward.
  bull.SetUseGravity(false);
  ContactLog& bullLog = bull.gameObject().AddComponent<ContactLog>();
  GameObject& head = CreateGameObject("Head", &bull.transform());
  head.transform().SetLocalPosition(Vec3(0, 0, 1.3f));
  SphereCollider& horns = head.AddComponent<SphereCollider>(0.3f);
  ContactLog& headLog = head.AddComponent<ContactLog>();
  bull.SetVelocity(Vec3(0, 0, 3));
  world.RunSeconds(1.5f);

  ASSERT_EQ(bullLog.collisions.size(), 1u);
  EXPECT_EQ(bullLog.collisions[0].GetContact(0).thisCollider, &horns);
  EXPECT_EQ(bullLog.collisions[0].collider, &wallBox);
  ASSERT_EQ(headLog.collisions.size(), 1u);
  EXPECT_EQ(headLog.collisions[0].GetContact(0).thisCollider, &horns);
  ExpectNear(headLog.collisions[0].GetContact(0).normal, Vec3(0, 0, -1), 1e-3f);
  ASSERT_EQ(wallLog.collisions.size(), 1u);
  // From the wall's side the collider and the object are the child's, while the rigidbody is the
  // parent's.
  EXPECT_EQ(wallLog.collisions[0].collider, &horns);
  EXPECT_EQ(wallLog.collisions[0].gameObject, &head);
  EXPECT_EQ(wallLog.collisions[0].rigidbody, &bull);
  EXPECT_EQ(horns.attachedRigidbody(), &bull);
}

// Counts collisions into a tally that outlives the object.
class Tally : public Component {
 public:
  explicit Tally(int& count) : count_(count) {}
  void OnCollisionEnter(const Collision&) override { ++count_; }

 private:
  // Refers to a counter in the test, which can still be read after the component is gone.
  int& count_;
};

// Takes its object out of play at the first collision it hears of.
class Breaker : public Tally {
 public:
  Breaker(int& count, bool destroy) : Tally(count), destroy(destroy) {}
  bool destroy;
  // Counts first and acts afterwards, so the tally is complete before the object is destroyed or
  // deactivated.
  void OnCollisionEnter(const Collision& c) override {
    Tally::OnCollisionEnter(c);
    if (destroy) {
      Destroy(gameObject());
    } else {
      gameObject().SetActive(false);
    }
  }
};

// The parameter goes to Breaker's destroy flag: true destroys the ball, false deactivates it.
class BrokenDuringDeliveryTest : public WorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenDuringDeliveryTest, ObjectGetsNoFurtherEvents) {
  // The ball lands on the seam of two slabs and touches both in the same step.
  GameObject& left = CreateGameObject("Left");
  // The slabs cover x from -5 to 0 and from 0 to 5 with their tops at y = 0, so the seam lies
  // exactly under the ball.
  left.transform().SetPosition(Vec3(-2.5f, -0.5f, 0));
  left.AddComponent<BoxCollider>(Vec3(5, 1, 5));
  ContactLog& leftLog = left.AddComponent<ContactLog>();
  GameObject& right = CreateGameObject("Right");
  right.transform().SetPosition(Vec3(2.5f, -0.5f, 0));
  right.AddComponent<BoxCollider>(Vec3(5, 1, 5));
  ContactLog& rightLog = right.AddComponent<ContactLog>();
  Rigidbody& ball = MakeBall(Vec3(0, 2, 0));
  int broken = 0, heardAfter = 0;
  // Breaker is added before Tally and has to hear of the contact first. If the order were
  // reversed, Tally would count one event before the object is taken out.
  ball.gameObject().AddComponent<Breaker>(broken, GetParam());
  ball.gameObject().AddComponent<Tally>(heardAfter);
  world.RunSeconds(1.5f);
  // Two slabs are touched but one event gets through: the contact with the second slab must not
  // reach Breaker, and Tally must miss even the first.
  EXPECT_EQ(broken, 1);
  EXPECT_EQ(heardAfter, 0);
  // The slabs still hear of the ball.
  EXPECT_EQ(leftLog.collisions.size(), 1u);
  EXPECT_EQ(rightLog.collisions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(DestroyOrDeactivate, BrokenDuringDeliveryTest, ::testing::Bool());

// One pair of overlapping boxes and the events it should produce. A kinematic flag counts only
// when the same side has a body, since make ignores it otherwise.
struct PairCase {
  const char* name;
  bool firstBody, firstKinematic, firstTrigger;
  bool secondBody, secondKinematic, secondTrigger;
  int collisions, triggers;  // heard by the first object
};

class PairRuleTest : public WorldTest, public ::testing::WithParamInterface<PairCase> {};

// The 1 m cubes have centres 0.5 apart, so they overlap from the start and nothing has to move to
// cause an event. Gravity is off for the bodies, so they do not fall out of the overlap.
TEST_P(PairRuleTest, WhoHearsOfAnOverlap) {
  const PairCase& c = GetParam();
  auto make = [](const char* name, Vec3 at, bool body, bool kinematic, bool trigger) {
    GameObject& o = CreateGameObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>(Vec3(1)).SetIsTrigger(trigger);
    if (body) {
      Rigidbody& rb = o.AddComponent<Rigidbody>();
      rb.SetKinematic(kinematic);
      rb.SetUseGravity(false);
    }
    return &o.AddComponent<ContactLog>();
  };
  ContactLog* first = make("First", Vec3(0), c.firstBody, c.firstKinematic, c.firstTrigger);
  ContactLog* second =
      make("Second", Vec3(0.5f, 0, 0), c.secondBody, c.secondKinematic, c.secondTrigger);
  world.RunSeconds(0.5f);
  EXPECT_EQ(int(first->collisions.size()), c.collisions);
  EXPECT_EQ(int(first->triggers.size()), c.triggers);
  // Both sides must hear the same number of events, so the expected counts in the table serve for
  // either.
  EXPECT_EQ(second->collisions.size(), first->collisions.size());
  EXPECT_EQ(second->triggers.size(), first->triggers.size());
}

// Taken together, the rows say that a collision needs a dynamic body on one side and no trigger,
// while a trigger event needs a body on at least one side, and a kinematic one will do.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairRuleTest,
    ::testing::Values(PairCase{"DynamicStatic", true, false, false, false, false, false, 1, 0},
                      PairCase{"DynamicKinematic", true, false, false, true, true, false, 1, 0},
                      PairCase{"KinematicStatic", true, true, false, false, false, false, 0, 0},
                      PairCase{"KinematicKinematic", true, true, false, true, true, false, 0, 0},
                      PairCase{"StaticStatic", false, false, false, false, false, false, 0, 0},
                      PairCase{"KinematicStaticTrigger", true, true, false, false, false, true, 0, 1},
                      PairCase{"StaticStaticTrigger", false, false, false, false, false, true, 0, 0},
                      PairCase{"DynamicTriggerOnBody", true, false, true, true, true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The ball's underside is 0.3 above the ground. The second half lets the same ball land, which
// shows that the silence came from the time scale and not from a scene where nothing could
// collide.
TEST_F(EventTest, NoEventsWhileTheTimeScaleIsZero) {
  MakeGroundBox(0);
  Rigidbody& ball = MakeBall(Vec3(0, 0.8f, 0));
  ContactLog& log = ball.gameObject().AddComponent<ContactLog>();
  Time::SetTimeScale(0);
  world.RunSeconds(1);
  EXPECT_TRUE(log.collisions.empty());
  Time::SetTimeScale(1);
  world.RunSeconds(1);
  EXPECT_EQ(log.collisions.size(), 1u);
}

}  // namespace
}  // namespace hs::test
