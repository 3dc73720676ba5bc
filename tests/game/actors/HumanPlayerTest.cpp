// The human player and the computer bulls through the real hub, Bullet and Detour: a small
// person built like the team players (capsule, limbs whose colliders wait for the fall) and
// bulls on navigation agents.
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/actors/AIBullController.h"
#include "game/actors/HumanPlayer.h"
#include "kits/meshexplosion/Exploder.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/game/actors/ActorScenes.h"

namespace hs::test {
namespace {

// Sets up what the player and the game manager refer to: the follow camera, the sprint bar and the
// fail text. Tests then add a player, add bulls if needed, and rebuild the mesh when bulls have to
// find their way.
class HumanPlayerTest : public ActorTest {
 protected:
  HumanPlayerTest() {
    // The virtual controls are static and outlive a test. They are cleared here and again in the
    // destructor, so a stick or button left held cannot move the next test's player.
    TouchControls::ClearVirtualControls();
    GameObject& camera = CreateGameObject("humanCamera");
    tpCamera = &camera.AddComponent<ThirdPersonCamera>();
    gm->humanCamera = &camera;
    GameObject& bar = CreateGameObject("sprintFill");
    gm->sprintFillBar = &bar.AddComponent<UiImage>();
    GameObject& fail = CreateGameObject("failReason");
    gm->failReasonText = &fail.AddComponent<Text>();
  }
  ~HumanPlayerTest() override { TouchControls::ClearVirtualControls(); }

  // A 1.8 m person at `at` facing +z: its own capsule, a torso, head, two arms and two legs
  // whose colliders are off until it falls.
  HumanPlayer& Player(Vec3 at) {
    GameObject& p = CreateGameObject("player");
    p.SetTag(StaticObjects::Player);
    p.SetLayer(Layers::Player);
    p.transform().SetPosition(at);
    // The fields of the components are filled in before EndConstruction, so the player, its
    // animator and its input are fully wired when construction ends.
    world.BeginConstruction();
    p.AddComponent<Rigidbody>(70.0f);
    p.AddComponent<CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0));
    GameObject& model = CreateGameObject("model", &p.transform());
    auto& anim = model.AddComponent<Animator>();
    anim.rig = Animator::Rig::Person;
    auto part = [&](const char* name, Vec3 pivot, Vec3 size, Vec3 centre) -> GameObject& {
      GameObject& o = CreateGameObject(name, &model.transform());
      o.SetLayer(Layers::Ragdoll);
      o.transform().SetLocalPosition(pivot);
      // The pivot is the joint and the box hangs from it. An arm has its pivot at 1.42 and its
      // centre 0.33 lower, so the box spans 0.76 to 1.42; a leg reaches from 0.9 down to the
      // ground.
      o.AddComponent<BoxCollider>(size, centre).SetEnabled(false);
      limbs.push_back(&o);
      return o;
    };
    anim.body = part("body", {0, 0, 0}, {0.42f, 0.7f, 0.26f}, {0, 1.12f, 0});
    anim.head = part("head", {0, 1.52f, 0}, Vec3(0.3f), {0, 0.14f, 0});
    anim.armsA = {part("armL", {-0.28f, 1.42f, 0}, {0.12f, 0.66f, 0.12f}, {0, -0.33f, 0})};
    anim.armsB = {part("armR", {0.28f, 1.42f, 0}, {0.12f, 0.66f, 0.12f}, {0, -0.33f, 0})};
    anim.legsA = {part("legL", {-0.11f, 0.9f, 0}, {0.15f, 0.9f, 0.15f}, {0, -0.45f, 0})};
    anim.legsB = {part("legR", {0.11f, 0.9f, 0}, {0.15f, 0.9f, 0.15f}, {0, -0.45f, 0})};
    auto& player = p.AddComponent<HumanPlayer>();
    player.animator = anim;
    // The torso is what the camera follows once the player has fallen.
    player.rootObj = anim.body;
    player.rotateTarget = &tpCamera->gameObject();
    auto& input = p.AddComponent<HumanPlayerInput>();
    input.tpCamera = tpCamera;
    world.EndConstruction();
    gm->playerObj = &p;
    tpCamera->target = &p;
    return player;
  }

