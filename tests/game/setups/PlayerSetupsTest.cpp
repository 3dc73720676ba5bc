// The stadium and street levels of the human side, built, started, won and lost through the
// real gameplay scene: the arena, the team player and its camera, the computer bulls, the
// intro fly and the typed mission, the touch canvas, checkpoints and the finish line, the
// celebration and reward, and the bull's hit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "game/setups/CameraFly.h"
#include "game/setups/SetupSteps.h"
#include "game/setups/StadiumPlayerSetup.h"
#include "game/setups/StreetPlayerSetup.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/touchcontrols/OnScreenControls.h"
#include "tests/game/setups/PlayerLevelTest.h"

namespace hs::test {
namespace {

// Plays the human side's levels from the intro fly to the win or the loss, using the touch canvas
// or the keyboard as input. A stadium level has to get through its fly before PLAY can be pressed,
// while a street level shows its mission at once; ToPlay hides that difference from tests that run
// in both arenas. Tests of movement and of winning send the bulls away right after play starts, as
// a hit would end the level, while the losing test leaves them to hunt. Results are read from the
// hub, the saved store and the recorded events.
bool Near(Vec3 a, Vec3 b, float tolerance) {
  return glm::distance(a, b) <= tolerance;
}

const char* ArenaName(Environment e) {
  return e == Environment::Street ? "Street" : "Stadium";
}

// Counts objects by exact name. The winning tests use it to show that the celebration was built
// once, since a second one would bring a second crowd.
int CountNamed(const std::string& name) {
  int n = 0;
  World::Current().ForEachObject([&](GameObject& o) { n += o.name() == name; }, false);
  return n;
}

class PlayerArenaTest : public PlayerLevelTest, public ::testing::WithParamInterface<Environment> {
 protected:
  bool street() const { return GetParam() == Environment::Street; }
  // Returns a reference into the hub's current record, so it is good for as long as that record
  // is; entering another level calls for a new call.
  const std::vector<PrefabName>& BullNames() const {
    return street() ? gm().CurrentRecord<StreetPlayerLevelInfo>()->bulls
                    : gm().CurrentRecord<StadiumPlayerLevelInfo>()->bulls;
  }
  // To play: the street types at once; the stadium flies in first.
  void ToPlay() {
    // PLAY is on the instruction panel, which stays hidden in the stadium until the fly is over,
    // so the skip has to come first.
    if (!street()) SkipFly();
    PressPlay();
  }
};

std::string ArenaCaseName(const ::testing::TestParamInfo<Environment>& info) {
  return ArenaName(info.param);
}

// --- creation --------------------------------------------------------------------------------

TEST_P(PlayerArenaTest, TheArenaThePlayerAndTheBullsAreSetUp) {
  Boot();
  // Chosen before the level is entered, because the player is created on the way in: team 3 gives
  // Player3.
  db().SetCurrentTeam(3);
  EnterPlayer(GetParam(), 5);
  EXPECT_EQ(Shown(gm().streetEnv), street());
  EXPECT_EQ(Shown(gm().stadiumEnv), !street());
  ASSERT_TRUE(gm().playerObj);
  EXPECT_EQ(gm().playerObj->name(), "Player3");
  const Pose start = street() ? gm().CurrentRecord<StreetPlayerLevelInfo>()->playerStartPos
                              : gm().CurrentRecord<StadiumPlayerLevelInfo>()->playerStartPos;
  EXPECT_TRUE(Near(PlayerAt(), start.position, 1e-3f));

  // The human camera is the one in use, on the player; the bull camera is put away.
  EXPECT_TRUE(Shown(gm().humanCamera));
  EXPECT_FALSE(Shown(gm().bullCamera));
  EXPECT_EQ(follow().target, gm().playerObj);
  EXPECT_EQ(gm().playerObj->GetComponent<HumanPlayerInput>()->tpCamera.Get(), &follow());

  // The bulls wait, off the map, until play.
  ASSERT_EQ(gm().aiBullsInLevel.size(), BullNames().size());
  for (size_t i = 0; i < BullNames().size(); ++i) {
    EXPECT_EQ(gm().aiBullsInLevel[i]->name(), BullNames()[i]);
    // Bulls() leaves out empty entries, so its index matches that of aiBullsInLevel as long as
    // none is empty. The name check just above would already have tripped over one that was.
    EXPECT_FALSE(Bulls()[i]->enabled());
    EXPECT_FALSE(gm().aiBullsInLevel[i]->GetComponent<MinimapMarker>()->shown());
  }
  EXPECT_FALSE(Shown(gm().humanTouchCanvas));
  EXPECT_FALSE(Shown(gm().bullControlsPanel));

  if (street()) {
    const auto& record = *gm().CurrentRecord<StreetPlayerLevelInfo>();
    EXPECT_TRUE(Shown(gm().finishLine));
    EXPECT_TRUE(Near(gm().finishLine->transform().position(), record.endPointPos.position, 1e-3f));
    EXPECT_TRUE(Shown(gm().minimap));
    EXPECT_EQ(gm().minimap->GetComponent<Minimap>()->target, gm().playerObj);
    for (const std::string& gift : record.gifts) {
      EXPECT_TRUE(SetupSteps::FindSceneObject(gift, "a gift")->activeInHierarchy()) << gift;
    }
    EXPECT_FALSE(Shown(GameManager::ParentOf(gm().timerText)));
    EXPECT_TRUE(Shown(gm().instructionsPanel));
    // The street begins typing as soon as the level is built, so the text is complete without any
    // input.
    world.RunSeconds(2.5f);
    EXPECT_EQ(TextOf(gm().instructionText), StreetPlayerSetup::kInstruction);
  } else {
    const auto& record = *gm().CurrentRecord<StadiumPlayerLevelInfo>();
    EXPECT_TRUE(Shown(gm().endPointStadium));
    EXPECT_TRUE(Near(gm().endPointStadium->transform().position(), record.checkPointPos[0].position,
                     1e-3f));
    // The camera waits at the fly's start; nothing is typed yet.
    EXPECT_FALSE(Shown(gm().instructionsPanel));
    EXPECT_FALSE(follow().enabled());
    EXPECT_TRUE(
        Near(gm().humanCamera->transform().position(), record.cameraFlyStartPos.position, 1e-3f));
    // Half a second is still before the fly, which starts about one second after the level is
    // entered. An empty text here shows that the stadium does not type its mission early.
    world.RunSeconds(0.5f);
    EXPECT_EQ(TextOf(gm().instructionText), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Arenas, PlayerArenaTest,
                         ::testing::Values(Environment::Stadium, Environment::Street),
                         ArenaCaseName);

// --- the intro fly ---------------------------------------------------------------------------

// However the fly ends — by itself, skipped in flight, skipped in the second after arrival —
// the mission is typed once, and the follow camera takes over.
struct FlyCase {
  const char* name;
  float skipAt;  // seconds after the fly began; negative: never skipped
};

// Each case takes one of the ways a fly can end and then goes through the same final checks, so a
// difference between the endings shows up as one failing case.
class StadiumFlyTest : public PlayerLevelTest, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(StadiumFlyTest, TheMissionIsTypedOnceHoweverTheFlyEnds) {
  EnterPlayer(Environment::Stadium);
  const auto& record = *gm().CurrentRecord<StadiumPlayerLevelInfo>();
  CameraFly& fly = *gm().humanCamera->GetComponent<CameraFly>();
  // With the next wait, this brackets the start of the fly: not yet at 0.9 s, running by 1.2 s.
  world.RunSeconds(0.9f);
  EXPECT_FALSE(fly.enabled());
  EXPECT_FALSE(Shown(gm().skipButtonStadiumPlayer));
  ASSERT_TRUE(world.RunUntil([&] { return fly.enabled(); }, 0.3f));
  EXPECT_TRUE(Shown(gm().skipButtonStadiumPlayer));
  // Worked out from the record and the camera's speed, so the timings below follow a change to the
  // level's poses.
  const float flight =
      glm::distance(record.cameraFlyStartPos.position, record.cameraFlyEndPos.position) /
      static_cast<float>(fly.speed);

  const FlyCase& c = GetParam();
  if (c.skipAt >= 0) {
    world.RunSeconds(c.skipAt);
    const Vec3 at = gm().humanCamera->transform().position();
    Click(gm().skipButtonStadiumPlayer);
    world.RunFrames(1);
    EXPECT_FALSE(fly.enabled());
    // Checked just for a skip that comes before arrival: the camera must then be more than 1 m
    // from the end pose, which proves that the fly was really cut short.
    if (c.skipAt < flight) {
      EXPECT_FALSE(Near(at, record.cameraFlyEndPos.position, 1)) << "skipped in flight";
    }
  } else {
    // Still flying 0.1 s before the computed arrival, so a camera that is too fast fails here and
    // one that is too slow fails at the wait below.
    world.RunSeconds(flight - 0.1f);
    EXPECT_TRUE(fly.enabled());
    ASSERT_TRUE(world.RunUntil([&] { return fly.reached; }, 0.5f));
    EXPECT_TRUE(
        Near(gm().humanCamera->transform().position(), record.cameraFlyEndPos.position, 1e-3f));
    // With the 0.3 s allowed next, the pause after arrival has to end between 0.9 and 1.2 s.
    world.RunSeconds(0.9f);
    EXPECT_FALSE(Shown(gm().instructionsPanel)) << "a second's pause after arrival";
    ASSERT_TRUE(world.RunUntil([&] { return !fly.enabled(); }, 0.3f));
  }
  EXPECT_TRUE(Shown(gm().instructionsPanel));
  EXPECT_FALSE(Shown(gm().skipButtonStadiumPlayer));
  EXPECT_TRUE(follow().enabled());
  EXPECT_TRUE(player().freeSpeed.rotateWithCamera);
  // Long enough for a second typing to show as well, had both the skip and the arrival started
  // one. The comparison is with the whole text, so doubled or mixed letters fail.
  world.RunSeconds(3);
  EXPECT_EQ(TextOf(gm().instructionText), StadiumPlayerSetup::kInstruction);
}

// 2.8 s falls in the pause after arrival if the flight lasts between about 1.8 and 2.8 s. A change
// to the first level's poses or to the speed may call for a new number here.
INSTANTIATE_TEST_SUITE_P(Ends, StadiumFlyTest,
                         ::testing::Values(FlyCase{"ByItself", -1},
                                           FlyCase{"SkippedInFlight", 0.5f},
                                           FlyCase{"SkippedAfterArrival", 2.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- start of play ---------------------------------------------------------------------------

TEST_P(PlayerArenaTest, PlayLetsTheBullsLooseAndBringsInTheTouchControls) {
  EnterPlayer(GetParam(), 3);
  ToPlay();
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  EXPECT_TRUE(Shown(gm().humanTouchCanvas));
  EXPECT_FALSE(Shown(gm().bullControlsPanel));
  ASSERT_FALSE(Bulls().empty());
  // The distances at the start of play, one per bull and in the order of Bulls(), to compare with
  // those after the charge.
  std::vector<float> gaps;
  for (AIBullController* bull : Bulls()) {
    EXPECT_TRUE(bull->enabled());
    EXPECT_EQ(bull->target, gm().playerObj);
    EXPECT_TRUE(bull->gameObject().GetComponent<MinimapMarker>()->shown());
    gaps.push_back(glm::distance(bull->transform().position(), PlayerAt()));
  }
  // The goal is a different object in each arena, but both carry their map marker on themselves or
  // on a child.
  const Ref<GameObject>& goal = street() ? gm().finishLine : gm().endPointStadium;
  EXPECT_TRUE(goal->GetComponentInChildren<MinimapMarker>(true)->shown());
  EXPECT_TRUE(Shown(gm().minimap));
  EXPECT_TRUE(Shown(gm().minimapCam));
  EXPECT_EQ(gm().minimap->GetComponent<Minimap>()->target, gm().playerObj);
  EXPECT_TRUE(gm().canControl);

  // The player stands still meanwhile, so a gap that shrinks by more than 3 m is the bull's own
  // doing: over 2 m/s on average, straight at the player or nearly so.
  world.RunSeconds(1.5f);
  for (size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_LT(glm::distance(Bulls()[i]->transform().position(), PlayerAt()), gaps[i] - 3)
        << "bull " << i << " charges at the player";
  }
}

// --- the touch canvas and the keyboard -------------------------------------------------------

TEST_F(PlayerLevelTest, TheTouchCanvasRunsSprintsJumpsAndLooksRound) {
  EnterPlayer(Environment::Street);
  PressPlay();
  // Done once play has begun, because that is when the bulls are let loose. A hit in the middle of
  // the test would take the controls away.
  SendBullsAway();
  HumanPlayer& p = player();
  const Vec3 start = PlayerAt();
  HoldStick(0, 1);
  world.RunSeconds(1);
  EXPECT_GT(PlayerAt().z - start.z, 4.5f) << "the stick runs the player up the street";
  EXPECT_NEAR(p.body()->velocity().z, p.runningSpeed, 0.5f);
  EXPECT_FALSE(p.isSprinting);
  // Still exactly full after a second's run, so plain running costs no stamina; the drain below
  // belongs to sprinting.
  EXPECT_EQ(gm().sprintFillBar->fillAmount, 1.0f);

  // Pressed with a second pointer while the first still holds the stick, as two thumbs would do
  // it. With a single pointer the press would let go of the stick, and there would be nothing to
  // sprint with.
  HoldButton("SprintButton", true);
  world.RunSeconds(1);
  EXPECT_TRUE(p.isSprinting);
  EXPECT_NEAR(p.body()->velocity().z, p.sprintSpeed, 0.5f);
  EXPECT_LT(gm().sprintFillBar->fillAmount, 0.85f) << "sprinting drains the stamina bar";
  HoldButton("SprintButton", false);
  world.RunFrames(2);
  EXPECT_FALSE(p.isSprinting);
  ReleaseStick();
  world.RunSeconds(0.5f);
  EXPECT_LT(glm::length(p.body()->velocity()), 0.5f) << "letting go of the stick stops";

  const float ground = PlayerAt().y;
  HoldButton("JumpButton", true);
  world.RunFrames(2);
  HoldButton("JumpButton", false);
  float top = ground;
  // The highest point falls on no known frame, so the height is read on each of 30 frames and the
  // largest kept.
  for (int i = 0; i < 30; ++i) {
    world.RunFrames(1);
    top = std::max(top, PlayerAt().y);
  }
  EXPECT_GT(top - ground, 0.6f) << "the Jump button jumps";
  world.RunSeconds(1);
  EXPECT_NEAR(PlayerAt().y, ground, 0.05f) << "and lands";

  // A drag on the look area turns the camera; the stick's finger never does.
  const float yaw = follow().mouseX;
  const Vec2 from = Centre(Control("LookArea"));
  UiSystem::Get().PointerDown(kSecondFinger, from);
  // Ten moves of 20 pixels, each with a frame of its own, so the camera takes the drag in small
  // steps. The finger is then lifted where the last move ended, at 200, and the release adds no
  // turn.
  for (int i = 1; i <= 10; ++i) {
    UiSystem::Get().PointerMove(kSecondFinger, from + Vec2(20.0f * float(i), 0));
    world.RunFrames(1);
  }
  UiSystem::Get().PointerUp(kSecondFinger, from + Vec2(200, 0));
  world.RunFrames(2);
  const float turned = follow().mouseX - yaw;
  // The expected turn is built from the current tuning and sensitivity, so changing either does
  // not break the test. What is checked is that all 200 pixels count once.
  EXPECT_NEAR(turned, 200 * TouchControls::Tuning().touchDragScale * follow().xMouseSensitivity,
              1.0f);
  // Moves the stick's finger sideways in two steps, which would turn the camera if that drag were
  // read as a look.
  HoldStick(0.5f, 0);
  world.RunFrames(3);
  HoldStick(1, 0);
  world.RunFrames(3);
  ReleaseStick();
  world.RunFrames(1);
  EXPECT_NEAR(follow().mouseX - yaw, turned, 1e-3f);
}

TEST_F(PlayerLevelTest, TheKeyboardRunsSprintsAndJumpsAndTheMouseLooksRound) {
  EnterPlayer(Environment::Street);
  PressPlay();
  SendBullsAway();
  HumanPlayer& p = player();
  Input& input = Input::Get();
  const Vec3 start = PlayerAt();
  input.InjectKey(Key::W, true);
  world.RunSeconds(1);
  EXPECT_GT(PlayerAt().z - start.z, 4.0f) << "W runs forward";
  // Shift is pressed while W is still down, since the sprint is tried on a running player.
  input.InjectKey(Key::LeftShift, true);
  world.RunSeconds(0.5f);
  EXPECT_TRUE(p.isSprinting) << "Shift sprints";
  input.InjectKey(Key::LeftShift, false);
  input.InjectKey(Key::W, false);
  input.InjectKey(Key::D, true);
  world.RunSeconds(0.6f);
  EXPECT_GT(p.body()->velocity().x, 3.0f) << "D runs to the right";
  input.InjectKey(Key::D, false);
  // Lets the player come to rest after the sideways run, so that the ground height is read
  // standing still.
  world.RunSeconds(0.6f);

  const float ground = PlayerAt().y;
  input.InjectKey(Key::Space, true);
  world.RunFrames(1);
  input.InjectKey(Key::Space, false);
  float top = ground;
  for (int i = 0; i < 30; ++i) {
    world.RunFrames(1);
    top = std::max(top, PlayerAt().y);
  }
  EXPECT_GT(top - ground, 0.6f) << "Space jumps";

  const float yaw = follow().mouseX;
  // Places the pointer before the button goes down, so the jump to this point is not taken for
  // part of the drag.
  input.InjectMouseMove({900, 500});
  input.InjectMouseButton(MouseButton::Right, true);
  world.RunFrames(1);
  // Five moves of 20 pixels take the pointer from 900 to 800, a drag of 100 to the left.
  for (int i = 1; i <= 5; ++i) {
    input.InjectMouseMove({900.0f - 20.0f * float(i), 500});
    world.RunFrames(1);
  }
  input.InjectMouseButton(MouseButton::Right, false);
  world.RunFrames(1);
  EXPECT_LT(follow().mouseX - yaw, -5.0f) << "dragging the mouse left turns the camera left";
}

// --- winning ---------------------------------------------------------------------------------

TEST_F(PlayerLevelTest, TouchingEveryCheckpointInTurnWinsTheStadium) {
  Boot();
  db().SetCurrentTeam(3);
  EnterPlayer(Environment::Stadium, 1);
  const auto& record = *gm().CurrentRecord<StadiumPlayerLevelInfo>();
  ASSERT_EQ(record.checkPointPos.size(), 2u);
  SkipFly();
  PressPlay();
  SendBullsAway();

  ASSERT_TRUE(RunTo(record.checkPointPos[0].position, 0.8f));
  // A few frames for the touch to be noticed and the marker to move on, as RunTo returns as soon
  // as the player is within 0.8 m.
  world.RunFrames(3);
  EXPECT_EQ(player().checkpointCounter, 1);
  EXPECT_TRUE(gm().canControl);
  EXPECT_TRUE(
      Near(gm().endPointStadium->transform().position(), record.checkPointPos[1].position, 1e-3f))
      << "the marker moves on";
  EXPECT_EQ(TextOf(gm().infoText), "Move to Next CheckPoint");
  EXPECT_TRUE(Shown(GameManager::ParentOf(gm().infoText)));

  // Round the barrel that stands between the two, and on until the last touch ends the run
  // there: the controls stop answering.
  ASSERT_TRUE(RunTo({-8, 0, 8}, 1));
  // RunTo would stop at a distance from the point; this loop goes on until the touch itself takes
  // the controls away, or for 20 s at most.
  for (float t = 0; t < 20 && gm().canControl; t += world.frameTime) {
    SteerTowards(record.checkPointPos[1].position);
  }
  ReleaseStick();
  EXPECT_FALSE(gm().canControl);
  EXPECT_EQ(player().checkpointCounter, 2);
  EXPECT_FALSE(Shown(gm().endPointStadium));
  // On a win the bulls are brought to a halt by their speed, whereas after a hit their agents are
  // switched off, as the losing test shows.
  for (AIBullController* bull : Bulls()) EXPECT_EQ(bull->agent->speed, 0);

  world.RunSeconds(1.1f);
  const Animator& dancer = *player().animator;
  // The dance is one of three, so the test accepts 1 to 3 and would fail on 0 or on a number past
  // the last.
  EXPECT_GE(dancer.GetInteger("dancing"), 1);
  EXPECT_LE(dancer.GetInteger("dancing"), 3);
  EXPECT_EQ(CountNamed("CelebratingCrowd"), 1);
  EXPECT_TRUE(Near(PlayerAt(), record.playerEndPos.position, 0.1f));
  const Vec3 toCamera = gm().humanCamera->transform().position() - PlayerAt();
  // A positive product means that the camera is somewhere within 90 degrees of where the player
  // faces; the exact angle is left open.
  EXPECT_GT(glm::dot(gm().playerObj->transform().forward(), toCamera), 0) << "faces the camera";
  EXPECT_FALSE(follow().enabled());
  EXPECT_TRUE(Near(gm().humanCamera->transform().position(), record.cameraEndPos.position, 1e-3f));
  EXPECT_TRUE(Shown(gm().fireworks));
  EXPECT_EQ(gm().fireworks->transform().parent(), &gm().humanCamera->transform());
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_FALSE(Shown(gm().humanTouchCanvas));
  EXPECT_FALSE(Shown(gm().minimap));
  EXPECT_FALSE(Shown(gm().minimapCam));

  // Together with the 1.1 s above this makes 3.8 s, and the next step 4.2 s, so the level has to
  // complete about 4 s after the last touch.
  world.RunSeconds(2.7f);
  EXPECT_FALSE(gm().isGameOver());
  world.RunSeconds(0.4f);
  ASSERT_TRUE(gm().isGameOver());
  EXPECT_EQ(store().GetInt("Coins"), 2000);
  EXPECT_EQ(store().GetInt("Cash"), 2000);
  EXPECT_EQ(store().GetInt("PlayerStadiumLevelsUnlocked"), 1);
  // The two sides keep separate progress: a win with the human must leave the bull's counter
  // alone.
  EXPECT_EQ(store().GetInt("BullStadiumLevelsUnlocked"), 0);
  const std::vector<Json> finished = Events("level_finish");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["params"]["item_name"], "Player3");
  world.RunSeconds(1.5f);
  EXPECT_TRUE(Shown(gm().missionCompletePanel));
}

TEST_F(PlayerLevelTest, CrossingTheFinishLineWinsTheStreetOnceWhateverComesAfter) {
  Boot();
  db().SetCurrentTeam(2);
  EnterPlayer(Environment::Street, 2);
  const auto& record = *gm().CurrentRecord<StreetPlayerLevelInfo>();
  PressPlay();
  SendBullsAway();
  const Vec3 line = gm().finishLine->transform().position();
  // Starts 6 m before the line, which spares the test the whole street. The target lies 3 m beyond
  // the line, so the player has to cross it and not merely reach it.
  gm().playerObj->transform().SetPosition(line - Vec3(0, 0, 6));
  ASSERT_TRUE(RunTo(line + Vec3(0, 0, 3), 0.5f, 5));
  EXPECT_FALSE(gm().canControl) << "crossing the line decided the level";
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_FALSE(Shown(gm().humanTouchCanvas));

  // Back over the line, and a bull running into the player, during the celebration.
  gm().playerObj->transform().SetPosition(line - Vec3(0, 0, 2));
  gm().playerObj->GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
  GameObject& bull = *gm().aiBullsInLevel[0];
  // Player and bull start 4 m apart and head for each other at 8 m/s each, so left to themselves
  // they would meet at the line after about a quarter of a second. That puts a second crossing and
  // a hit inside the 1.2 s that follow.
  bull.transform().SetPosition(line + Vec3(0, 0, 2));
  bull.GetComponent<Rigidbody>()->SetVelocity({0, 0, -8});
  world.RunSeconds(1.2f);
  EXPECT_FALSE(player().isDead());
  EXPECT_EQ(CountNamed("CelebratingCrowd"), 1) << "one celebration";
  EXPECT_TRUE(Near(PlayerAt(), record.playerEndPos.position, 0.5f));
  EXPECT_TRUE(Near(gm().humanCamera->transform().position(), record.cameraEndPos.position, 1e-3f));
  EXPECT_EQ(gm().fireworks->transform().parent(), &gm().humanCamera->transform());
  EXPECT_GE(player().animator->GetInteger("dancing"), 1);

  world.RunSeconds(4);
  ASSERT_TRUE(gm().isGameOver());
  EXPECT_EQ(gm().maxLevels, 15);
  EXPECT_EQ(CountNamed("CelebratingCrowd"), 1);
  EXPECT_EQ(store().GetInt("PlayerStreetLevelsUnlocked"), 1);
  EXPECT_EQ(store().GetInt("Coins"), 2000);
  const std::vector<Json> finished = Events("level_finish");
  // One event, although the line was crossed again: the level was reported as finished a single
  // time.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["params"]["item_name"], "Player2");
  EXPECT_EQ(finished[0]["params"]["player_mode"], 0);
  EXPECT_EQ(finished[0]["params"]["game_mode"], 1);
}

// --- losing ----------------------------------------------------------------------------------

TEST_P(PlayerArenaTest, ABullsHitFellsTheWholePlayerAndFailsTheLevelThreeSecondsLater) {
  EnterPlayer(GetParam());
  ToPlay();
  HumanPlayer& p = player();
  // The player stands still, so the bulls must find and hit the target by themselves within 20 s.
  ASSERT_TRUE(world.RunUntil([&] { return p.isDead(); }, 20)) << "no bull caught the player";
  EXPECT_FALSE(gm().canControl);
  for (AIBullController* bull : Bulls()) {
    EXPECT_TRUE(bull->stopped());
    EXPECT_FALSE(bull->agent->enabled());
  }
  // The camera turns from the player's object to its root part, so that it keeps the fallen body
  // in view.
  EXPECT_EQ(follow().target, p.rootObj);
  // Not over at 2.8 s, over at 3.2 s: the fall gets about three seconds before the level fails.
  world.RunSeconds(2.8f);
  EXPECT_FALSE(gm().isGameOver());
  // Every part of the figure is down: head, arms and legs with the body.
  EXPECT_LT(p.transform().up().y, 0.5f);
  // Heights are measured from the player's own position, so the check does not depend on how high
  // the ground lies. Head and root must both be less than 1 m above it.
  for (Transform* part : {&p.animator->head->transform(), &p.rootObj->transform()}) {
    EXPECT_LT(part->position().y - PlayerAt().y, 1.0f) << part->gameObject().name();
  }
  world.RunSeconds(0.4f);
  ASSERT_TRUE(gm().isGameOver());
  EXPECT_EQ(TextOf(gm().failReasonText), "Level Failed");
  EXPECT_FALSE(Shown(gm().humanTouchCanvas));
  world.RunSeconds(1.2f);
  EXPECT_TRUE(Shown(gm().missionFailPanel));
  EXPECT_EQ(store().GetInt("Coins"), 0);
  EXPECT_EQ(store().GetInt(street() ? "PlayerStreetLevelsUnlocked" : "PlayerStadiumLevelsUnlocked"),
            0);
  const std::vector<Json> finished = Events("level_finish");
  ASSERT_EQ(finished.size(), 1u);
  // No team was chosen in this test, so the event carries the player of team 0.
  EXPECT_EQ(finished[0]["params"]["item_name"], "Player0");
}

}  // namespace
}  // namespace hs::test
