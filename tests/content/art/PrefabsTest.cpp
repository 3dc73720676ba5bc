// Every registered prefab, instantiated in a headless world: the parts the game's components
// look for are there, and the characters stand on the ground once physics has run.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/content/art/ContentTest.h"

namespace hs::test {
namespace {

// Counts colliders by the tag of the object that carries them, not by object name, so two
// colliders on one tagged object count as two.
int HeadColliders(GameObject& root) {
  int n = 0;
  for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
    if (c->gameObject().CompareTag(StaticObjects::Head)) ++n;
  }
  return n;
}

// Registers the prefabs on each call, so a test can run alone or in another order. An unknown name
// is reported with EXPECT, because ASSERT cannot be used in a function that returns a value; an
// empty prefab then stands in so that the returned reference still names an object. Quat(1, 0, 0,
// 0) puts w first and is the identity, so models face along their own axes.
GameObject& Spawn(const std::string& name, Vec3 at = Vec3(0)) {
  art::RegisterArtPrefabs();
  const Prefab* prefab = Prefabs::Find(name);
  EXPECT_NE(prefab, nullptr) << name;
  return Instantiate(prefab ? *prefab : Prefab(), at, Quat(1, 0, 0, 0));
}

TEST(ArtPrefabs, NamesAreUniqueAndCoverNineBullsAndBothGenders) {
  const auto names = art::ArtPrefabNames();
  // Duplicate names collapse in the set, so its size falls below that of the list if two prefabs
  // share a name.
  const std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(unique.count("Bull" + std::to_string(i)));
  for (const char* n :
       {"CivilianMale0", "CivilianFemale0", "CivilianMale3Faster", "CivilianFemale2Fast"}) {
    EXPECT_TRUE(unique.count(n)) << n;
  }
}

class EveryPrefab : public WorldTest, public testing::WithParamInterface<std::string> {};

TEST_P(EveryPrefab, HasTheHeadColliderAndAModelToDraw) {
  GameObject& o = Spawn(GetParam());
  EXPECT_EQ(o.name(), GetParam());
  EXPECT_EQ(HeadColliders(o), 1);
  EXPECT_NE(o.GetComponent<Rigidbody>(), nullptr);
  EXPECT_NE(o.GetComponent<MinimapMarker>(), nullptr);
  EXPECT_NE(o.GetComponentInChildren<Animator>(), nullptr);
  // Summed over the whole tree, since a model may be split over several renderers; a stray
  // placeholder cube of 12 triangles would not reach the limit.
  int triangles = 0;
  for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>())
    triangles += int(r->mesh->triangleCount());
  EXPECT_GT(triangles, 100);
  world.RunFrames(3);  // wakes, starts and steps without complaint
  EXPECT_FALSE(o.IsDestroying());
}

// Every character: the crowd is a group of people, not one.
std::vector<std::string> CharacterNames() {
  // The crowd is dropped by value, because it has no Rigidbody for EveryPrefab to find. A new
  // prefab name enters the suite by itself and so has to meet the same demands.
  std::vector<std::string> names = art::ArtPrefabNames();
  std::erase(names, std::string(art::kCelebratingCrowd));
  return names;
}

// The prefab name becomes the test's name unchanged. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a prefab name with a space or a dash would break
// the suite.
INSTANTIATE_TEST_SUITE_P(All, EveryPrefab, testing::ValuesIn(CharacterNames()),
                         [](const auto& info) { return info.param; });

// The parameter is a bull's index from 0 to 8. It picks the player prefab, the computer prefab and
// the row of BullLooks, so the three must keep the same order.
class Bulls : public WorldTest, public testing::WithParamInterface<int> {};

TEST_P(Bulls, PlayerBullHasItsControllerLegsAndATaggedHeadInFront) {
  GameObject& bull = Spawn(art::PlayerBullName(GetParam()));
  EXPECT_TRUE(bull.CompareTag(StaticObjects::Player));
  auto* control = bull.GetComponent<CharacterControl>();
  // ASSERT rather than EXPECT, because the pointer is dereferenced on the next line; the other
  // pointers that are followed here are guarded the same way.
  ASSERT_NE(control, nullptr);
  EXPECT_FLOAT_EQ(control->forwardSpeed, art::BullLooks()[size_t(GetParam())].forwardSpeed);
  auto* animator = bull.GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->rig, Animator::Rig::Bull);
  // Only the sum is fixed: how the four legs are shared between the two groups is left open.
  EXPECT_EQ(animator->legsA.size() + animator->legsB.size(), 4u);
  ASSERT_TRUE(animator->head);
  // The head collider sticks out ahead of the body, so a charge meets with the head first.
  float headFront = -1e9f, bodyFront = -1e9f;
  for (Collider* c : bull.GetComponentsInChildren<Collider>(true)) {
    // Reach is the world z of the collider's centre plus its extent forwards: the radius for a
    // sphere, half the height for a capsule, which is taken to lie along z. Other shapes count by
    // their centre alone. World z means "ahead" only because Spawn leaves the bull unrotated.
    float reach = c->transform().TransformPoint(c->center()).z;
    if (auto* s = dynamic_cast<SphereCollider*>(c)) reach += s->radius();
    if (auto* k = dynamic_cast<CapsuleCollider*>(c)) reach += k->height() * 0.5f;
    // The reference picks which of the two maxima this collider may raise, so one pass over the
    // tree fills both.
    float& front = c->gameObject().CompareTag(StaticObjects::Head) ? headFront : bodyFront;
    front = std::max(front, reach);
  }
  // With a head sphere centred at z 1.2 and radius 0.3, headFront is 1.5 and the body must end
  // before 1.3. Without a tagged head, headFront stays at -1e9 and the check fails.
  EXPECT_GT(headFront, bodyFront + 0.2f);
}