  // A computer bull at `at`, released at once, chasing the player.
  AIBullController& ComputerBull(Vec3 at, float speed = 5) {
    GameObject& b = CreateGameObject("aiBull");
    b.SetTag(StaticObjects::AIBull);
    b.SetLayer(Layers::Bull);
    b.transform().SetPosition(at);
    world.BeginConstruction();
    auto& body = b.AddComponent<Rigidbody>(450.0f);
    // The agent moves the bull over the mesh, so gravity and turning by contacts are switched off.
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Centred at 0.8 and 1.2 high, the box spans y 0.2 to 1.4 and stays clear of the ground. Its
    // front is 1.2 m ahead of the bull's position.
    b.AddComponent<BoxCollider>(Vec3(1.2f, 1.2f, 2.4f), Vec3(0, 0.8f, 0));
    auto& agent = b.AddComponent<NavAgent>();
    agent.speed = speed;
    agent.radius = 1;
    b.AddComponent<Animator>().rig = Animator::Rig::Bull;
    auto& control = b.AddComponent<AIBullController>();
    world.EndConstruction();
    // Bulls have to be entered in this list by hand; several tests expect one contact to stop all
    // of them, including bulls far from the player.
    gm->aiBullsInLevel.emplace_back(&b);
    return control;
  }

  // The axes keep their values until set again or cleared, so one call holds the stick for as many
  // frames as a test runs.
  static void Push(float x, float z) {
    TouchControls::SetAxis("Horizontal", x);
    TouchControls::SetAxis("Vertical", z);
  }

  // The y of the up vector is the cosine of the tilt, so 0.9 allows a lean of about 26 degrees.
  bool Standing(const HumanPlayer& p) const { return p.transform().up().y > 0.9f; }
  // The highest point of the person's parts above the ground, by each limb's box centre.
  float HighestPart() const {
    // Starts far below any real height, so the first limb replaces it. Player must have been
    // called before, since it fills the list of limbs.
    float top = -1e9f;
    for (GameObject* limb : limbs) {
      const auto* box = limb->GetComponent<BoxCollider>();
      // The centre is local to the limb and has to be taken into world space, or a limb that has
      // turned in the fall would be measured at its joint. Standing, the highest centre is the
      // head's, at 1.52 + 0.14 = 1.66.
      top = std::max(top, limb->transform().TransformPoint(box->center()).y);
    }
    return top;
  }

  ThirdPersonCamera* tpCamera = nullptr;
  std::vector<GameObject*> limbs;
};

TEST_F(HumanPlayerTest, SprintDrainsTheBarWhichRefillsASecondAfterTheLastDrain) {
  // Wider than the usual ground, as the player sprints in one direction for about five seconds.
  Ground(Vec3(200, 1, 200));
  HumanPlayer& p = Player({0, 0, 0});
  world.RunFrames(5);
  Push(0, 1);
  TouchControls::SetButton("Sprint", true);
  world.RunFrames(10);
  ASSERT_TRUE(p.isSprinting);
  // Ten frames give nine drains of 20 * 0.02 = 0.4 each, which leaves 96.4 of 100, and the bar
  // below then shows 0.964.
  EXPECT_NEAR(p.sprintValue, 100 - 20 * 0.02f * 9, 0.5f);
  EXPECT_NEAR(gm->sprintFillBar->fillAmount, p.sprintValue / 100, 1e-4f);

  // Held on, the bar runs dry after 5 s and the sprint stops.
  ASSERT_TRUE(world.RunUntil([&] { return !p.isSprinting; }, 6));
  EXPECT_LT(p.sprintValue, 0.5f);
  EXPECT_EQ(gm->sprintFillBar->fillAmount, 0);
  // Gives the body time to slow from sprinting to its running speed while the stick is still held.
  world.RunSeconds(0.3f);
  EXPECT_NEAR(p.body()->velocity().z, p.runningSpeed, 0.5f);

  // Holding it on an empty bar sprints no more, and nothing comes back within the second
  // after the last drain; after it, 20 a second.
  world.RunSeconds(0.6f);
  EXPECT_FALSE(p.isSprinting);
  EXPECT_LT(p.sprintValue, 0.5f);
  TouchControls::SetButton("Sprint", false);
  world.RunSeconds(1);
  // Now 1.9 s have passed since the last drain. The first second gives nothing back, so 0.9 s of
  // refill at 20 a second makes 18.
  EXPECT_NEAR(p.sprintValue, 20 * 0.9f, 1.5f);
  TouchControls::SetButton("Sprint", true);
  world.RunFrames(3);
  EXPECT_TRUE(p.isSprinting);
}

