// The player's bull driven through the built arenas by the real controller and physics: it
// climbs the kerb, the barrier holds it, its head smashes a prop and its body picks up a gift.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/controls/SteeringInput.h"
#include "tests/content/art/ContentTest.h"

namespace hs::test {
namespace {

class BullDriving : public ArenaTest {
 protected:
  // Steering is shared state rather than part of the bull: the stick is set fully forward here and
  // holds until a test sets it again. Load the arena first; the bull covers ground only once the
  // test runs the world.
  GameObject& Drive(Vec3 at, float yaw) {
    GameObject& bull = Instantiate(*Prefabs::Find("Bull0"), at, EulerDegrees({0, yaw, 0}));
    SteeringInput::Current().Set({0, 0, 1});
    return bull;
  }
};

TEST_F(BullDriving, ClimbsTheKerbOntoThePavement) {
  LoadArenas(false, true);
  const Vec3 o = art::Street::kStreetOrigin;
  GameObject& bull = Drive(o + Vec3(2, 0, 0), 20);
  float highest = 0;
  // The height is sampled every 0.1 s over 1.2 s, because a bull tossed up by the kerb could be
  // back down by the end and pass a check of its last position alone.
  for (int i = 0; i < 12; ++i) {
    world.RunSeconds(0.1f);
    highest = std::max(highest, bull.transform().position().y - o.y);
  }
  const Vec3 p = bull.transform().position() - o;
  EXPECT_LT(highest, art::Street::kPavementHeight + 0.15f) << "it rolls up, it is not thrown";
  EXPECT_GT(p.x, art::Street::kRoadHalfWidth + 0.8f);
  EXPECT_NEAR(p.y, art::Street::kPavementHeight, 0.1f);
  EXPECT_GT(p.z, 12.0f);
}

TEST_F(BullDriving, ItsGallopLoopsLouderTheFasterItRuns) {
  LoadArenas(true, false);
  GameObject& bull = Drive({0, 0, 0}, 0);
  auto& control = *bull.GetComponent<CharacterControl>();
  ASSERT_TRUE(control.footstepAudioSource);
  const AudioSource& feet = *control.footstepAudioSource;
  struct Case {
    float stick, volume;
  };
  for (const Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{0, 0}}) {
    SteeringInput::Current().Set({0, 0, c.stick});
    world.RunSeconds(0.3f);
    EXPECT_NEAR(feet.volume(), c.volume, 0.05f) << "stick " << c.stick;
    EXPECT_TRUE(feet.isPlaying() && feet.loop()) << "the loop sounds on, only its volume moves";
  }
  // The last case left the volume at 0, so the gallop is brought back to full first; otherwise the
  // silence below would prove nothing. No time runs after the disabling, so that call itself must
  // mute the loop.
  SteeringInput::Current().Set({0, 0, 1});
  world.RunSeconds(0.3f);
  control.SetEnabled(false);  // as a won level freezes it
  EXPECT_EQ(feet.volume(), 0);
}

TEST_F(BullDriving, TheBarrierKeepsAChargingBullInTheRing) {
  LoadArenas(true, false);
  GameObject& bull = Drive({0, 0, 0}, 75);
  world.RunSeconds(3.0f);
  const Vec3 p = bull.transform().position();
  EXPECT_LT(glm::length(Vec2(p.x, p.z)), art::Stadium::kRingRadius);
  // The upper bound alone would also pass for a bull that never left the centre.
  EXPECT_GT(glm::length(Vec2(p.x, p.z)), art::Stadium::kRingRadius - 3) << "it ran up to the wall";
}

TEST_F(BullDriving, ItsHeadSmashesAPropAndItsBodyTakesAGift) {
  LoadArenas(true, false);
  GameObject* prop = FindInTree(stadium.root->transform(), "Prop0");
  ASSERT_NE(prop, nullptr);
  GameObject& gift = *stadium.gifts[0];
  gift.SetActive(true);
  // The gift lies on the way to the prop.
  const Vec3 target = prop->transform().position();
  // Starts 4 m short of the gift on the straight line to the prop, so one run meets the gift first
  // and then the prop.
  const Vec3 start =
      gift.transform().position() - glm::normalize(target - gift.transform().position()) * 4.0f;
  const Vec3 d = target - start;
  // Yaw is measured from +z towards +x, hence x before z: a direction of (1, 0, 0) gives 90
  // degrees, and (0, 0, 1) gives 0.
  Drive(start, glm::degrees(std::atan2(d.x, d.z)));
  ASSERT_TRUE(prop->activeInHierarchy());
  world.RunSeconds(2.0f);
  EXPECT_FALSE(gift.activeSelf());
  EXPECT_FALSE(prop->activeSelf());
}

TEST_F(BullDriving, ItsHeadKnocksDownAPersonStandingInTheWay) {
  LoadArenas(false, true);
  const Vec3 o = art::Street::kStreetOrigin;
  GameObject& person =
      Instantiate(*Prefabs::Find("CivilianMale1"), o + Vec3(0, 0, 12), Quat(1, 0, 0, 0));
  auto& control = *person.GetComponent<HumanController>();
  control.environment = Environment::Street;  // no path: it stands and waits
  Drive(o, 0);
  world.RunSeconds(2.0f);
  EXPECT_TRUE(control.isDead());
  // The person stood at 12 m, so this asks for a throw of more than 2.5 m along the charge.
  EXPECT_GT(person.transform().position().z, o.z + 14.5f) << "thrown metres away from the bull";
  // The whole figure lies on the road, not a torso dropped off a standing body.
  for (const char* part : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) {
    const Transform* t = person.transform().Find(std::string("Model/") + part);
    ASSERT_NE(t, nullptr) << part;
    EXPECT_LT(t->position().y - o.y, 0.5f) << part << " is down";
  }
}

}  // namespace
}  // namespace hs::test