// The counterpart of the player's bull: it carries an agent and must lack CharacterControl.
TEST_P(Bulls, ComputerBullWalksOnAnAgentWithItsMarkerOff) {
  GameObject& bull = Spawn(art::ComputerBullName(GetParam()));
  EXPECT_TRUE(bull.CompareTag(StaticObjects::AIBull));
  EXPECT_NE(bull.GetComponent<NavAgent>(), nullptr);
  EXPECT_EQ(bull.GetComponent<CharacterControl>(), nullptr);
  EXPECT_FALSE(bull.GetComponent<MinimapMarker>()->enabled());
}

TEST_P(Bulls, StandsOnFlatGroundWithoutSinkingOrTipping) {
  GameObject& ground = CreateGameObject("ground");
  // The box is 1 high and centred at y -0.5, so its top face lies at exactly y 0, the height the
  // bull is measured against.
  ground.AddComponent<BoxCollider>(Vec3(40, 1, 40), Vec3(0, -0.5f, 0));
  // Starts 0.3 above the ground, so the bull has to fall and settle; spawned at 0 it could pass
  // without a working collider contact on the first frames.
  GameObject& bull = Spawn(art::PlayerBullName(GetParam()), {0, 0.3f, 0});
  world.RunSeconds(1.5f);
  EXPECT_NEAR(bull.transform().position().y, 0, 0.08f);
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.99 allows a
  // lean of about 8 degrees.
  EXPECT_GT(glm::dot(bull.transform().up(), kUp), 0.99f);
}

// Range leaves out its end, so this gives 0 to 8.
INSTANTIATE_TEST_SUITE_P(All, Bulls, testing::Range(0, 9));

TEST(BullLooks, NineDistinctCoatsAndAtLeastFiveHornShapes) {
  // Sets keep one copy of equal entries, so each size is the number of different looks. Colours
  // and builds are compared as exact floats: the slightest difference counts as distinct.
  std::set<std::tuple<float, float, float>> coats;
  std::set<art::HornStyle> horns;
  std::set<std::pair<float, float>> builds;
  for (const auto& look : art::BullLooks()) {
    coats.insert({look.coat.r, look.coat.g, look.coat.b});
    horns.insert(look.hornStyle);
    builds.insert({look.length, look.girth});
  }
  EXPECT_EQ(coats.size(), 9u);
  EXPECT_GE(horns.size(), 5u);
  EXPECT_GE(builds.size(), 6u);
}

class People : public WorldTest, public testing::WithParamInterface<std::string> {};

TEST_P(People, CarryTheControllerRagdollLimbsRayOriginAndAgent) {
  GameObject& person = Spawn(GetParam());
  EXPECT_TRUE(person.CompareTag(StaticObjects::Human));
  auto* control = person.GetComponent<HumanController>();
  ASSERT_NE(control, nullptr);
  // The expected gender is read from the prefab's name, so renaming a prefab without "Female" in
  // it changes what is expected here.
  EXPECT_EQ(control->gender,
            GetParam().find("Female") != std::string::npos ? Gender::Female : Gender::Male);
  ASSERT_TRUE(control->raycastPos);
  EXPECT_EQ(control->raycastPos->name(), "RaycastPos");
  ASSERT_TRUE(control->animator);
  EXPECT_EQ(control->animator->gameObject().name(), "Model");
  auto* agent = person.GetComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_GT(agent->speed, 0);
  EXPECT_FALSE(person.GetComponent<MinimapMarker>()->enabled());
  // Own collider plus five limbs and the head, each limb a separate child object.
  const auto colliders = person.GetComponentsInChildren<Collider>(true);
  EXPECT_EQ(colliders.size(), 7u);
  for (const char* limb : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
    // Limbs are looked up by name and must hang directly under the animator's transform; an extra
    // object in between fails the parent check.
    GameObject* o = FindInTree(person.transform(), limb);
    ASSERT_NE(o, nullptr) << limb;
    EXPECT_NE(o->GetComponent<Collider>(), nullptr) << limb;
    EXPECT_EQ(o->transform().parent(), &control->animator->transform()) << limb;
  }
  // The look-ahead ray starts ahead of the person's own capsule, facing the way it walks.
  auto* own = person.GetComponent<CapsuleCollider>();
  ASSERT_NE(own, nullptr);
  // Local z is compared with the capsule's radius, so the start point lies outside the person's
  // own collider and the ray does not begin within it.
  EXPECT_GT(control->raycastPos->transform().localPosition().z, own->radius());
  EXPECT_GT(glm::dot(control->raycastPos->transform().forward(), person.transform().forward()),
            0.99f);
}

// A sample, not the full list: both genders, each with a plain, a Fast and a Faster variant.
INSTANTIATE_TEST_SUITE_P(Outfits, People,
                         testing::Values("CivilianMale0", "CivilianMale1Fast",
                                         "CivilianMale3Faster", "CivilianFemale0",
                                         "CivilianFemale2Fast", "CivilianFemale3Faster"),
                         [](const auto& info) { return info.param; });

TEST(CivilianPaces, FasterVariantsRunFaster) {
  const auto& paces = art::CivilianPaces();
  // Each pace is compared with the one before, from index 1, so the table must rise strictly; two
  // equal speeds fail.
  for (size_t i = 1; i < paces.size(); ++i) EXPECT_GT(paces[i].speed, paces[i - 1].speed);
}

}  // namespace
}  // namespace hs::test