TEST_F(HumanPlayerTest, ABullThatCatchesThePlayerStopsEveryBullAndTheWholeBodyFalls) {
  Ground();
  HumanPlayer& p = Player({0, 0, 0});
  AIBullController& near = ComputerBull({0, 0, -8});
  // About 28 m away, so this bull cannot be the one that touches the player; it has to be stopped
  // through the other's contact.
  AIBullController& far = ComputerBull({20, 0, 20});
  ASSERT_TRUE(nav().Rebuild());
  world.RunFrames(2);
  ASSERT_TRUE(world.RunUntil([&] { return p.isDead(); }, 10)) << "the bull never caught up";
  EXPECT_FALSE(gm->canControl);
  for (AIBullController* bull : {&near, &far}) {
    EXPECT_FALSE(bull->agent->enabled());
    EXPECT_EQ(bull->agent->speed, 0);
  }
  EXPECT_EQ(tpCamera->target.Get(), p.rootObj.Get());
  EXPECT_EQ(tpCamera->height, HumanPlayer::kCameraHeightDown);
  EXPECT_EQ(Listen().male, 1);

  // With the 0.6 s further down this comes to 3.1 s, so the two checks of the game's end lie on
  // either side of the three-second delay.
  world.RunSeconds(2.5f);
  EXPECT_FALSE(gm->isGameOver()) << "the level fails 3 s after the fall, not before";
  for (GameObject* limb : limbs) EXPECT_TRUE(limb->GetComponent<BoxCollider>()->enabled());
  // Below 0.5 the body has tipped by more than 60 degrees.
  EXPECT_LT(p.transform().up().y, 0.5f) << "the body is still upright";
  // The head's centre alone is at 1.66 on a standing person, so 0.7 is out of reach unless every
  // limb came down with the body.
  EXPECT_LT(HighestPart(), 0.7f) << "a part of the body was left standing";
  EXPECT_LT(p.transform().position().y, 0.6f) << "the body floats";

  world.RunSeconds(0.6f);
  EXPECT_TRUE(gm->isGameOver());
  EXPECT_EQ(gm->failReasonText->text, "Level Failed");
}

// A standing (or slow) player is thrown away from the bull; one running at 10 m/s or more
// falls on its own momentum.
struct PushCase {
  float speed;
  bool pushed;
};
// Runs the same collision at 0 and at 12 m/s, one on each side of the speed where the push stops
// applying.
class HumanPlayerPush : public HumanPlayerTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(HumanPlayerPush, OnlyASlowPlayerIsPushed) {
  Ground();
  HumanPlayer& p = Player({0, 0, 0});
  world.RunFrames(3);
  // A bull standing just ahead; the player is sent into it at the case's speed.
  GameObject& bull = Box("aiBull", StaticObjects::AIBull, {0, 0.8f, 1.0f}, {1.2f, 1.2f, 0.8f});
  bull.AddComponent<Rigidbody>(450.0f).SetKinematic(true);
  p.body()->SetVelocity({0, 0, GetParam().speed});
  // A standing player would never reach the bull, so the bull comes to it: at z 0.5 its face is at
  // 0.1, inside the capsule.
  if (GetParam().speed == 0) bull.GetComponent<Rigidbody>()->MovePosition({0, 0.8f, 0.5f});
  ASSERT_TRUE(world.RunUntil([&] { return p.isDead(); }, 2));
  EXPECT_EQ(p.canAddForce, GetParam().pushed);
  if (GetParam().pushed) {
    EXPECT_NEAR(glm::length(p.colForce), HumanPlayer::kPush, 1);
    // The bull is on the +z side, so the push must point to -z. With 0.9 of its length along that
    // axis it may stray by about 26 degrees.
    EXPECT_LT(p.colForce.z, -0.9f * HumanPlayer::kPush) << "pushed away from the bull";
  }
  world.RunSeconds(2);
  EXPECT_LT(HighestPart(), 0.7f);
}
INSTANTIATE_TEST_SUITE_P(Speeds, HumanPlayerPush,
                         ::testing::Values(PushCase{0, true}, PushCase{12, false}));

