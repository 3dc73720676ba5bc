/*
 * Drives the bull with a stick, charges and keys, and checks how it moves, what its head knocks
 * down or shatters, and what that pays. A test builds the bull and its obstacles, sets the stick
 * with Steer, which holds until changed, and steps the world in 0.02 s frames of one physics step.
 * Results come from the rigidbody and animator, the kill counter, the profile's coins and cash,
 * and Listen, which counts the clips still sounding. Timing matters throughout: the stick is read
 * one frame before it moves the bull, and hits and charges take control away for about a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/HeadHitReceiver.h"
#include "kits/meshexplosion/MeshFragment.h"
#include "tests/game/actors/ActorScenes.h"

namespace hs::test {
namespace {

// Heading in degrees: 0 facing +z, 90 facing +x, so a right turn is positive. The result wraps at
// 180, which the turns of 50 degrees measured here stay clear of.
float Yaw(const Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Open space with nothing to rub against: only the bull's own rules change its velocity.
class BullInSpace : public ActorTest {
 protected:
  // With no gravity the bull needs no ground and hangs at the height it was placed at.
  BullInSpace() { Physics::SetGravity(Vec3(0)); }
};

// ---- steering -----------------------------------------------------------------------------

struct StickCase {
  const char* name;
  // Stick deflection: positive drives forward, negative backs up.
  float z;
  float speed;  // along the bull's forward, m/s
  // Whether the animator should be told the bull stands idle.
  bool idle;
};
// gtest finds this through the argument's type, so it has to stay in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes, including those of a pointer.
void PrintTo(const StickCase& c, std::ostream* os) {
  *os << c.name;
}

class Steering : public BullInSpace, public ::testing::WithParamInterface<StickCase> {};

// The bull has no run-up: after the two lead-in frames its velocity must already be the full
// expected speed. The 50 frames measured make one second, so metres travelled equal metres per
// second.
TEST_P(Steering, GroundSpeedFollowsTheStickAtOnce) {
  const StickCase c = GetParam();
  CharacterControl& bull = Bull(Vec3(0));
  auto& footsteps = bull.gameObject().AddComponent<AudioSource>();
  bull.footstepAudioSource = footsteps;
  Steer(Vec3(0, 0, c.z));
  world.RunFrames(2);  // the first frame reads the stick, the next step moves

  const Vec3 start = bull.transform().position();
  world.RunFrames(50);
  const float travelled = glm::dot(bull.transform().position() - start, kForward);
  EXPECT_NEAR(travelled, c.speed * 1.0f, 1e-3f) << "one second of steps";
  EXPECT_NEAR(glm::dot(bull.rb->velocity(), kForward), c.speed, 1e-4f);
  EXPECT_EQ(bull.animator->GetBool(StaticObjects::isIdle), c.idle);
  // The animator gets the deflection after reverse is quartered but before the dead zone is
  // applied: at 0.01 the bull stands idle, yet `walk` is still 0.01.
  const float walk = c.z < 0 ? c.z * 0.25f : c.z;
  EXPECT_FLOAT_EQ(bull.animator->GetFloat(StaticObjects::walk), walk);
  // Footsteps are as loud as the share of full speed, whatever the direction: 0.25 at full
  // reverse.
  EXPECT_NEAR(footsteps.volume(), std::abs(c.speed) / bull.forwardSpeed, 1e-4f);
}

// Speed is 20 times the deflection, and reverse is quartered first: -1 becomes -0.25 and gives -5.
// The dead zone, whose edge lies between 0.01 and 0.02, is applied to the quartered value. So
// -0.04 becomes -0.01 and stops the bull, while -0.08 becomes -0.02 and moves it at -0.4.
INSTANTIATE_TEST_SUITE_P(
    Bull, Steering,
    ::testing::Values(StickCase{"FullForward", 1, 20, false},
                      StickCase{"HalfForward", 0.5f, 10, false},
                      StickCase{"FullReverseIsAQuarter", -1, -5, false},
                      StickCase{"HalfReverse", -0.5f, -2.5f, false},
                      StickCase{"InsideTheDeadZone", 0.01f, 0, true},
                      StickCase{"JustPastTheDeadZone", 0.02f, 0.4f, false},
                      StickCase{"SmallReverseQuarteredIntoTheDeadZone", -0.04f, 0, true},
                      StickCase{"ReversePastTheDeadZone", -0.08f, -0.4f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The dead zone cases above start from rest; here the bull is running at 20 m/s and must not
// coast. Two frames are enough, one to read the stick and one to step, and the velocity is
// compared exactly.
TEST_F(BullInSpace, StickInsideTheDeadZoneStopsARunningBullAtOnce) {
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));
  world.RunFrames(5);
  ASSERT_NEAR(bull.rb->velocity().z, 20, 1e-4f);
  Steer(Vec3(0, 0, 0.01f));
  world.RunFrames(2);
  EXPECT_EQ(bull.rb->velocity(), Vec3(0));
  EXPECT_TRUE(bull.animator->GetBool(StaticObjects::isIdle));
}

struct TurnCase {
  const char* name;
  float x;
  float degreesPerSecond;  // positive turns right
};
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class Turning : public BullInSpace, public ::testing::WithParamInterface<TurnCase> {};

// Full deflection turns at 100 degrees per second, so 25 frames give 50 degrees, and 0.02 gives 1.
// There are no lead-in frames as in Steering: losing even one would leave 48 degrees, far outside
// the tolerance.
TEST_P(Turning, SidewaysDeflectionTurnsTheHeading) {
  const TurnCase c = GetParam();
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(c.x, 0, 0));
  world.RunFrames(25);  // half a second
  EXPECT_NEAR(Yaw(bull.transform()), c.degreesPerSecond * 0.5f, 1e-2f);
  // The heading kept in `targetRotation` and the body's real rotation are separate values, and
  // must agree after the turn.
  EXPECT_NEAR(Yaw(bull.transform()),
              glm::degrees(std::atan2((bull.targetRotation * kForward).x,
                                      (bull.targetRotation * kForward).z)),
              1e-3f)
      << "the body is turned to the heading the camera reads";
}

INSTANTIATE_TEST_SUITE_P(Bull, Turning,
                         ::testing::Values(TurnCase{"FullRight", 1, 100},
                                           TurnCase{"FullLeft", -1, -100},
                                           TurnCase{"InsideTheDeadZone", 0.01f, 0},
                                           TurnCase{"JustPastTheDeadZone", 0.02f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- charge -------------------------------------------------------------------------------

class Braking : public BullInSpace, public ::testing::WithParamInterface<float> {};

// The stick stays fully forward throughout, so what slows the bull is the charge and not a
// released stick. Times count from Attack in frames of 0.02 s.
TEST_P(Braking, AChargeBrakesForTenFramesThenStopsDead) {
  const float stopSpeed = GetParam();
  CharacterControl& bull = Bull(Vec3(0));
  bull.stopSpeed = stopSpeed;
  Steer(Vec3(0, 0, 1));
  world.RunFrames(3);
  ASSERT_NEAR(bull.rb->velocity().z, 20, 1e-4f);

  bull.Attack(false);
  // Checked before a frame has run: Attack itself takes the control away and sets the trigger.
  EXPECT_FALSE(bull.canRun);
  EXPECT_TRUE(bull.animator->GetTrigger(StaticObjects::attack));
  // `stopSpeed` is taken off once per frame. At 3 the speeds are 17, 14 and so on down to 2 at the
  // sixth frame, then held at 0 instead of turning negative. At 0 the bull keeps its 20 m/s
  // through nine frames, which makes the dead stop of the tenth visible.
  for (int frame = 1; frame <= 9; ++frame) {
    world.RunFrames(1);
    EXPECT_NEAR(bull.rb->velocity().z, std::max(0.0f, 20 - stopSpeed * frame), 1e-4f) << frame;
  }
  world.RunFrames(1);
  EXPECT_EQ(bull.rb->velocity(), Vec3(0)) << "the tenth frame stops dead";
  EXPECT_FLOAT_EQ(bull.animator->GetFloat(StaticObjects::walk), 0);

  // Ten frames have passed; 35 more make 0.9 s, and the 10 after that 1.1 s, so the two checks
  // stand on either side of the one-second mark.
  world.RunFrames(35);  // 0.9 s after the charge
  EXPECT_FALSE(bull.canRun);
  world.RunFrames(10);
  EXPECT_TRUE(bull.canRun) << "control comes back one second after the charge";
  EXPECT_NEAR(bull.rb->velocity().z, 20, 1e-4f) << "and the stick drives again";
  // Braking works on the velocity and must leave the configured speed as it was.
  EXPECT_FLOAT_EQ(bull.forwardSpeed, 20);
}

// The names come from a two-way choice, and gtest refuses duplicate test names, so a third speed
// needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Bull, Braking, ::testing::Values(0.0f, 3.0f), [](const auto& info) {
  return info.param == 0 ? "StopSpeedZero" : "StopSpeedThree";
});

// Each wait of 1.2 s outlasts the second without control, so the key press meets a bull that can
// charge again. The single Listen at the end covers both charges, because a clip started earlier
// is still sounding until the test mixes it away.
TEST_F(BullInSpace, TheAttackButtonAndKeyMNeverCrash) {
  CharacterControl& bull = Bull(Vec3(0));
  bull.Attack(false);
  world.RunSeconds(1.2f);
  EXPECT_TRUE(bull.canRun);
  Input::Get().InjectKey(Key::M, true);
  world.RunFrames(1);
  EXPECT_FALSE(bull.canRun) << "M charges";
  Input::Get().InjectKey(Key::M, false);
  world.RunSeconds(1.2f);
  EXPECT_TRUE(bull.canRun);
  EXPECT_EQ(Listen().crash, 0);
}

// ---- what the head hits -------------------------------------------------------------------

GameObject& Crate(ActorTest& t, Vec3 position) {
  // A one-metre prop. Unlike the boxes that stand in for people it also has a mesh, since it is
  // meant to break into fragments.
  GameObject& prop = t.Box("crate", StaticObjects::Exploder, position, Vec3(1));
  prop.AddComponent<MeshRenderer>(Mesh::Box(Vec3(1)));
  return prop;
}

struct HitCase {
  const char* name;
  Tag tag;  // of the thing in the way
  bool headTagged;  // the bull's head collider carries "Head"
  bool reverse;     // the bull backs into it, so only its body touches
  // Whether the contact should score.
  bool counts;
};
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.name;
}

class HeadRule : public BullInSpace, public ::testing::WithParamInterface<HitCase> {};

// The person here is a plain box with the Human tag, so the outcome rests on the tags and on which
// collider touches. A person pays 100 coins and a kill, a prop 100 cash and a crash sound.
TEST_P(HeadRule, OnlyTheHeadKnocksDownOrShatters) {
  const HitCase c = GetParam();
  const bool person = c.tag == StaticObjects::Human;
  // The thing's near face is 3.5 m from the bull's centre. The head reaches 1.8 m forward, leaving
  // 1.7 m to run; the body reaches 1.2 m back, leaving 2.3 m, which reversing at 5 m/s covers well
  // within the 0.9 s.
  const Vec3 where(0, 0, c.reverse ? -4.0f : 4.0f);
  GameObject& thing = person ? Box("person", c.tag, where, Vec3(1)) : Crate(*this, where);
  Bull(Vec3(0), c.headTagged);
  Steer(Vec3(0, 0, c.reverse ? -1.0f : 1.0f));
  world.RunSeconds(0.9f);  // reversing covers 4.5 m: into the thing
  // Driving forward, the hit comes after about 0.1 s and stops the bull for a second. Letting go
  // at 0.9 s keeps it from setting off again into the same thing. The wait that follows leaves
  // time for the delayed shatter and crash sound.
  Steer(Vec3(0));
  world.RunSeconds(1.2f);

  if (person) {
    EXPECT_EQ(gm->killsCounter, c.counts ? 1 : 0);
    EXPECT_EQ(profile().GetCoins(), c.counts ? 100 : 0);
    EXPECT_EQ(Listen().bullHit, c.counts ? 1 : 0);
  } else {
    EXPECT_EQ(thing.activeSelf(), !c.counts) << "a shattered prop is gone";
    EXPECT_EQ(profile().GetCash(), c.counts ? 100 : 0);
    EXPECT_EQ(Listen().crash, c.counts ? 1 : 0);
  }
}

// The two ways of not counting are kept apart: an untagged head still meets the thing with its
// sphere, while a bull backing in has its tag but touches with its body.
INSTANTIATE_TEST_SUITE_P(
    Bull, HeadRule,
    ::testing::Values(HitCase{"HeadIntoPerson", StaticObjects::Human, true, false, true},
                      HitCase{"UntaggedHeadIntoPerson", StaticObjects::Human, false, false, false},
                      HitCase{"BodyBacksIntoPerson", StaticObjects::Human, true, true, false},
                      HitCase{"HeadIntoProp", StaticObjects::Exploder, true, false, true},
                      HitCase{"UntaggedHeadIntoProp", StaticObjects::Exploder, false, false, false},
                      HitCase{"BodyBacksIntoProp", StaticObjects::Exploder, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// RunUntil returns on the frame of the hit, so the zero velocity is part of the hit itself. The
// stick stays forward for five more frames to show that it is ignored.
TEST_F(BullInSpace, APersonHitStopsTheBullForASecondWithEffectsAndCheer) {
  Box("person", StaticObjects::Human, Vec3(0, 0, 4), Vec3(1));
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));
  ASSERT_TRUE(world.RunUntil([&] { return gm->killsCounter > 0; }, 2));
  const Vec3 hitAt = bull.transform().position();
  EXPECT_EQ(bull.rb->velocity(), Vec3(0));
  world.RunFrames(5);
  EXPECT_LE(bull.transform().position().z, hitAt.z + 1e-3f) << "the held stick drives no more";
  Steer(Vec3(0));
  EXPECT_FALSE(bull.canRun);
  // The person's near face is at z 3.5. A step at 20 m/s covers 0.4 m, so the head may be that
  // deep when the contact is found; half of that, 0.2 m, fits the 0.25 m allowed for the effect's
  // position.
  EXPECT_TRUE(gm->bullHitPS->GetComponent<ParticleSystem>()->isPlaying());
  // Midway between the surfaces of a contact the head made at 20 m/s.
  EXPECT_NEAR(gm->bullHitPS->transform().position().z, 3.5f, 0.25f) << "at the contact";
  EXPECT_TRUE(sound().IsRoutineRunning(sound().crowdCheerRoutine));
  EXPECT_EQ(profile().GetCoins(), 100);

  // With the five frames above this makes 0.9 s since the hit, and the next wait 1.1 s: control is
  // still gone at the first check and back at the second.
  world.RunSeconds(0.8f);
  EXPECT_FALSE(bull.canRun);
  world.RunSeconds(0.2f);
  EXPECT_TRUE(bull.canRun);
  EXPECT_EQ(Listen().crash, 0) << "a knock-down is no crash";
}

// Losing control marks the moment of the hit. From there the prop is looked at after 0.2, 0.3 and
// 0.55 s: whole and unpaid, then gone and paid but silent, then heard.
TEST_F(BullInSpace, AProppedHitShattersAfterAQuarterSecondAndCrashesAtHalf) {
  GameObject& crate = Crate(*this, Vec3(0, 0, 4));
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));
  ASSERT_TRUE(world.RunUntil([&] { return !bull.canRun; }, 2));
  Steer(Vec3(0));
  EXPECT_TRUE(crate.activeSelf());
  world.RunSeconds(0.2f);
  EXPECT_TRUE(crate.activeSelf());
  EXPECT_EQ(profile().GetCash(), 0);
  world.RunSeconds(0.1f);
  EXPECT_FALSE(crate.activeSelf());
  EXPECT_FALSE(FindObjectsOfType<MeshFragment>().empty()) << "shards fly";
  EXPECT_EQ(profile().GetCash(), 100);
  // Listening moves the voices on by one sample of a clip `kFrequency` samples long, so this early
  // check does not use up what the later one counts.
  EXPECT_EQ(Listen().crash, 0);
  world.RunSeconds(0.25f);
  EXPECT_EQ(Listen().crash, 1) << "half a second after the hit";
  EXPECT_EQ(gm->killsCounter, 0);
}

struct StoppedCase {
  const char* name;
  Tag tag;
  // Whether the head's contact should score although the bull is already stopped.
  bool counts;
};
void PrintTo(const StoppedCase& c, std::ostream* os) {
  *os << c.name;
}

class StoppedHeadHit : public BullInSpace, public ::testing::WithParamInterface<StoppedCase> {};

// A charge takes control away before the contact, so the head arrives while `canRun` is false. In
// that state a person still counts, but a prop neither breaks nor pays.
TEST_P(StoppedHeadHit, CountsAPersonButNotAProp) {
  const StoppedCase c = GetParam();
  const bool person = c.tag == StaticObjects::Human;
  GameObject& thing =
      person ? Box("person", c.tag, Vec3(0, 0, 4), Vec3(1)) : Crate(*this, Vec3(0, 0, 4));
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));
  // Two frames bring the bull to speed and carry it 0.8 m at most, so the head is still short of
  // the thing, 1.7 m away at the start, when the charge begins.
  world.RunFrames(2);
  bull.Attack(false);  // stopped; the charge carries the head on into the thing
  Steer(Vec3(0));
  world.RunFrames(10);
  // Long enough for a shatter at a quarter second or a crash sound at half a second to have shown
  // up, had the hit set them off.
  world.RunSeconds(1.2f);

  EXPECT_EQ(gm->killsCounter, c.counts ? 1 : 0);
  EXPECT_EQ(profile().GetCoins(), c.counts ? 100 : 0);
  EXPECT_EQ(sound().IsRoutineRunning(sound().crowdCheerRoutine), c.counts);
  EXPECT_TRUE(thing.activeSelf()) << "a prop struck while stopped stays whole";
  EXPECT_EQ(profile().GetCash(), 0);
  const Heard h = Listen();
  EXPECT_EQ(h.crash, 0);
  EXPECT_EQ(h.bullHit, c.counts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bull, StoppedHeadHit,
                         ::testing::Values(StoppedCase{"Person", StaticObjects::Human, true},
                                           StoppedCase{"Prop", StaticObjects::Exploder, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- gifts --------------------------------------------------------------------------------

TEST_F(BullInSpace, EachGiftPaysCoinsOrCashNeverBoth) {
  // Must stay below 10: Listen reads the count from a single decimal digit, and a tenth pick-up
  // sound would carry into the digit of the next clip.
  constexpr int kGifts = 8;
  std::vector<GameObject*> gifts;
  for (int i = 0; i < kGifts; ++i) {
    // Triggers, so the bull runs through them without being stopped. They stand 3 m apart while a
    // frame covers 0.4 m; the last, at z 25, is reached after about 60 frames, well inside the
    // limit of 150.
    gifts.push_back(&Box("gift", StaticObjects::Gift, Vec3(0, 0, 4.0f + 3.0f * i), Vec3(1), true));
  }
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));

  int picked = 0, coinGifts = 0, cashGifts = 0;
  Vec3 firstEffectAt(0), bullAtFirst(0);
  for (int frame = 0; frame < 150 && picked < kGifts; ++frame) {
    // Read before the frame so that the difference afterwards is what this one frame paid.
    const int coins = profile().GetCoins(), cash = profile().GetCash();
    world.RunFrames(1);
    int hidden = 0;
    // A taken gift is deactivated, so the inactive ones are the total taken so far, and the rise
    // since the last frame tells whether this frame took one.
    for (GameObject* g : gifts) hidden += g->activeSelf() ? 0 : 1;
    const int newly = hidden - picked;
    ASSERT_LE(newly, 1) << "gifts are far enough apart to take one at a time";
    const int dCoins = profile().GetCoins() - coins, dCash = profile().GetCash() - cash;
    if (newly == 0) {
      EXPECT_EQ(dCoins + dCash, 0);
      continue;
    }
    EXPECT_TRUE((dCoins == 100 && dCash == 0) || (dCoins == 0 && dCash == 100))
        << "gift " << hidden << ": coins +" << dCoins << ", cash +" << dCash;
    coinGifts += dCoins == 100;
    cashGifts += dCash == 100;
    // Both positions are noted in the frame of the first pick-up: the bull runs on, and later
    // gifts move the effect, so they could not be compared after the loop.
    if (picked == 0) {
      firstEffectAt = gm->giftPS->transform().position();
      bullAtFirst = bull.transform().TransformPoint(CharacterControl::kGiftEffectOffset);
    }
    picked = hidden;
  }
  EXPECT_EQ(picked, kGifts);
  EXPECT_GT(coinGifts, 0);
  EXPECT_GT(cashGifts, 0);
  EXPECT_EQ(Listen().gift, kGifts) << "one pick-up sound per gift";
  EXPECT_EQ(gm->giftPS->transform().parent(), nullptr) << "the effect stays where it played";
  EXPECT_LT(glm::distance(firstEffectAt, bullAtFirst), 1e-3f);
  EXPECT_TRUE(gm->giftPS->GetComponent<ParticleSystem>()->isPlaying());
}

// ---- the street bull ----------------------------------------------------------------------

class Upright : public ActorTest, public ::testing::WithParamInterface<bool> {};

// Built on ActorTest and not on BullInSpace, because tipping over needs weight and a ground to tip
// on. The bull starts with its underside resting on the ground at y 0.
TEST_P(Upright, TheStreetBullNeverTipsOver) {
  const bool keepUpright = GetParam();
  Ground();
  CharacterControl& bull = Bull(Vec3(0, 0.5f, 0));
  // Bull() freezes rotation for the other tests. Clearing that leaves KeepUpright as the one thing
  // that can hold the bull level here.
  bull.gameObject().GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::None);
  if (keepUpright) bull.KeepUpright();
  world.RunSeconds(0.5f);
  bull.Attack(false);  // while stopped nothing turns it back to its heading
  // 3000 N s on 400 kg is a sideways kick of 7.5 m/s. Applied half a metre above the centre, it
  // also rolls the body.
  bull.rb->AddForceAtPosition(Vec3(3000, 0, 0), bull.transform().position() + Vec3(0, 0.5f, 0),
                              ForceMode::Impulse);
  world.RunSeconds(0.8f);
  // The cosine of the tilt: above 0.9999 is under one degree, below 0.7 is more than 45 degrees.
  const float upness = glm::dot(bull.transform().up(), kUp);
  if (keepUpright) {
    EXPECT_GT(upness, 0.9999f);
  } else {
    EXPECT_LT(upness, 0.7f) << "the same shove rolls a bull without the freeze";
  }
  if (!keepUpright) return;
  // Together with the 0.8 s above this passes the second after the charge, so the stick works
  // again for the steering check.
  world.RunSeconds(0.3f);
  ASSERT_TRUE(bull.canRun);
  const float before = Yaw(bull.transform());
  Steer(Vec3(1, 0, 1));
  world.RunFrames(25);
  EXPECT_NEAR(Yaw(bull.transform()) - before, 50, 0.5f) << "frozen rotations still steer";
  EXPECT_GT(glm::dot(bull.rb->velocity(), bull.transform().forward()), 19.0f);
  EXPECT_GT(glm::dot(bull.transform().up(), kUp), 0.9999f);
}

// The Free run shows that the shove is strong enough to roll the bull, without which the
// KeptUpright run would prove nothing.
INSTANTIATE_TEST_SUITE_P(Bull, Upright, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KeptUpright" : "Free"; });

// The stick is left deflected after Freeze, and position and rotation are compared exactly over 20
// frames: a frozen bull may neither drive, turn nor drift.
TEST_F(BullInSpace, AFrozenBullStandsIdleWhateverTheStick) {
  CharacterControl& bull = Bull(Vec3(0));
  Steer(Vec3(0.5f, 0, 1));
  world.RunFrames(5);
  bull.Freeze();
  EXPECT_FALSE(bull.enabled());
  EXPECT_TRUE(bull.rb->isKinematic());
  EXPECT_TRUE(bull.animator->GetBool(StaticObjects::isIdle));
  EXPECT_EQ(bull.animator->GetFloat(StaticObjects::walk), 0);
  const Vec3 at = bull.transform().position();
  const Quat facing = bull.transform().rotation();
  world.RunFrames(20);
  EXPECT_EQ(bull.transform().position(), at);
  EXPECT_EQ(bull.transform().rotation(), facing);
}

// ---- seesaw riders ------------------------------------------------------------------------

// Stands in for the rider's own controller: it only records that it was struck.
class StruckRider : public Component, public HeadHitReceiver {
 public:
  int hits = 0;
  void Hit() override { ++hits; }
  bool struck() const override { return hits > 0; }
};

// The rider starts fully frozen with a drag of 5, so the looser constraints and the drag of 1
// checked at the end can come only from the hit. It happens in two stages: the strike and the
// change of layer at once, the release from the plank a moment later.
TEST_F(BullInSpace, ASeesawRiderIsKnockedOffAndThrownAwayFromTheBull) {
  GameObject& plank = CreateGameObject("plank");
  plank.transform().SetPosition(Vec3(0, 0, 4));
  GameObject& rider = CreateGameObject("rider", &plank.transform());
  rider.SetTag(StaticObjects::Seesaw);
  auto& body = rider.AddComponent<Rigidbody>(60.0f);
  body.SetConstraints(RigidbodyConstraints::FreezeAll);
  body.SetDrag(5);
  rider.AddComponent<BoxCollider>(Vec3(1));
  auto& struck = rider.AddComponent<StruckRider>();
  Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));
  ASSERT_TRUE(world.RunUntil([&] { return gm->killsCounter > 0; }, 2));
  Steer(Vec3(0));
  EXPECT_EQ(struck.hits, 1);
  EXPECT_EQ(rider.layer(), Layers::Exploder);
  EXPECT_EQ(rider.transform().parent(), &plank.transform()) << "still on the plank for 0.05 s";

  // Four frames are 0.08 s, just past the 0.05 s the rider stays on the plank.
  world.RunFrames(4);
  EXPECT_EQ(rider.transform().parent(), nullptr);
  // Free to fly and drop, not to tumble: the rider's own fall turns it onto its back.
  EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_FLOAT_EQ(body.drag(), 1);
  EXPECT_GT(body.velocity().z, 0.5f) << "pushed on, away from the bull";
  EXPECT_EQ(profile().GetCoins(), 100);
}

// A running rider carries a second collider, tagged like its body, round the same spot: the
// head meeting both in one step strikes and counts the rider once.
TEST_F(BullInSpace, ARiderMetWithTwoOfItsCollidersAtOnceCountsOnce) {
  GameObject& rider = CreateGameObject("rider");
  rider.transform().SetPosition(Vec3(0, 0, 4));
  rider.SetTag(StaticObjects::Seesaw);
  rider.AddComponent<Rigidbody>(60.0f).SetConstraints(RigidbodyConstraints::FreezeAll);
  rider.AddComponent<BoxCollider>(Vec3(1));
  GameObject& run = CreateGameObject("run", &rider.transform());
  run.SetTag(StaticObjects::Seesaw);
  // This box reaches 0.05 m further than the body's on each side, while the head covers 0.4 m in a
  // step, so it can meet both in the same one.
  run.AddComponent<BoxCollider>(Vec3(1.1f));
  auto& struck = rider.AddComponent<StruckRider>();
  Bull(Vec3(0));
  Steer(Vec3(0, 0, 1));
  ASSERT_TRUE(world.RunUntil([&] { return gm->killsCounter > 0; }, 2));
  // The stick stays forward for another 0.6 s, within the second the bull stands still, so a
  // second count could come only from the same contact.
  world.RunFrames(30);
  Steer(Vec3(0));
  EXPECT_EQ(struck.hits, 1);
  EXPECT_EQ(gm->killsCounter, 1);
}

}  // namespace
}  // namespace hs::test
