/*
 * Checks how rigid bodies and colliders behave in a running physics world: falling and resting,
 * forces, constraints, kinematic motion, and changes made while the simulation runs. The tests
 * place objects with the scene helpers, advance the world by seconds or frames, and compare
 * transforms and velocities with values worked out by hand. Small components defined here act from
 * FixedUpdate where a force must be renewed on every physics step, and from Update where an object
 * is moved once per frame. Tolerances allow for contact settling and step-by-step integration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

using BodyTest = WorldTest;

enum class GroundKind { Box, Mesh };

// The fixture comes from WorldTest, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FallTest : public WorldTest, public ::testing::WithParamInterface<GroundKind> {};

TEST_P(FallTest, BoxFallsAndRestsOnTheGround) {
  if (GetParam() == GroundKind::Box) {
    MakeGroundBox(0);
  } else {
    MakeGroundMesh(0);
  }
  Rigidbody& crate = MakeCrate(Vec3(0.3f, 3, 0.2f));
  world.RunSeconds(0.4f);
  const float midway = crate.transform().position().y;
  // With gravity near 9.81, a fall of 0.4 s covers about 0.8 m, which puts the crate near y = 2.2.
  // The bounds only require that it is clearly falling and has not landed.
  EXPECT_LT(midway, 2.5f);
  EXPECT_GT(midway, 0.6f);
  world.RunSeconds(3);
  const Vec3 rest = crate.transform().position();
  // The crate is 1 m tall with its origin at the centre, so it rests half a metre above the
  // ground.
  EXPECT_NEAR(rest.y, 0.5f, 0.03f);
  // Triangles take a falling box less cleanly than a box does; it may slide a little.
  EXPECT_LT(glm::length(Vec2(rest.x - 0.3f, rest.z - 0.2f)), 0.2f);
  EXPECT_LT(glm::length(crate.velocity()), 0.05f);
  EXPECT_LT(TiltDegrees(crate.transform()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, FallTest, ::testing::Values(GroundKind::Box, GroundKind::Mesh));

// One collider set-up, the scale of its object and the height at which the origin should come to
// rest.
struct ShapeCase {
  const char* name;
  std::function<void(GameObject&)> build;
  Vec3 scale;
  float restingY;  // of the object's origin, on ground at y = 0
};

class ShapeTest : public WorldTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, RestsAtTheHeightOfItsShape) {
  MakeGroundBox(0);
  GameObject& o = CreateGameObject(GetParam().name);
  o.transform().SetPosition(Vec3(0, 3, 0));
  // The scale is set before the collider is built, so these cases cover colliders created on an
  // already scaled object, not later scaling.
  o.transform().SetLocalScale(GetParam().scale);
  GetParam().build(o);
  // Upright, as characters are kept: a standing capsule would roll over.
  o.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
  world.RunSeconds(3);
  EXPECT_NEAR(o.transform().position().y, GetParam().restingY, 0.04f);
}

// The resting height is the distance from the origin down to the lowest point of the scaled shape.
// The box of height 1 scaled by 3 gives 1.5, and the sphere of radius 0.4 under a y scale of 2
// gives 0.8. The capsule's 1.8 is its full height, caps included, hence 0.9; shifting its centre
// up by 0.9 brings the origin to its feet, at 0. A capsule whose height of 0.2 is below its
// diameter of 1 acts as a ball of radius 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(1)); }, Vec3(1), 0.5f},
        ShapeCase{"ScaledBox", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(1)); },
                  Vec3(2, 3, 2), 1.5f},
        ShapeCase{"ScaledSphere", [](GameObject& o) { o.AddComponent<SphereCollider>(0.4f); },
                  Vec3(1, 2, 1), 0.8f},
        ShapeCase{"Capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.3f, 1.8f); },
                  Vec3(1), 0.9f},
        ShapeCase{"CapsuleAboveItsFeet",
                  [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0)); },
                  Vec3(1), 0},
        ShapeCase{"ShortCapsuleIsABall",
                  [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 0.2f); }, Vec3(1), 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ResizingABoxAtRunTimeLiftsWhatRestsOnIt) {
  BoxCollider& ground = MakeGroundBox(0);
  Rigidbody& crate = MakeCrate(Vec3(0, 1, 0));
  world.RunSeconds(2);
  ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
  // The box grows about its centre at y = -0.5, so its new half height of 1.5 puts the top at 1.
  // The crate, which filled y from 0 to 1, is suddenly inside the ground and must be pushed out to
  // rest at 1 + 0.5.
  ground.SetSize(Vec3(20, 3, 20));  // top face now at y = 1
  world.RunSeconds(2);
  EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f);
}

TEST_F(BodyTest, WritingTheTransformTeleportsADynamicBody) {
  MakeGroundBox(0);
  Rigidbody& crate = MakeCrate(Vec3(0, 0.5f, 0));
  world.RunSeconds(1);
  crate.transform().SetPosition(Vec3(5, 4, -3));
  world.RunFrames(2);  // at least one step
  // Reads the body's own position rather than the transform, to show that the write reached the
  // physics side. Height gets a looser bound because the crate has already begun to fall from y =
  // 4.
  const Vec3 p = crate.position();
  EXPECT_NEAR(p.x, 5, 1e-3f);
  EXPECT_NEAR(p.z, -3, 1e-3f);
  EXPECT_GT(p.y, 3.8f);
  world.RunSeconds(3);
  EXPECT_NEAR(crate.transform().position().x, 5, 1e-3f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

// Applies a force each physics step.
class Thruster : public Component {
 public:
  Vec3 force{0};
  ForceMode mode = ForceMode::Force;
  // AddForce acts for a single step in the continuous modes, so a steady push has to be repeated
  // here.
  void FixedUpdate() override { gameObject().GetComponent<Rigidbody>()->AddForce(force, mode); }
};

// Describes one force mode: whether the amount is applied on every step or just once, and the
// speed it should produce.
struct ForceCase {
  const char* name;
  ForceMode mode;
  bool everyStep;
  float amount;
  float expectedSpeed;  // after one second, mass 2, no drag
};

class ForceModeTest : public WorldTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByItsMode) {
  const ForceCase& c = GetParam();
  Rigidbody& body = MakeCrate(Vec3(0, 10, 0));
  // Any mass other than 1 separates the modes that divide by mass from those that ignore it.
  body.SetMass(2);
  body.SetUseGravity(false);
  if (c.everyStep) {
    // The fields are filled in before the world runs, so the first step already uses the right
    // force and mode.
    Thruster& t = body.gameObject().AddComponent<Thruster>();
    t.force = Vec3(c.amount, 0, 0);
    t.mode = c.mode;
  } else {
    body.AddForce(Vec3(c.amount, 0, 0), c.mode);
  }
  world.RunSeconds(1);
  EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 0.02f * c.expectedSpeed);
  EXPECT_NEAR(body.velocity().y, 0, 1e-4f);
}

// For mass 2 and amount 4 over one second, Force gives 4 / 2 * 1 = 2 and Acceleration gives 4 * 1
// = 4. Applied once, Impulse gives 4 / 2 = 2 and VelocityChange gives 4 directly.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, true, 4, 2},
                      ForceCase{"Acceleration", ForceMode::Acceleration, true, 4, 4},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 4, 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ForceAgainstDragFollowsTheLinearDragSolution) {
  const float mass = 2, force = 6, drag = 0.8f;
  Rigidbody& body = MakeCrate(Vec3(0, 10, 0));
  body.SetMass(mass);
  body.SetDrag(drag);
  body.SetUseGravity(false);
  // The mode stays at its default, ForceMode::Force, so the acceleration is force / mass = 3.
  body.gameObject().AddComponent<Thruster>().force = Vec3(force, 0, 0);
  const Vec3 start = body.transform().position();
  world.RunSeconds(2.5f);
  // dv/dt = F/m - k v, v(0) = 0, timed by the steps actually taken.
  const double t = world.clock.fixedTime;
  const double a = force / mass, k = drag;
  // The speed approaches a / k = 3.75. At t = 2.5 the exponential is exp(-2), about 0.135, which
  // gives a speed near 3.24 and a distance near 5.32; without drag the speed would be 7.5.
  const double v = a / k * (1 - std::exp(-k * t));
  const double x = a / k * (t - (1 - std::exp(-k * t)) / k);
  EXPECT_NEAR(body.velocity().x, v, 0.03 * v);
  EXPECT_NEAR(body.transform().position().x - start.x, x, 0.03 * x);
  // Without drag the same force would have reached a * t: drag must have done something.
  EXPECT_LT(body.velocity().x, 0.8 * a * t);
}

// Pushes its object near the top, as a charging bull shoves a standing man.
class TopPush : public Component {
 public:
  void FixedUpdate() override {
    Rigidbody& body = *gameObject().GetComponent<Rigidbody>();
    // The force keeps pointing along world +z, while the point of attack follows the body's own up
    // axis as it tilts. On an upright body the 0.9 m arm gives a torque of 7.2 about the x axis.
    body.AddForceAtPosition(Vec3(0, 0, 8), body.position() + transform().up() * 0.9f);
  }
};

// Pairs a set of constraints with the outcome expected from the same push.
struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool topples;
};

class FreezeTest : public WorldTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, OffCentreForceTopplesOnlyAFreeBody) {
  MakeGroundBox(0);
  // The box is 2 m tall and starts with its centre at y = 1, so it already stands on the ground
  // and TopPush acts 0.1 m below its top.
  Rigidbody& body = MakeCrate(Vec3(0, 1, 0), Vec3(0.6f, 2, 0.6f));
  body.SetConstraints(GetParam().constraints);
  world.RunSeconds(0.5f);
  TopPush& push = body.gameObject().AddComponent<TopPush>();
  world.RunSeconds(1);
  // Disabling the component ends the push, and the next second lets a tipping body finish its
  // fall.
  push.SetEnabled(false);
  world.RunSeconds(1);
  if (GetParam().topples) {
    EXPECT_GT(TiltDegrees(body.transform()), 60.0f);
  } else {
    EXPECT_LT(TiltDegrees(body.transform()), 0.01f);
    EXPECT_GT(body.transform().position().z, 1.0f);  // it slid instead
    // An upright body keeps its centre at half its height, so sliding must not lift or sink it.
    EXPECT_NEAR(body.transform().position().y, 1, 0.03f);
  }
}

// The push turns the box about x, so freezing x and z is enough to keep it standing even though it
// may still turn about y.
INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(FreezeCase{"Free", RigidbodyConstraints::None, true},
                      FreezeCase{"FrozenRotation", RigidbodyConstraints::FreezeRotation, false},
                      FreezeCase{"FrozenXZ",
                                 RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationZ,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ConstraintsCanBeClearedAtRunTime) {
  Rigidbody& body = MakeBall(Vec3(0, 5, 0));
  body.SetConstraints(RigidbodyConstraints::FreezePositionY);
  body.SetVelocity(Vec3(1, 3, 0));
  world.RunSeconds(1);
  // Neither gravity nor the upward speed of 3 may move the ball while y is frozen.
  EXPECT_NEAR(body.transform().position().y, 5, 1e-4f);
  EXPECT_GT(body.transform().position().x, 0.9f);
  body.SetConstraints(RigidbodyConstraints::None);
  world.RunSeconds(0.5f);
  // Half a second of free fall from rest covers about 1.2 m, ending near 3.8. Had the upward speed
  // of 3 survived the freeze, the ball would still be above 5.
  EXPECT_LT(body.transform().position().y, 4.0f);
}

TEST_F(BodyTest, HorizontalVelocityKeepsTheVerticalPart) {
  Rigidbody& body = MakeBall(Vec3(0, 50, 0));
  world.RunSeconds(0.5f);
  const float falling = body.velocity().y;
  ASSERT_LT(falling, -3);
  // The y value of 99 must be ignored. No step runs between this call and the checks, so gravity
  // can't change the result and the comparison can be exact.
  body.SetHorizontalVelocity(Vec3(2, 99, -1));
  EXPECT_FLOAT_EQ(body.velocity().y, falling);
  EXPECT_FLOAT_EQ(body.velocity().x, 2);
  EXPECT_FLOAT_EQ(body.velocity().z, -1);
}

// Carries its object along +x at a steady speed, as a navigation agent would.
class Mover : public Component {
 public:
  float speed = 2;
  // Only the transform is moved; the body has to pick up the motion from it.
  void Update() override { transform().Translate(Vec3(speed * Time::deltaTime(), 0, 0), true); }
};

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  world.frameTime = Time::fixedDeltaTime();  // one move per step: a steady push velocity
  MakeGroundBox(0);
  Rigidbody& pusher = MakeCrate(Vec3(-9, 0.5f, 0), Vec3(1, 1, 2), "Pusher");
  pusher.SetKinematic(true);
  pusher.gameObject().AddComponent<Mover>();
  Rigidbody& crate = MakeCrate(Vec3(0, 0.5f, 0));
  world.RunSeconds(3);
  // At 2 m/s the pusher has gone from x = -9 to about -3. Its front face is near -2.5 and the
  // crate's near side is at -0.5, so the two have not met and the crate is still undisturbed.
  EXPECT_NEAR(pusher.velocity().x, 2, 0.05f);
  EXPECT_NEAR(crate.transform().position().x, 0, 1e-3f);
  ASSERT_TRUE(crate.IsSleeping());  // a resting prop must still be woken by the push
  world.RunSeconds(6);
  const float pusherX = pusher.transform().position().x;
  EXPECT_NEAR(pusher.position().x, pusherX, 0.05f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);  // gravity does not move it
  // The crate was shoved ahead of the pusher's front face.
  EXPECT_GT(crate.transform().position().x, 2.0f);
  // In contact the centres are 1 m apart, half a metre from each box; 0.9 leaves room for a little
  // overlap.
  EXPECT_GT(crate.transform().position().x, pusherX + 0.9f);
}

TEST_F(BodyTest, MovePositionSweepsAKinematicBody) {
  MakeGroundBox(0);
  Rigidbody& pusher = MakeCrate(Vec3(-2, 0.5f, 0), Vec3(1), "Pusher");
  pusher.SetKinematic(true);
  Rigidbody& crate = MakeCrate(Vec3(0, 0.5f, 0));
  world.RunSeconds(0.2f);
  // Moves the target from x = -2 to 2 in steps of 0.04 m. The faces meet at i = 25, where the
  // pusher reaches x = -1, and the rest of the sweep pushes the crate. Three frames after each
  // target leave time for a physics step to carry it out.
  for (int i = 1; i <= 100; ++i) {
    pusher.MovePosition(Vec3(-2 + 0.04f * i, 0.5f, 0));
    world.RunFrames(3);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2, 1e-4f);
  // The pusher's front face ends at x = 2.5, so the centre of a crate touching it is at about 3.
  EXPECT_GT(crate.transform().position().x, 2.9f);
}

TEST_F(BodyTest, TimeScaleZeroFreezesBodies) {
  Rigidbody& ball = MakeBall(Vec3(0, 20, 0));
  world.RunSeconds(0.5f);
  const Vec3 before = ball.transform().position();
  // The step count shows that no physics step ran at all, which is why the position can then be
  // compared exactly.
  const uint64_t steps = world.clock.stepCount;
  Time::SetTimeScale(0);
  world.RunSeconds(1);
  EXPECT_EQ(world.clock.stepCount, steps);
  EXPECT_EQ(ball.transform().position(), before);
  Time::SetTimeScale(1);
  world.RunSeconds(0.5f);
  EXPECT_LT(ball.transform().position().y, before.y - 1);
}

TEST_F(BodyTest, RemovingCollidersAndBodiesLeavesTheRestWorking) {
  BoxCollider& ground = MakeGroundBox(0);
  Rigidbody& a = MakeCrate(Vec3(-2, 0.5f, 0), Vec3(1), "A");
  Rigidbody& b = MakeCrate(Vec3(2, 0.5f, 0), Vec3(1), "B");
  GameObject& child = CreateGameObject("Child", &b.transform());
  child.transform().SetLocalPosition(Vec3(0, 1, 0));
  // The child has no Rigidbody of its own, so this sphere belongs to B's body beside B's box.
  // Destroying the child must take away the sphere and leave the box holding B up.
  child.AddComponent<SphereCollider>(0.5f);
  world.RunSeconds(0.5f);
  // Destroys only the collider; the object and its Rigidbody live on, and gravity still acts on
  // them.
  Destroy(*a.gameObject().GetComponent<BoxCollider>());
  Destroy(child);
  world.RunSeconds(1);
  // A lost its only shape and fell through; B stands on its own box.
  EXPECT_LT(a.transform().position().y, -1);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
  // Removes a resting body and the ground under it together, while A keeps falling and shows that
  // the simulation goes on.
  Destroy(b.gameObject());
  Destroy(ground.gameObject());
  world.RunSeconds(0.5f);
  EXPECT_LT(a.transform().position().y, -3);
}

TEST_F(BodyTest, KinematicCanBeSwitchedAtRunTime) {
  Rigidbody& ball = MakeBall(Vec3(0, 20, 0));
  world.RunSeconds(0.5f);
  ball.SetKinematic(true);
  const float held = ball.transform().position().y;
  world.RunSeconds(1);
  EXPECT_FLOAT_EQ(ball.transform().position().y, held);
  EXPECT_EQ(ball.velocity(), Vec3(0));
  // If the impulse were applied or saved up for later, the ball would shoot upwards after the
  // switch back instead of dropping more than 3 m.
  ball.AddForce(Vec3(0, 100, 0), ForceMode::Impulse);  // ignored while kinematic
  ball.SetKinematic(false);
  world.RunSeconds(1);
  EXPECT_LT(ball.transform().position().y, held - 3);
}

TEST_F(BodyTest, CollidersOfARemovedBodyStayAsStaticOnes) {
  Rigidbody& body = MakeCrate(Vec3(0, 5, 0), Vec3(4, 1, 4), "Shelf");
  GameObject& shelf = body.gameObject();
  world.RunSeconds(0.2f);
  Destroy(body);
  // Gives the destruction a frame to take effect before the component is looked up.
  world.RunFrames(1);
  ASSERT_EQ(shelf.GetComponent<Rigidbody>(), nullptr);
  // The shelf fell for a moment while it had a body, so its height is read here instead of being
  // assumed to be 5.
  const float y = shelf.transform().position().y;
  Rigidbody& ball = MakeBall(Vec3(0, 8, 0));
  world.RunSeconds(2);
  EXPECT_FLOAT_EQ(shelf.transform().position().y, y);
  // Half the shelf's thickness and the ball's radius are 0.5 each, so the ball's centre rests 1 m
  // above the shelf's.
  EXPECT_NEAR(ball.transform().position().y, y + 1, 0.03f);
}

TEST_F(BodyTest, ChangingTheWorldsGravityReachesRestingBodies) {
  MakeGroundBox(0);
  Rigidbody& crate = MakeCrate(Vec3(0, 0.5f, 0));
  world.RunSeconds(3);
  ASSERT_TRUE(crate.IsSleeping());
  // Gravity now points up. A sleeping crate that was not woken would stay at 0.5, while a free one
  // rises about 4.9 m in the next second.
  world.GetSystem<PhysicsWorld>().SetGravity(Vec3(0, 9.81f, 0));
  world.RunSeconds(1);
  EXPECT_GT(crate.transform().position().y, 3);
}

}  // namespace
}  // namespace hs::test