TEST_F(HumanPlayerTest, ABullOnAnEndedLevelChangesNothing) {
  Ground();
  HumanPlayer& p = Player({0, 0, 0});
  ComputerBull({0, 0, -6});
  ASSERT_TRUE(nav().Rebuild());
  gm->canControl = false;  // the outcome is decided: won at the last checkpoint, say
  // At 5 m/s a bull can cover 25 m in this time, far more than the 6 m between it and the player.
  world.RunSeconds(5);
  EXPECT_FALSE(p.isDead());
  EXPECT_TRUE(Standing(p));
  EXPECT_FALSE(gm->isGameOver());
}

TEST_F(HumanPlayerTest, BullsStopWhicheverHandlerRunsFirst) {
  Ground();
  HumanPlayer& p = Player({0, 0, 0});
  AIBullController& a = ComputerBull({0, 0, -8});
  AIBullController& b = ComputerBull({15, 0, 15});
  ASSERT_TRUE(nav().Rebuild());
  world.RunFrames(2);
  // The player's handler alone (the touching bull is mid-charge and ignores the contact).
  a.canColEnter = false;
  b.canColEnter = false;
  ASSERT_TRUE(world.RunUntil([&] { return p.isDead(); }, 10));
  for (AIBullController* bull : {&a, &b}) EXPECT_FALSE(bull->agent->enabled());
  world.RunSeconds(1);
  // Shows that the second bull had been moving; otherwise its standing still below would prove
  // nothing.
  EXPECT_GT(glm::distance(b.transform().position(), Vec3(15, 0, 15)), 1.0f) << "it had chased";
  const Vec3 still = b.transform().position();
  // The first second lets the bull come to rest, and the drift is measured over this one.
  world.RunSeconds(1);
  EXPECT_LT(glm::distance(b.transform().position(), still), 0.05f);
}

TEST_F(HumanPlayerTest, ABullTouchingThePlayerFirstStopsTheOthersToo) {
  Ground();
  Player({0, 0, 0});
  AIBullController& a = ComputerBull({0, 0, -8});
  AIBullController& b = ComputerBull({15, 0, 15});
  ASSERT_TRUE(nav().Rebuild());
  world.RunFrames(2);
  // The contact is made by hand and given straight to one bull's handler, so physics cannot call
  // the player's handler first. After it both agents must be off while control is still on.
  Collision touch;
  touch.gameObject = gm->playerObj.Get();
  touch.collider = gm->playerObj->GetComponent<Collider>();
  touch.contacts.push_back({Vec3(0, 1, -0.3f), Vec3(0, 0, -1)});
  a.OnCollisionEnter(touch);
  EXPECT_TRUE(gm->canControl) << "the player's own handler decides the outcome";
  for (AIBullController* bull : {&a, &b}) EXPECT_FALSE(bull->agent->enabled());
}

