/*
 * Bursts objects built from simple meshes and inspects the MeshFragment objects that result: their
 * number, bounds, velocity, colour and lifetime. Explode makes the shards at once and switches the
 * source object off, so tests read the starting state straight after the call and step the world
 * only to watch flight, fading and removal. Shards are looked up afresh through Shards(), and a
 * test that holds on to them past their removal uses Ref handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "kits/meshexplosion/Exploder.h"
#include "kits/meshexplosion/MeshExplosion.h"
#include "kits/meshexplosion/MeshFragment.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

class MeshExplosionTest : public test::WorldTest {
 protected:
  // A 1 m crate standing on the ground at the origin.
  GameObject& Crate(Vec4 color = {0.7f, 0.5f, 0.2f, 1}) {
    // The box is centred on its object, so a height of 0.5 puts its foot at y = 0.
    GameObject& o = CreateGameObject("crate");
    o.transform().SetPosition({0, 0.5f, 0});
    o.AddComponent<MeshRenderer>(Mesh::Box(Vec3(1)), Material::Colored(color));
    return o;
  }
  static std::vector<MeshFragment*> Shards() { return FindObjectsOfType<MeshFragment>(true); }
  static Bounds WorldBounds(const MeshFragment& f) {
    // Starting inside out lets the first vertex set both corners. A mesh without vertices would
    // return these bounds inverted.
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    const Mat4 m = f.transform().localToWorldMatrix();
    // Transforming the vertices themselves, not the corners of a local box, keeps the bounds tight
    // for a shard that has turned.
    for (const Vec3& p : f.gameObject().GetComponent<MeshRenderer>()->mesh->positions) {
      const Vec3 w = Vec3(m * Vec4(p, 1));
      b = {glm::min(b.min, w), glm::max(b.max, w)};
    }
    return b;
  }
};

TEST_F(MeshExplosionTest, CrateBurstsIntoShardsThatFlyOutAndAreAllGoneAfterTheFade) {
  GameObject& crate = Crate();
  const Ref<GameObject> crateRef = &crate;
  const Vec3 origin{0, 0, 0};  // struck at the foot
  const int made = MeshExplosion::Explode(&crate, origin, 5);

  // These plain pointers are followed only during the first quarter second, well before the fade
  // ends; later checks use just the count.
  const std::vector<MeshFragment*> shards = Shards();
  ASSERT_GT(made, 8);
  ASSERT_EQ(size_t(made), shards.size());
  EXPECT_FALSE(crate.activeSelf()) << "the original is hidden";
  EXPECT_TRUE(crateRef) << "and stays a valid object for the scene's references";

  std::vector<float> before;
  // Measured before any frame runs, and in the same order as shards, so the index pairs a shard
  // with its own starting distance.
  for (const MeshFragment* f : shards)
    before.push_back(glm::distance(f->transform().position(), origin));
  world.RunSeconds(0.25f);
  for (size_t i = 0; i < shards.size(); ++i) {
    EXPECT_GT(glm::distance(shards[i]->transform().position(), origin), before[i] + 0.3f)
        << "shard " << i;
  }

  // They never sink through the ground they burst on, and all go once faded.
  const ExplosionSettings defaults;
  // The burst came before the first frame, so the world clock doubles as the shards' age and can
  // be compared with this lifetime.
  const float life = defaults.fadeDelay + defaults.fadeDuration;
  bool allAboveGround = true;
  // Stopping 0.05 s early leaves the shards present for the count below; the 0.1 s run after it
  // then crosses the end of the fade.
  while (world.clock.time < life - 0.05) {
    for (MeshFragment* f : Shards()) allAboveGround &= WorldBounds(*f).min.y > -1e-3f;
    world.RunFrames(1);
  }
  EXPECT_TRUE(allAboveGround);
  EXPECT_EQ(Shards().size(), shards.size()) << "none goes before its fade is over";
  world.RunSeconds(0.1f);
  EXPECT_TRUE(Shards().empty());
  EXPECT_TRUE(crateRef);
}

TEST_F(MeshExplosionTest, ShardsStartAsTheObjectCutUpWhereverItStood) {
  GameObject& crate = Crate();
  crate.transform().SetPositionAndRotation({4, 1, -3}, EulerDegrees({0, 30, 15}));
  crate.transform().SetLocalScale({2, 1, 0.5f});
  // Taken before the burst, while the crate is still shown. Rotation and uneven scale make sure
  // the shards carry the full transform, not just a position.
  const Bounds whole = crate.GetComponent<MeshRenderer>()->worldBounds();
  MeshExplosion::Explode(&crate, {4, 0, -3}, 5);

  // The union of the shard bounds must equal the bounds of the whole. This holds only because no
  // frame has run and the shards have not moved yet.
  Bounds pieces{Vec3(std::numeric_limits<float>::max()),
                Vec3(std::numeric_limits<float>::lowest())};
  for (const MeshFragment* f : Shards()) {
    const Bounds b = WorldBounds(*f);
    pieces = {glm::min(pieces.min, b.min), glm::max(pieces.max, b.max)};
  }
  EXPECT_LT(glm::distance(pieces.min, whole.min), 1e-4f);
  EXPECT_LT(glm::distance(pieces.max, whole.max), 1e-4f);
}

TEST_F(MeshExplosionTest, StruckFromOneSideTheShardsFlyToTheOther) {
  // The blow lands level with the centre, 1.5 m out on the -x side, so the push is towards +x. The
  // crate is symmetric in z, so sideways velocities should nearly cancel in the mean.
  MeshExplosion::Explode(&Crate(), {-1.5f, 0.5f, 0}, 6);
  Vec3 mean(0);
  for (const MeshFragment* f : Shards()) mean += f->velocity;
  mean /= float(Shards().size());
  EXPECT_GT(mean.x, 3.0f);
  EXPECT_LT(std::abs(mean.z), 1.0f);
}

TEST_F(MeshExplosionTest, ShardsFadeSteadilyAndTurnTransparentAsTheyDo) {
  GameObject& crate = Crate({1, 0, 0, 0.8f});
  MeshExplosion::Explode(&crate, {0, 0, 0}, 4);
  // Shards are destroyed while the loop below still walks this list. A Ref then tests false and is
  // skipped, where a plain pointer would dangle.
  std::vector<Ref<MeshFragment>> shards;
  for (MeshFragment* f : Shards()) shards.push_back(f);
  std::vector<float> last(shards.size(), 0.8f);
  float lowestSeen = 1;
  bool steady = true, transparentWhileFading = true;
  while (!Shards().empty()) {
    world.RunFrames(1);
    for (size_t i = 0; i < shards.size(); ++i) {
      if (!shards[i]) continue;
      const Material& m = shards[i]->gameObject().GetComponent<MeshRenderer>()->material;
      // Alpha may hold still, as it does during the delay, or fall, but a rise between frames
      // fails. It starts from the crate's own 0.8, not from 1.
      steady &= m.color.a <= last[i] + 1e-6f;
      if (m.color.a < 0.8f) transparentWhileFading &= m.transparent;
      last[i] = m.color.a;
      lowestSeen = std::min(lowestSeen, m.color.a);
    }
    // Ends the test if shards never disappear; otherwise the loop would not finish.
    ASSERT_LT(world.clock.time, 5.0) << "shards outlived their fade";
  }
  EXPECT_TRUE(steady);
  EXPECT_TRUE(transparentWhileFading);
  EXPECT_LT(lowestSeen, 0.05f) << "faded nearly out before going";
}

TEST_F(MeshExplosionTest, NothingToShatterMakesNothingAndLogsNoWarning) {
  LogCapture log;
  EXPECT_EQ(MeshExplosion::Explode(nullptr, {0, 0, 0}, 5), 0);
  EXPECT_EQ(MeshExplosion::Explode(nullptr), 0);

  GameObject& empty = CreateGameObject("empty marker");
  // The child has no renderer either, so searching the whole tree still finds nothing to shatter.
  CreateGameObject("child", &empty.transform());
  EXPECT_EQ(MeshExplosion::Explode(&empty, {0, 0, 0}, 5), 0);
  EXPECT_TRUE(empty.activeSelf()) << "an object with nothing to shatter is left alone";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "empty marker"));

  GameObject& crate = Crate();
  EXPECT_GT(MeshExplosion::Explode(&crate), 0);
  const size_t first = Shards().size();
  EXPECT_EQ(MeshExplosion::Explode(&crate), 0) << "a hidden object shows no mesh to shatter";
  EXPECT_EQ(Shards().size(), first);

  // A few frames run first so that warnings raised later by the living shards are counted too.
  world.RunFrames(3);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(MeshExplosionTest, EveryPartOfATreeShattersInItsOwnColour) {
  GameObject& cart = CreateGameObject("cart");
  // Blue cart, green wheel and red hidden part differ in one channel each, so a shard's colour
  // tells which part it came from.
  cart.AddComponent<MeshRenderer>(Mesh::Box({2, 0.5f, 1}), Material::Colored({0, 0, 1, 1}));
  GameObject& wheel = CreateGameObject("wheel", &cart.transform());
  wheel.transform().SetLocalPosition({1, -0.3f, 0});
  wheel.AddComponent<MeshRenderer>(Mesh::Cylinder(0.3f, 0.2f, 12), Material::Colored({0, 1, 0, 1}));
  GameObject& hidden = CreateGameObject("hidden", &cart.transform());
  hidden.AddComponent<MeshRenderer>(Mesh::Sphere(), Material::Colored({1, 0, 0, 1}));
  hidden.SetActive(false);

  MeshExplosion::Explode(&cart, {0, 0, 0}, 5);
  // A set ignores how many shards a part yields: the cart gives (0, 1) and the wheel (1, 0), so
  // two entries mean both parts shattered.
  std::set<std::pair<float, float>> colours;  // (green, blue) tells the two apart
  for (const MeshFragment* f : Shards()) {
    const Vec4 c = f->gameObject().GetComponent<MeshRenderer>()->material.color;
    EXPECT_EQ(c.r, 0) << "nothing of the hidden part";
    colours.insert({c.g, c.b});
  }
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_FALSE(cart.activeSelf());
  EXPECT_TRUE(wheel.activeSelf()) << "only the root is switched off";
}

struct CapCase {
  const char* label;
  int parts;     // renderers in the tree
  int segments;  // of each sphere
  int target, cap;
  size_t expected;
};

class MeshExplosionCapTest : public MeshExplosionTest,
                             public ::testing::WithParamInterface<CapCase> {};

TEST_P(MeshExplosionCapTest, ShardCountIsBoundedByTheCap) {
  const CapCase& c = GetParam();
  GameObject& prop = CreateGameObject("prop");
  for (int i = 0; i < c.parts; ++i) {
    GameObject& part = CreateGameObject("part", &prop.transform());
    // Parts are laid out eight to a row: part 10 sits at x = 2, z = 1.
    part.transform().SetLocalPosition({float(i % 8), 1, float(i / 8)});
    part.AddComponent<MeshRenderer>(Mesh::Sphere(0.4f, c.segments, c.segments / 2));
  }
  Exploder& exploder = prop.AddComponent<Exploder>();
  exploder.settings.targetFragments = c.target;
  exploder.settings.maxFragments = c.cap;
  // The returned count and the shards found in the world must both match, so neither can drift
  // from the other.
  EXPECT_EQ(size_t(exploder.Explode()), c.expected);
  EXPECT_EQ(Shards().size(), c.expected);
  for (const MeshFragment* f : Shards()) {
    EXPECT_GT(f->gameObject().GetComponent<MeshRenderer>()->mesh->triangleCount(), 0u);
  }
}

// The smaller of target and cap decides for a single dense sphere: 24 of 48, then 48 instead of
// 200. With 60 parts and a cap of 48, or 3 parts and a cap of 2, the cap wins even though some
// parts then get no shard.
INSTANTIATE_TEST_SUITE_P(Props, MeshExplosionCapTest,
                         ::testing::Values(CapCase{"DenseSphere", 1, 96, 24, 48, 24},
                                           CapCase{"TargetAboveCap", 1, 96, 200, 48, 48},
                                           CapCase{"ManyParts", 60, 8, 24, 48, 48},
                                           CapCase{"TinyCap", 3, 16, 24, 2, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MeshExplosionTest, ExploderTunablesShapeTheBurst) {
  GameObject& crate = Crate();
  // The Explode call below is handed no settings, so the results show that it takes them from the
  // Exploder on the object.
  Exploder& exploder = crate.AddComponent<Exploder>();
  exploder.force = 2;
  exploder.settings.fadeDelay = 0;
  exploder.settings.fadeDuration = 1;
  exploder.settings.groundFromBounds = false;
  // Used because the ground is no longer taken from the object's bounds. Ground at the crate's
  // foot would stop the shards before they fell below -1.
  exploder.settings.groundHeight = -100;
  exploder.settings.upKick = 0;
  exploder.settings.speedSpread = 0;
  EXPECT_GT(MeshExplosion::Explode(&crate, {0, 0.5f, 0}, 2), 0);
  // Without upward kick or random spread, the speed equals the force passed in, whatever direction
  // a shard takes.
  for (const MeshFragment* f : Shards()) EXPECT_NEAR(glm::length(f->velocity), 2, 1e-4f);

  // With no delay and a one second fade, 0.95 s is just before removal and the further 0.2 s goes
  // past it.
  world.RunSeconds(0.95f);
  ASSERT_FALSE(Shards().empty());
  for (const MeshFragment* f : Shards()) {
    EXPECT_LT(f->transform().position().y, -1.0f) << "with the ground far below, shards fall";
  }
  world.RunSeconds(0.2f);
  EXPECT_TRUE(Shards().empty());
}

}  // namespace
}  // namespace hs
