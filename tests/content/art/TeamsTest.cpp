// The human side's people as prefabs: the teams, the dancing crowd and the stadium's
// destination marker.
#include <gtest/gtest.h>

#include <set>

#include "content/art/ArtPrefabs.h"
#include "content/art/Teams.h"
#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/HumanPlayer.h"
#include "game/core/StaticObjects.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

// A missing prefab is reported and replaced by an empty one, so the caller still gets a valid
// reference and fails on its own checks. Instantiate is given no world, so a test must have one
// alive before calling this.
GameObject& Spawn(const std::string& name) {
  art::RegisterArtPrefabs();
  const Prefab* prefab = Prefabs::Find(name);
  EXPECT_NE(prefab, nullptr) << name;
  return Instantiate(prefab ? *prefab : Prefab(), Vec3(0), Quat(1, 0, 0, 0));
}

TEST(Teams, AtLeastSixTeamsEachInAKitOfItsOwn) {
  const auto& teams = art::TeamLooks();
  ASSERT_GE(teams.size(), 6u);
  std::set<std::string> names;
  // A kit is the shirt colour and the stripe colour together: two teams may share a shirt as long
  // as their stripes differ.
  std::set<std::tuple<float, float, float, float, float, float>> kits;
  for (const art::TeamLook& t : teams) {
    names.insert(t.name);
    kits.insert(
        {t.person.top.r, t.person.top.g, t.person.top.b, t.stripe.r, t.stripe.g, t.stripe.b});
  }
  EXPECT_EQ(names.size(), teams.size());
  EXPECT_EQ(kits.size(), teams.size()) << "two teams wear the same jersey";
  int women = 0;
  // The comparison adds 1 for a woman and 0 otherwise. The two limits below then demand at least
  // one team of each gender.
  for (const art::TeamLook& t : teams) women += t.person.gender == Gender::Female;
  EXPECT_GT(women, 0);
  EXPECT_LT(women, int(teams.size()));
}

// The parameter is an index into TeamLooks, which also selects the prefab through TeamPlayerName.
class TeamPlayer : public WorldTest, public testing::WithParamInterface<int> {};

TEST_P(TeamPlayer, IsAPlayerWhoseLimbsWaitForTheFall) {
  GameObject& p = Spawn(art::TeamPlayerName(GetParam()));
  EXPECT_TRUE(p.CompareTag(StaticObjects::Player));
  EXPECT_EQ(p.layer(), Layers::Player);
  auto* player = p.GetComponent<HumanPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_NE(p.GetComponent<HumanPlayerInput>(), nullptr);
  EXPECT_EQ(player->gender, art::TeamLooks()[size_t(GetParam())].person.gender);
  ASSERT_TRUE(player->animator);
  ASSERT_TRUE(player->rootObj);
  EXPECT_TRUE(player->rootObj->transform().IsChildOf(p.transform()));
  // The colliders are looked at after two frames, so the checks cover the state in which the
  // player runs and not just the one in which it was built.
  world.RunFrames(2);
  // Running, the capsule is the only collider; every limb waits on the ragdoll layer.
  int limbs = 0;
  for (Collider* c : p.GetComponentsInChildren<Collider>(true)) {
    // Comparing addresses tells the player's own collider from those on child objects, whatever
    // the children are called.
    if (&c->gameObject() == &p) {
      EXPECT_TRUE(c->enabled());
      continue;
    }
    ++limbs;
    EXPECT_FALSE(c->enabled()) << c->gameObject().name();
    EXPECT_EQ(c->gameObject().layer(), Layers::Ragdoll);
    EXPECT_EQ(c->attachedRigidbody(), nullptr) << "a limb with a body of its own falls apart";
  }
  EXPECT_EQ(limbs, 6) << "torso, head, two arms, two legs";
  // The body must be left to the physics while the player runs; a kinematic one would not respond
  // to forces.
  EXPECT_FALSE(p.GetComponent<Rigidbody>()->isKinematic());
}

// The upper bound comes from the table, so a new team is tested without a change here.
INSTANTIATE_TEST_SUITE_P(All, TeamPlayer,
                         testing::Range(0, static_cast<int>(art::TeamLooks().size())));

TEST(CelebratingCrowd, PeopleFromEveryTeamDancingInARingFacingIn) {
  // A plain TEST has no fixture to supply a world, so it is made here, ahead of Spawn.
  World world;
  GameObject& crowd = Spawn(art::kCelebratingCrowd);
  world.RunFrames(10);
  const auto dancers = crowd.GetComponentsInChildren<Animator>();
  ASSERT_GE(dancers.size(), art::TeamLooks().size());
  std::set<int> dances;
  for (Animator* a : dancers) {
    dances.insert(a->GetInteger("dancing"));
    // The person is the parent of its animator. The crowd stands at the origin, so a normalised
    // position points outwards, and facing in gives a dot product near -1: someone at (3, 0, 0)
    // must look along (-1, 0, 0). A dancer on the very centre gives NaN, which fails the
    // comparison too.
    const Transform& person = *a->transform().parent();
    EXPECT_LT(glm::dot(person.forward(), glm::normalize(person.position())), -0.99f) << "faces in";
  }
  // Equality of sets asks for two things: each of the three dances is used, and nobody is left at
  // another value such as 0.
  EXPECT_EQ(dances, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(crowd.GetComponentsInChildren<Rigidbody>().size(), 0u) << "nothing to push about";
}

TEST(CheckpointMarker, IsAHiddenTriggerWithAnIconForTheMap) {
  World world;
  GameObject& marker = art::BuildCheckpointMarker("EndPoint");
  EXPECT_TRUE(marker.CompareTag(StaticObjects::Checkpoint));
  // The object's active flag and the icon's enabled flag are separate, and both must be off:
  // activating the marker alone does not show the icon.
  EXPECT_FALSE(marker.activeSelf());
  auto* box = marker.GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  auto* icon = marker.GetComponentInChildren<MinimapMarker>(true);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->enabled()) << "the level shows it at play";
}

}  // namespace
}  // namespace hs::test