TEST_F(HumanPlayerTest, ABullChargesAPropInItsWayAndShattersIt) {
  Ground();
  Player({0, 0, 10});
  // Bull, barrel and player stand in one line along z, so the way to the player leads through the
  // barrel.
  GameObject& prop = Box("barrel", StaticObjects::Exploder, {0, 0.6f, 0}, {1, 1.2f, 1});
  prop.AddComponent<MeshRenderer>(Mesh::Box(Vec3(1, 1.2f, 1)), Material::Colored(Vec4(1)));
  prop.AddComponent<Exploder>();
  AIBullController& bull = ComputerBull({0, 0, -8});
  ASSERT_TRUE(nav().Rebuild());
  // The cleared flag marks the charge, and the wait ends on its first frame, so the times below
  // are counted from there.
  ASSERT_TRUE(world.RunUntil([&] { return !bull.canColEnter; }, 6)) << "it never charged";
  EXPECT_EQ(bull.agent->speed, 0);
  world.RunSeconds(0.6f);
  EXPECT_FALSE(prop.activeSelf()) << "shattered half-way through the charge";
  // By 1.1 s the charge must be over, with contacts heeded again and the agent's speed restored.
  world.RunSeconds(0.5f);
  EXPECT_TRUE(bull.canColEnter);
  EXPECT_EQ(bull.agent->speed, bull.maxSpeed);
}

TEST_F(HumanPlayerTest, CheckpointsCountUntilTheLastWinsAndAGiftInsideOnePaysToo) {
  Ground();
  StadiumPlayerLevelInfo level;
  level.checkPointPos = {Pose{{0, 0, 4}}, Pose{{0, 0, 9}}};
  gm->levelRecord = level;
  GameObject& marker = Box("endPoint", StaticObjects::Checkpoint, {0, 1, 4}, {2, 2, 2}, true);
  gm->endPointStadium = &marker;
  // The gift spans z 3.25 to 4.75 inside the marker's 3 to 5, so the player enters it a quarter of
  // a metre after the checkpoint. That is why a few more frames run before the gift is checked.
  GameObject& gift = Box("gift", StaticObjects::Gift, {0, 1, 4}, {1.5f, 2, 1.5f}, true);
  HumanPlayer& p = Player({0, 0, 0});
  const int coins = profile().GetCoins(), cash = profile().GetCash();
  Push(0, 1);
  ASSERT_TRUE(world.RunUntil([&] { return p.checkpointCounter == 1; }, 3));
  world.RunFrames(5);  // the gift's box is the smaller one
  EXPECT_FALSE(gift.activeSelf());
  // The gift may be paid in either currency, so the two balances are added before comparing.
  EXPECT_EQ(profile().GetCoins() + profile().GetCash(), coins + cash + GameManager::kPickAmount);
  EXPECT_EQ(marker.transform().position(), Vec3(0, 0, 9)) << "moved to the next checkpoint";
  EXPECT_TRUE(gm->canControl);
  ASSERT_TRUE(world.RunUntil([&] { return p.checkpointCounter == 2; }, 3));
  EXPECT_FALSE(gm->canControl);
  // After the last checkpoint there is nowhere to move the marker to, so it is hidden, and the
  // player's input is switched off with it.
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_FALSE(p.gameObject().GetComponent<HumanPlayerInput>()->enabled());
  world.RunSeconds(1);
  EXPECT_LT(glm::length(p.body()->velocity()), 0.1f) << "it stands after the walk-out";
  EXPECT_FALSE(gm->isGameOver()) << "the set-up's celebration ends the level, not the player";
}

TEST_F(HumanPlayerTest, NothingMovesBeforePlayStartsOrAfterTheOutcome) {
  Ground();
  GameObject& canvas = CreateGameObject("humanTouchCanvas");
  // An inactive touch canvas stands for a level whose play has not begun. It is handed to the game
  // manager before the player exists and made active later to start play.
  canvas.SetActive(false);
  gm->humanTouchCanvas = &canvas;
  HumanPlayer& p = Player({0, 0, 0});
  Push(0, 1);
  world.RunSeconds(1);
  EXPECT_LT(p.transform().position().z, 0.01f) << "it ran before play started";
  canvas.SetActive(true);
  world.RunSeconds(1);
  EXPECT_GT(p.transform().position().z, 3);
  // Once the outcome is decided the stick is no longer read: pulling back turns nothing.
  gm->canControl = false;
  Push(0, -1);
  world.RunSeconds(0.5f);
  // The player keeps running forward on the movement it had; a stick still being read would have
  // turned it round.
  EXPECT_GT(p.body()->velocity().z, 0);
  EXPECT_GT(p.transform().forward().z, 0.99f);
}

}  // namespace
}  // namespace hs::test
