/*
 * Checks what rays, swept spheres and sphere overlaps report against small scenes of colliders:
 * which collider is found, how far along, at which point and with which normal. Expected distances
 * follow from the sizes and positions used to build the scenes, so a change to a shape has to be
 * carried through to its numbers. Many tests query without stepping the world, because queries
 * have to reflect creation, movement, layers and enabling at once. Tables of cases cover the
 * filters, the shapes and the kinds of change, while the remaining tests look at compound bodies,
 * overlaps and sweeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

using QueryTest = WorldTest;

// Ground on the Ground layer, and above it at y = 2..3 a screen in "Ignore Raycast" (left) and
// a trigger (right).
struct QueryScene {
  BoxCollider* ground;
  BoxCollider* screen;
  BoxCollider* zone;
  // Builds into the current world, which owns the objects; the struct merely keeps pointers for
  // comparing results. The screen spans x = -4 to -2 and the zone x = 2 to 4, so a ray straight
  // down at x = 0 passes between them to the ground.
  QueryScene() {
    ground = &MakeGroundBox(0);
    ground->gameObject().SetLayer(Layers::Ground);
    GameObject& s = CreateGameObject("Screen");
    s.transform().SetPosition(Vec3(-3, 2.5f, 0));
    s.SetLayer(Layers::IgnoreRaycast);
    screen = &s.AddComponent<BoxCollider>(Vec3(2, 1, 2));
    GameObject& z = CreateGameObject("Zone");
    z.transform().SetPosition(Vec3(3, 2.5f, 0));
    zone = &z.AddComponent<BoxCollider>(Vec3(2, 1, 2));
    zone->SetIsTrigger(true);
  }
};

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  LayerMask mask;
  QueryTriggerInteraction triggers;
  const char* expected;  // object hit, or null for a miss
  float distance;
};

class RaycastTest : public WorldTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestColliderItMay) {
  const RayCase& c = GetParam();
  QueryScene scene;
  RaycastHit hit;
  const bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, &hit, c.triggers);
  // In a case that expects a miss, the distance in the table is not looked at.
  if (!c.expected) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // Directions need not have unit length. "HitsGround" points along (0, -2, 0) and still expects
  // 5, so the distance is in metres and not in multiples of the direction, and the expected point
  // has to be worked out with the normalised vector.
  const Vec3 dir = glm::normalize(c.direction);
  EXPECT_LT(glm::length(hit.point - (c.origin + dir * c.distance)), 1e-3f);
  EXPECT_LT(glm::length(hit.normal + dir), 1e-3f);  // straight at the face: the normal faces back
}

constexpr auto kAll = LayerMask::Everything();
constexpr auto kDefault = Physics::DefaultRaycastLayers;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr auto kCollide = QueryTriggerInteraction::Collide;
constexpr float kFar = Physics::kInfinity;
const Vec3 kDown{0, -1, 0};

// From y = 5 the ground is 5 m down and the tops of the screen and the zone, at y = 3, are 2 m
// down; the expected distance alone thus tells which was hit. "TooShort" ends half a metre above
// the ground. "Sideways" starts at x = -10 and meets the screen's face at x = -4 after 6 m.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"HitsGround", {0, 5, 0}, {0, -2, 0}, kFar, kDefault, kIgnore, "Ground", 5},
        RayCase{"MissesUpwards", {0, 5, 0}, {0, 1, 0}, kFar, kDefault, kIgnore, nullptr, 0},
        RayCase{"TooShort", {0, 5, 0}, kDown, 4.5f, kDefault, kIgnore, nullptr, 0},
        RayCase{"MaskedOut", {0, 5, 0}, kDown, kFar, ~LayerMask::Of(Layers::Ground), kIgnore,
                nullptr, 0},
        RayCase{"SkipsIgnoreRaycast", {-3, 5, 0}, kDown, kFar, kDefault, kIgnore, "Ground", 5},
        RayCase{"EverythingHitsIgnoreRaycast", {-3, 5, 0}, kDown, kFar, kAll, kIgnore, "Screen", 2},
        RayCase{"SkipsTriggers", {3, 5, 0}, kDown, kFar, kDefault, kIgnore, "Ground", 5},
        RayCase{"TriggersWhenAsked", {3, 5, 0}, kDown, kFar, kDefault, kCollide, "Zone", 2},
        RayCase{"Sideways", {-10, 2.5f, 0}, {1, 0, 0}, kFar, kAll, kIgnore, "Screen", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a ray meets each kind of shape, turned, scaled and as a body's part, worked out on
// paper: the face, cap or side it enters by, how far along, and the outward normal there.
TEST_F(QueryTest, RaysMeetEachShapeWhereItsSurfaceIs) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each gets its
    // object as an argument.
    void (*build)(GameObject& o);
    Vec3 origin, direction;
    float distance;  // negative: no hit
    Vec3 normal;
  };
  // Round shapes follow from Pythagoras. The sphere of radius 1 centred at z = 5, met 0.6 off its
  // centre, is entered sqrt(1 - 0.36) = 0.8 before the centre, at 4.2. The 3 m capsule has its cap
  // centres at y = 1 and -1; 0.3 off the axis the surface is sqrt(0.25 - 0.09) = 0.4 higher, at y
  // = 1.4, which is 8.6 below y = 10. Dividing that offset (0.3, 0.4) by the radius gives the
  // normal (0.6, 0.8). A ray that starts inside a shape is expected to miss it.
  const Case cases[] = {
      {"box face", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(2, 4, 2)); },
       {-10, 1, 0}, {1, 0, 0}, 9, {-1, 0, 0}},
      {"box turned a quarter",
       [](GameObject& o) {
         // The quarter turn lays the 4 m side along z, so the face is at z = -2 and the distance
         // 8; without the turn it would be 9.
         o.transform().SetEulerAngles(Vec3(0, 90, 0));
         o.AddComponent<BoxCollider>(Vec3(4, 2, 2));
       },
       {0, 0, -10}, {0, 0, 1}, 8, {0, 0, -1}},
      {"box on a stretched object",
       [](GameObject& o) {
         // The scale makes the 1 m box 4 m long in x, which puts its face at x = -2. If scale were
         // ignored the distance would be 9.5.
         o.transform().SetLocalScale(Vec3(4, 1, 1));
         o.AddComponent<BoxCollider>(Vec3(1));
       },
       {-10, 0, 0}, {1, 0, 0}, 8, {-1, 0, 0}},
      {"box passed beside", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(2)); },
       {-10, 1.2f, 0}, {1, 0, 0}, -1, {}},
      {"box from inside", [](GameObject& o) { o.AddComponent<BoxCollider>(Vec3(2)); },
       {0, 0, 0}, {1, 0, 0}, -1, {}},
      {"sphere off its centre",
       [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f, Vec3(0, 0, 5)); },
       {0.6f, 0, 0}, {0, 0, 1}, 4.2f, {0.6f, 0, -0.8f}},
      {"sphere behind the ray", [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f); },
       {0, 0, 3}, {0, 0, 1}, -1, {}},
      {"sphere from inside", [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f); },
       {0.2f, 0, 0}, {1, 0, 0}, -1, {}},
      {"capsule side", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
       {-5, 0.5f, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
      {"capsule top", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
       {0, 10, 0}, {0, -1, 0}, 8.5f, {0, 1, 0}},
      {"capsule cap off its axis",
       [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
       {0.3f, 10, 0}, {0, -1, 0}, 8.6f, {0.6f, 0.8f, 0}},
      {"capsule lying along x",
       [](GameObject& o) {
         // Lying along x, the capsule has a cap centre at x = 1. The ray at x = 1.2 is 0.2 off it,
         // so the surface is sqrt(0.25 - 0.04) = sqrt(0.21) up and the normal's x is 0.2 / 0.5 =
         // 0.4.
         o.transform().SetEulerAngles(Vec3(0, 0, 90));
         o.AddComponent<CapsuleCollider>(0.5f, 3.0f);
       },
       {1.2f, 10, 0}, {0, -1, 0}, 10 - std::sqrt(0.21f), {0.4f, std::sqrt(0.21f) / 0.5f, 0}},
      {"capsule passed beside", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
       {0.6f, 0, -10}, {0, 0, 1}, -1, {}},
      {"capsule from inside", [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); },
       {0, 1.2f, 0}, {0, 1, 0}, -1, {}},
      {"capsule part of a body beside a box",
       [](GameObject& o) {
         o.AddComponent<BoxCollider>(Vec3(1));
         GameObject& arm = CreateGameObject("arm", &o.transform());
         arm.transform().SetLocalPosition(Vec3(0, 0, 3));
         arm.AddComponent<CapsuleCollider>(0.5f, 2.0f);
         // The body is added last, when the box and the arm's capsule already exist, and has to
         // take in both. The ray at z = 3 clears the box, which ends at z = 0.5, and meets the
         // capsule's top at y = 1 after 4 m.
         o.AddComponent<Rigidbody>().SetKinematic(true);
       },
       {0, 5, 3}, {0, -1, 0}, 4, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that each shape goes with its world and cannot stand in the way
    // of the next case's ray.
    World fresh;  // one shape at a time
    GameObject& o = CreateGameObject("shape");
    c.build(o);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, 100, kAll, &hit);
    if (c.distance < 0) {
      EXPECT_FALSE(found) << "hit " << hit.distance << " m along";
      continue;
    }
    // A failed ASSERT leaves the whole test, not just this case, so later shapes are then not
    // tried. The trace above names the case in the message.
    ASSERT_TRUE(found);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_LT(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 1e-3f);
    EXPECT_LT(glm::length(hit.normal - glm::normalize(c.normal)), 1e-3f)
        << hit.normal.x << ", " << hit.normal.y << ", " << hit.normal.z;
  }
}

TEST_F(QueryTest, RayHitsAMeshWhereverItLies) {
  MakeGroundMesh(1);
  RaycastHit hit;
  // The ray lands in the middle of a 1 m square, right on the diagonal its two triangles share, so
  // it must not slip through between them. The second ray starts above the mesh and points away
  // from it.
  ASSERT_TRUE(Physics::Raycast(Vec3(2.5f, 6, -3.5f), Vec3(0, -1, 0), 100, kAll, &hit));
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_LT(glm::length(hit.normal - Vec3(0, 1, 0)), 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Vec3(2.5f, 6, -3.5f), Vec3(0, 1, 0), 100, kAll));
}

TEST_F(QueryTest, RayNamesTheChildColliderOfABody) {
  Rigidbody& body = MakeCrate(Vec3(0, 5, 0));
  body.SetUseGravity(false);
  GameObject& head = CreateGameObject("Head", &body.transform());
  head.transform().SetLocalPosition(Vec3(0, 0, 2));
  SphereCollider& horns = head.AddComponent<SphereCollider>(0.5f);
  RaycastHit hit;
  // The head's centre is at (0, 5, 2) in the world and its sphere reaches up to y = 5.5, 4.5 m
  // below the origin. The hit names the child's own collider, while rigidbody() leads to the
  // parent's body.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 2), kDown, kFar, kDefault, &hit));
  EXPECT_EQ(hit.collider, &horns);
  EXPECT_EQ(hit.rigidbody(), &body);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), kDown, kFar, kDefault, &hit));
  EXPECT_EQ(hit.collider, body.gameObject().GetComponent<BoxCollider>());
}

// A body whose parts are on layers a query leaves out is passed through, even by a sweep that
// starts inside it (a character looking out from its own body); a part on a layer it takes is
// hit, as soon as it is on that layer.
TEST_F(QueryTest, QueriesPassThroughBodiesWhosePartsTheyLeaveOut) {
  GameObject& wall = CreateGameObject("Wall");
  wall.transform().SetPosition(Vec3(0, 1, 10));
  BoxCollider& far = wall.AddComponent<BoxCollider>(Vec3(10, 10, 1));
  GameObject& runner = CreateGameObject("Runner");
  runner.transform().SetPosition(Vec3(0, 1, 0));
  runner.SetLayer(Layers::Player);
  runner.AddComponent<CapsuleCollider>(0.4f, 1.8f);
  runner.AddComponent<Rigidbody>().SetKinematic(true);
  GameObject& pack = CreateGameObject("Pack", &runner.transform());
  pack.transform().SetLocalPosition(Vec3(0, 0, 3));
  pack.SetLayer(Layers::Player);
  BoxCollider& packBox = pack.AddComponent<BoxCollider>(Vec3(1));
  const LayerMask mask = ~LayerMask::Of(Layers::Player);
  RaycastHit hit;
  // The first pass queries objects that have not been stepped yet, the second the same objects
  // after a frame; the filter has to hold for both.
  for (int frame = 0; frame < 2; ++frame) {
    // The sweep starts inside the runner's capsule and runs on through the pack. The wall's face
    // is at z = 9.5, and the sphere's centre stops its radius short of it, at 9.2.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0, 1, 0), 0.3f, Vec3(0, 0, 1), &hit, kFar, mask));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 9.2f, 0.05f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), kFar, mask, &hit));
    EXPECT_EQ(hit.collider, &far);
    world.RunFrames(1);  // and once the body has been through a step
  }
  // Only the pack changes layer, and no frame follows, so the very next query must see it. Its
  // face is at z = 2.5, which gives 2.5 - 0.3 = 2.2 for the sweep, although the runner around the
  // starting point is still left out.
  pack.SetLayer(Layers::Default);
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 1, 0), 0.3f, Vec3(0, 0, 1), &hit, kFar, mask));
  EXPECT_EQ(hit.collider, &packBox);
  EXPECT_NEAR(hit.distance, 2.2f, 0.05f);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), kFar, mask, &hit));
  EXPECT_EQ(hit.collider, &packBox);
}

TEST_F(QueryTest, QueriesSeeObjectsWhereTheyAreNow) {
  BoxCollider& ground = MakeGroundBox(0);
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), kDown));  // created this frame, before any step
  ground.transform().SetPosition(Vec3(100, -0.5f, 0));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), kDown));
  ground.SetEnabled(false);
  // Aimed at where the ground now is, so the miss comes from its being disabled and not from the
  // move.
  EXPECT_FALSE(Physics::Raycast(Vec3(100, 5, 0), kDown));
}

// One query after another: whatever changed in between, the second sees it.
struct ChangeCase {
  const char* name;
  void (*change)(BoxCollider& box, Transform& holder);
  bool hitAfter;
};

class ChangeBetweenQueriesTest : public WorldTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeBetweenQueriesTest, TheNextQuerySeesIt) {
  GameObject& holder = CreateGameObject("Holder");
  GameObject& o = CreateGameObject("Box", &holder.transform());
  BoxCollider& box = o.AddComponent<BoxCollider>(Vec3(4, 1, 4));
  // The frame and the two queries before the change give the physics side every chance to keep an
  // earlier state; the query after the change must not answer from it.
  world.RunFrames(1);
  // The ray is 1 m off the centre in x and z on purpose. Through the middle it would still hit a
  // box that was turned, shrunk or scaled down, and those cases would show nothing.
  ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 1), kDown));
  ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 1), kDown));  // nothing changed: the same answer
  GetParam().change(box, holder.transform());
  EXPECT_EQ(Physics::Raycast(Vec3(1, 5, 1), kDown), GetParam().hitAfter);
}

// The box reaches 2 m each way from the origin in x and z. Turned a quarter about z, or shrunk to
// 1 m, it reaches only 0.5 m in x, and under a parent scaled by 0.2 only 0.4 m, so the ray at x =
// 1 passes it. "Nothing" is the control that must still hit.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeBetweenQueriesTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](BoxCollider&, Transform&) {}, true},
        ChangeCase{"Moved", [](BoxCollider& b, Transform&) { b.transform().SetPosition(Vec3(50, 0, 0)); }, false},
        ChangeCase{"ParentMoved", [](BoxCollider&, Transform& h) { h.SetPosition(Vec3(50, 0, 0)); }, false},
        ChangeCase{"Turned", [](BoxCollider& b, Transform&) { b.transform().SetLocalEulerAngles(Vec3(0, 0, 90)); }, false},
        ChangeCase{"Shrunk", [](BoxCollider& b, Transform&) { b.SetSize(Vec3(1, 1, 1)); }, false},
        ChangeCase{"ScaledDown", [](BoxCollider&, Transform& h) { h.SetLocalScale(Vec3(0.2f)); }, false},
        ChangeCase{"OffCentre", [](BoxCollider& b, Transform&) { b.SetCenter(Vec3(-10, 0, 0)); }, false},
        ChangeCase{"NowATrigger", [](BoxCollider& b, Transform&) { b.SetIsTrigger(true); }, false},
        ChangeCase{"IgnoresRaycasts", [](BoxCollider& b, Transform&) { b.gameObject().SetLayer(Layers::IgnoreRaycast); }, false},
        ChangeCase{"Disabled", [](BoxCollider& b, Transform&) { b.SetEnabled(false); }, false},
        ChangeCase{"ParentDeactivated", [](BoxCollider&, Transform& h) { h.gameObject().SetActive(false); }, false},
        ChangeCase{"Reparented", [](BoxCollider& b, Transform&) {
          GameObject& far = CreateGameObject("Far");
          far.transform().SetPosition(Vec3(50, 0, 0));
          // With false the box keeps its local offset and so jumps to the new parent at x = 50. If
          // it kept its world position instead, the ray would still hit.
          b.transform().SetParent(&far.transform(), false);
        }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, ZeroDirectionOrDistanceHitsNothing) {
  MakeGroundBox(0);
  // The ground lies right below, so the misses come from the zero arguments alone.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0)));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), kDown, 0));
}

TEST_F(QueryTest, OverlapSphereListsEachColliderItTouchesOnce) {
  QueryScene scene;
  Rigidbody& body = MakeCrate(Vec3(0, 0.5f, 0));
  GameObject& head = CreateGameObject("Head", &body.transform());
  head.transform().SetLocalPosition(Vec3(0, 0, 0.8f));
  SphereCollider& horns = head.AddComponent<SphereCollider>(0.3f);
  auto* crateBox = body.gameObject().GetComponent<BoxCollider>();
  auto contains = [](const std::vector<Collider*>& v, const Collider* c) {
    // Counts instead of merely looking for the collider, so one that is listed twice shows up as
    // 2.
    return std::count(v.begin(), v.end(), c);
  };

  // The crate's top edge is 0.2 m from the sphere's centre. The head's centre is sqrt(0.7 * 0.7 +
  // 0.3 * 0.3) = 0.76 m away, less than the two radii, 0.9, together. Both parts of the one body
  // must therefore be listed.
  const auto near = Physics::OverlapSphere(Vec3(0, 1.2f, 0.5f), 0.6f);
  EXPECT_EQ(contains(near, crateBox), 1);
  EXPECT_EQ(contains(near, &horns), 1);
  EXPECT_EQ(contains(near, scene.ground), 0);  // 0.6 from y = 0 at 1.2: clear of it

  // This sphere also reaches into the crate, which the mask leaves out, so a single entry shows
  // that the layer filter works.
  const auto low = Physics::OverlapSphere(Vec3(0, 0.3f, 0), 0.5f, LayerMask::Of(Layers::Ground));
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0], scene.ground);

  // The sphere sits at the very centre of the trigger and still finds nothing until triggers are
  // asked for.
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(3, 2.5f, 0), 0.5f).empty());
  const auto zone = Physics::OverlapSphere(Vec3(3, 2.5f, 0), 0.5f, LayerMask::Everything(),
                                           QueryTriggerInteraction::Collide);
  ASSERT_EQ(zone.size(), 1u);
  EXPECT_EQ(zone[0], scene.zone);
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereWouldTouch) {
  GameObject& wall = CreateGameObject("Wall");
  wall.transform().SetPosition(Vec3(0, 0, 10));
  BoxCollider& box = wall.AddComponent<BoxCollider>(Vec3(10, 10, 1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), &hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_NEAR(hit.distance, 9.0f, 0.02f);  // face at 9.5, less the radius
  // The point is where the surfaces touch, on the wall's face, and not the sphere's centre, which
  // is at z = 9 by then.
  EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
  EXPECT_LT(glm::length(hit.normal - Vec3(0, 0, -1)), 1e-3f);
  // The limit applies to the way the centre travels: 8.5 m is short of the 9 m needed. The last
  // cast points away from the wall.
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), &hit, 8.5f));
  EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, -1), &hit));
}

}  // namespace
}  // namespace hs::test
