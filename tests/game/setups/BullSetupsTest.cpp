// The stadium and street levels of the bull side, built, started, won and lost through the
// real gameplay scene: the arena, the bull and camera, the typed mission, the people and their
// counts, the knock-down target, the celebration and reward, the finish line and the clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "game/camera/CameraRotate.h"
#include "game/setups/SetupSteps.h"
#include "kits/camerashake/CameraShake.h"
#include "kits/followcamera/VehicleFollowCamera.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/game/setups/BullLevelTest.h"

namespace hs::test {
namespace {

// Plays the bull side's levels from the outside. A test enters a level, starts play, steps the
// world by frames or seconds, and reads the result back from the hub's panels, the scene's objects
// and the saved store. Changes to the profile, such as the chosen bull or a coin balance, go in
// after Boot and before EnterBull, so that the level is built on them. Knock-downs come either
// from direct CivilianKill calls, which give an exact moment to time from, or from steering the
// bull into people. Delays are checked from both sides, once shortly before the expected moment
// and once shortly after.
bool Near(Vec3 a, Vec3 b, float tolerance) {
  return glm::distance(a, b) <= tolerance;
}

// --- creation --------------------------------------------------------------------------------

struct BuildCase {
  Environment arena;
  const char* instruction;
  bool timerShown;
};

// Runs the build checks once per arena. The two arenas keep different record types, so a test here
// has to ask the hub for the one that fits its parameter.
class BullLevelBuildTest : public BullLevelTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BullLevelBuildTest, TheArenaTheBullAndTheMissionAreSetUp) {
  const BuildCase& c = GetParam();
  Boot();
  db().SetCurrentBull(2);
  EnterBull(c.arena);
  const bool street = c.arena == Environment::Street;

  EXPECT_EQ(Shown(gm().stadiumEnv), !street);
  EXPECT_EQ(Shown(gm().streetEnv), street);
  ASSERT_TRUE(gm().bullObj);
  EXPECT_EQ(gm().bullObj->name(), "Bull2");
  // The start pose has a different name in each arena's record. CurrentRecord is asked for the
  // type that belongs to the arena just entered, and the pose is copied, so both cases share the
  // position check below.
  const Pose pose = street ? gm().CurrentRecord<LevelInfo>()->bullPos
                           : gm().CurrentRecord<StadiumBullLevelInfo>()->bullInstantiatePos;
  EXPECT_TRUE(Near(gm().bullObj->transform().position(), pose.position, 1e-3f));
  ASSERT_NE(gm().bullObj->GetComponent<CharacterControl>(), nullptr);

  // The bull camera follows it; the human camera is put away.
  EXPECT_TRUE(Shown(gm().bullCamera));
  EXPECT_FALSE(Shown(gm().humanCamera));
  EXPECT_EQ(gm().bullCamera->GetComponent<VehicleFollowCamera>()->target, gm().bullObj);

  // Both boxes sit in the gameplay panel, which comes in at play.
  EXPECT_EQ(GameManager::ParentOf(gm().timerText)->activeSelf(), c.timerShown);
  // The check reads the box's own active flag and not its state in the hierarchy: the panel round
  // it is still hidden before play, so a test of visibility would fail here even for a box that is
  // set up correctly.
  EXPECT_TRUE(GameManager::ParentOf(gm().killsText)->activeSelf());
  EXPECT_EQ(TextOf(gm().killsText), "0     3");
  EXPECT_TRUE(Shown(gm().instructionsPanel));
  // A quarter of a second catches the typing half done: some letters are there, but not all. The
  // longer of the two missions has 46 letters and must be complete after 2.75 s in total, so
  // typing slower than about 0.06 s a letter would fail the check further down.
  world.RunSeconds(0.25f);
  const std::string part = TextOf(gm().instructionText);
  EXPECT_FALSE(part.empty());
  EXPECT_LT(part.size(), std::string(c.instruction).size()) << "typed one letter at a time";
  world.RunSeconds(2.5f);
  EXPECT_EQ(TextOf(gm().instructionText), c.instruction);
  EXPECT_TRUE(People().empty()) << "nobody comes out before play";
}

INSTANTIATE_TEST_SUITE_P(
    Arenas, BullLevelBuildTest,
    ::testing::Values(BuildCase{Environment::Stadium, "Hit all civilians in given time", true},
                      BuildCase{Environment::Street,
                                "Hit all civilians before they reach finish line", false}),
    [](const auto& info) { return ArenaName(info.param.arena); });

// Builds the stadium six times, because the gifts are drawn at random and one run can't show the
// range. Each run is held to the limits, while the indices are gathered across runs to show that
// the draw varies.
TEST_F(BullLevelTest, TheStadiumShowsOneOrTwoGiftsButNeverTheLast) {
  std::set<size_t> seen;
  for (int run = 0; run < 6; ++run) {
    EnterBull(Environment::Stadium);
    // With at least three gifts there are two or more that may be drawn besides the last, without
    // which the check for variety after the loop could not pass.
    ASSERT_GE(gm().gifts.size(), 3u);
    size_t shown = 0;
    for (size_t i = 0; i < gm().gifts.size(); ++i) {
      if (!Shown(gm().gifts[i])) continue;
      ++shown;
      seen.insert(i);
    }
    EXPECT_GE(shown, 1u);
    EXPECT_LE(shown, 2u);
    EXPECT_FALSE(Shown(gm().gifts.back()));
    EXPECT_FALSE(gm().finishLine) << "the stadium has no finish line";
  }
  // One run may show a single gift, so variety can't be asked of a run by itself. A draw stuck on
  // one index would leave one entry in the set after six runs and fail here.
  EXPECT_GT(seen.size(), 1u) << "the draw is random";

  // With two gifts only the first may be drawn, so both draws show it.
  for (const Ref<GameObject>& gift : gm().gifts) gift->SetActive(false);
  // The gifts are hidden before the list is cut, since the dropped ones can't be reached through
  // it afterwards, and one left showing by the last run could pass for a new draw. With two
  // entries the last is index 1, which leaves index 0 as the sole choice.
  gm().gifts.resize(2);
  SetupSteps::ShowStadium(gm());
  EXPECT_TRUE(Shown(gm().gifts[0]));
  EXPECT_FALSE(Shown(gm().gifts[1]));
}

TEST_F(BullLevelTest, TheStreetPlacesTheFinishLineShowsItsGiftsAndMapsTheBull) {
  EnterBull(Environment::Street, 1);
  const LevelInfo& record = *gm().CurrentRecord<LevelInfo>();
  ASSERT_TRUE(gm().finishLine);
  EXPECT_TRUE(Shown(gm().finishLine));
  EXPECT_TRUE(Near(gm().finishLine->transform().position(), record.endPointPos.position, 1e-3f));
  for (const std::string& name : record.gifts) {
    GameObject* gift = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& o) {
          // The callback can't stop the walk, so if two objects shared the name the last one met
          // would be taken.
          if (o.name() == name) gift = &o;
        },
        true);
    ASSERT_NE(gift, nullptr) << name;
    EXPECT_TRUE(gift->activeInHierarchy()) << name;
  }
  EXPECT_TRUE(Shown(gm().minimap));
  EXPECT_TRUE(Shown(gm().minimapCam));
  EXPECT_EQ(gm().minimap->GetComponent<Minimap>()->target, gm().bullObj);
  const Rigidbody& body = *gm().bullObj->GetComponent<Rigidbody>();
  // Compares the whole set of constraints: rotation is frozen and no position axis is. A frozen
  // position would stop the bull from running, which the test that tries to tip it over checks in
  // motion.
  EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotation);
}

// --- start of play ---------------------------------------------------------------------------

TEST_F(BullLevelTest, StadiumPlayBringsOutThePeopleAndStartsTheClock) {
  EnterBull(Environment::Stadium, 2);
  const StadiumBullLevelInfo& record = *gm().CurrentRecord<StadiumBullLevelInfo>();
  // Pins the level file's content, so that the test works on a crowd of known size and an edited
  // file fails here with a clear cause.
  ASSERT_EQ(record.humans.size(), 5u);
  Play();
  EXPECT_TRUE(Shown(gm().bullControlsPanel));
  EXPECT_FALSE(Shown(gm().humanTouchCanvas));
  EXPECT_TRUE(Shown(gm().gameplayPanel));
  const std::vector<HumanController*> people = People();
  ASSERT_EQ(people.size(), record.humans.size());
  for (size_t i = 0; i < people.size(); ++i) {
    // Any of the record's spawn points will do, because neither the order nor the pairing of
    // person and point is fixed. The 1.5 m leaves room for a person who is not standing exactly on
    // the point.
    const bool atASpawn = std::any_of(
        record.humanPos.begin(), record.humanPos.end(),
        [&](const Pose& p) { return Near(people[i]->transform().position(), p.position, 1.5f); });
    EXPECT_TRUE(atASpawn) << "person " << i;
    EXPECT_EQ(people[i]->environment, Environment::Stadium);
  }
  // Just over a second, so that the clock has ticked once and is well short of its second tick. A
  // level of 45 s, say, would read 0 : 44.
  world.RunSeconds(1.1f);
  EXPECT_EQ(TextOf(gm().timerText), "0 : " + std::to_string(record.levelTime - 1));
}

TEST_F(BullLevelTest, StreetPlaySendsEachPersonDownItsPathOnTheMap) {
  EnterBull(Environment::Street, 4);
  const LevelInfo& record = *gm().CurrentRecord<LevelInfo>();
  Play();
  EXPECT_TRUE(Shown(gm().bullControlsPanel));
  const std::vector<HumanController*> people = People();
  ASSERT_EQ(people.size(), record.persons.size());
  for (size_t i = 0; i < people.size(); ++i) {
    ASSERT_TRUE(people[i]->path) << i;
    EXPECT_EQ(people[i]->path->name(), record.targetPaths[i]);
    // At least, and not equal: a runner may already have passed a point by the time Play returns,
    // which moves its counter on.
    EXPECT_GE(people[i]->pathCounter, record.pathCounter[i]) << "starts from the record's point";
    const auto* marker = people[i]->gameObject().GetComponentInChildren<MinimapMarker>(true);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->shown());
  }
  EXPECT_FALSE(Shown(GameManager::ParentOf(gm().timerText)));
  const float startZ = people[0]->transform().position().z;
  world.RunSeconds(2);
  // More than 5 m in 2 s means an average above 2.5 m/s up the street, so a runner that merely
  // drifts or turns on the spot does not pass.
  EXPECT_GT(people[0]->transform().position().z, startZ + 5) << "runs up the street";
}

// --- the knock-down target and the won level -------------------------------------------------

struct CompletionCase {
  Environment arena;
  float hidesAfter;       // the panels go and the bull freezes
  float celebratesAfter;  // half speed, orbit and fireworks
  float completesAfter;   // MissionComplete, in real seconds from the last knock-down
};

// Takes the delays as parameters because the arenas differ in when the panels go and when the
// level completes, while the order of the stages is the same.
class BullCompletionTest : public BullLevelTest,
                           public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(BullCompletionTest, KnockingEveryoneDownCelebratesThenPaysAndUnlocks) {
  const CompletionCase& c = GetParam();
  EnterBull(c.arena);
  Play();
  gm().CivilianKill();
  gm().CivilianKill();
  EXPECT_EQ(TextOf(gm().killsText), "2     3");
  // Three seconds is longer than either arena's delay before the panels go, so a celebration
  // started by the second knock-down would have shown by now.
  world.RunSeconds(3);
  EXPECT_TRUE(Shown(gm().gameplayPanel)) << "two of three start nothing";
  EXPECT_TRUE(bull().enabled());

  gm().CivilianKill();
  EXPECT_EQ(TextOf(gm().killsText), "3     3");
  EXPECT_TRUE(gm().bullCamera->GetComponent<CameraShake>()->isShaking()) << "the hit effects";
  float t = 0;
  // Runs to a moment counted from the last knock-down, not for a length of time; t holds the
  // moment reached so far, so calls must go forwards. The stadium case stops at 0.9, 1.1, 2.1, 7.8
  // and 8.2 s, which makes steps of 0.9, 0.2, 1.0, 5.7 and 0.4 s.
  auto runTo = [&](float until) {
    world.RunSeconds(until - t);
    t = until;
  };
  // The street hides its panels at once, so there is no earlier moment to look at; without this
  // test runTo would be asked for -0.1 s.
  if (c.hidesAfter > 0) {
    runTo(c.hidesAfter - 0.1f);
    EXPECT_TRUE(Shown(gm().bullControlsPanel));
  }
  runTo(c.hidesAfter + 0.1f);
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_FALSE(Shown(gm().bullControlsPanel));
  EXPECT_FALSE(bull().enabled());
  EXPECT_TRUE(gm().bullObj->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(Time::timeScale(), 1.0f);

  runTo(c.celebratesAfter + 0.1f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(gm().bullCamera->GetComponent<VehicleFollowCamera>()->enabled());
  const CameraRotate& orbit = *gm().bullCamera->GetComponent<CameraRotate>();
  EXPECT_TRUE(orbit.enabled());
  EXPECT_EQ(orbit.targetObject, gm().bullObj);
  ASSERT_TRUE(gm().fireworks);
  EXPECT_TRUE(Shown(gm().fireworks));
  EXPECT_EQ(gm().fireworks->transform().parent(), &gm().bullCamera->transform());

  // From 2 s on, game time runs at half speed. The stadium's remaining 6 real seconds are
  // therefore 3 of game time, and the street's 8 are 4. A wait moved to real time would end the
  // level early and fail here.
  runTo(c.completesAfter - 0.2f);
  EXPECT_FALSE(gm().isGameOver()) << "its one-second waits last two seconds at half speed";
  runTo(c.completesAfter + 0.2f);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Exactly the reward: direct CivilianKill calls raise the count but pay nothing themselves. When
  // the bull's own head does the work, pick-ups are paid as well, which is why that test compares
  // with a balance read beforehand.
  EXPECT_EQ(store().GetInt("Coins"), 2000);
  EXPECT_EQ(store().GetInt("Cash"), 2000);
  const char* counter =
      c.arena == Environment::Street ? "BullStreetLevelsUnlocked" : "BullStadiumLevelsUnlocked";
  EXPECT_EQ(store().GetInt(counter), 1);
  world.RunSeconds(1.5f);
  EXPECT_TRUE(Shown(gm().missionCompletePanel));
}

INSTANTIATE_TEST_SUITE_P(Arenas, BullCompletionTest,
                         ::testing::Values(CompletionCase{Environment::Stadium, 1, 2, 8},
                                           CompletionCase{Environment::Street, 0, 2, 10}),
                         [](const auto& info) { return ArenaName(info.param.arena); });

// A street level whose file asks for more knock-downs than it has people.
TEST_F(BullLevelTest, TheStreetTargetIsTheNumberOfPeopleWhateverTheFileSays) {
  TempDir root;
  const std::filesystem::path from = std::filesystem::path(HS_SOURCE_ROOT) / "content/levels";
  std::filesystem::create_directories(root.path() / "content/levels");
  // The copy is one level deep, and copy_file accepts regular files, not folders, so a subfolder
  // added to the levels would make this loop throw.
  for (const auto& file : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(file.path(),
                               root.path() / "content/levels" / file.path().filename());
  }
  const std::filesystem::path street = root.path() / "content/levels/street-bull.json";
  Json levels = Json::parse(std::ifstream(street));
  levels["levels"][0]["targetKills"] = 7;
  // The stream is a temporary that closes at the end of this statement, so the changed file is
  // fully written before the level is loaded. The reader above is closed in the same way before
  // the file is opened for writing.
  std::ofstream(street) << levels.dump();
  // The root has to change before the level is entered, since the record is read on the way in.
  content::SetContentRoot(root.path());

  EnterBull(Environment::Street);
  // Put back before the first ASSERT, which leaves the test when it fails; otherwise the tests
  // that follow would look for their content in the temporary folder.
  content::SetContentRoot(HS_SOURCE_ROOT);
  ASSERT_EQ(gm().CurrentRecord<LevelInfo>()->persons.size(), 3u);
  // The file asks for 7, the level has 3 people, and the record in use ends up with 3. With 7
  // kept, three knock-downs could never win.
  EXPECT_EQ(gm().CurrentRecord<LevelInfo>()->targetKills, 3);
  EXPECT_EQ(TextOf(gm().killsText), "0     3");
  Play();
  for (int i = 0; i < 3; ++i) gm().CivilianKill();
  // The street completes 10 s after the last knock-down; the extra second is margin.
  world.RunSeconds(11);
  EXPECT_TRUE(gm().isGameOver());
  EXPECT_EQ(store().GetInt("BullStreetLevelsUnlocked"), 1);
}

// The real thing: the stick steers the bull into each runner in turn; its head knocks them
// down, and the last one wins the level.
TEST_F(BullLevelTest, TheBullsHeadKnocksDownEveryRunnerAndWinsTheStreet) {
  EnterBull(Environment::Street);
  Play();
  ASSERT_EQ(People().size(), 3u);
  ASSERT_TRUE(HuntUntil(3, 30)) << gm().killsCounter << " of 3 down, " << Standing().size()
                                << " standing, bull at " << gm().bullObj->transform().position().z;
  ReleaseStick();
  EXPECT_TRUE(Standing().empty());
  EXPECT_EQ(TextOf(gm().killsText), "3     3");
  EXPECT_FALSE(gm().isGameOver());
  world.RunSeconds(2);  // the knock-downs' coin counters settle
  // Read at 2 s, after the pick-ups have been paid and long before the reward at 10 s, so the
  // difference checked below is the level's reward alone. The 9 s that follow bring the total to
  // 11.
  const int coins = store().GetInt("Coins"), cash = store().GetInt("Cash");
  EXPECT_GE(coins, 300) << "each knock-down pays a coin pick-up";
  world.RunSeconds(9);
  ASSERT_TRUE(gm().isGameOver());
  EXPECT_EQ(store().GetInt("Coins"), coins + 2000);
  EXPECT_EQ(store().GetInt("Cash"), cash + 2000);
  EXPECT_EQ(store().GetInt("BullStreetLevelsUnlocked"), 1);
  EXPECT_EQ(EventNames().back(), "level_finish");
}

// --- the street bull stays on its feet -------------------------------------------------------

TEST_F(BullLevelTest, TheStreetBullMovesFreelyButNeverTipsOver) {
  EnterBull(Environment::Street);
  Play();
  Rigidbody& body = *gm().bullObj->GetComponent<Rigidbody>();
  const Vec3 start = body.position();
  // Holds the smallest upright reading of all frames, so that a bull that tips and rights itself
  // between two checks is still caught.
  float lowestUp = 1;
  for (int frame = 0; frame < 300; ++frame) {
    // Hard left and right across the road, over the kerbs and into the houses.
    HoldStick(frame % 120 < 60 ? 1.0f : -1.0f, 1);
    // Ten kicks in the 300 frames, two in each stretch of 60 frames between changes of direction,
    // so the bull is struck while it swings both ways.
    if (frame % 30 == 0) {
      // The push lands 2 m above the body's position, which gives it a lever to roll the bull; the
      // torque on the next line adds a roll without any push.
      body.AddForceAtPosition({4000, 0, 0}, body.position() + Vec3(0, 2, 0), ForceMode::Impulse);
      body.AddTorque({0, 0, 5000}, ForceMode::Impulse);
    }
    world.RunFrames(1);
    lowestUp = std::min(lowestUp, (gm().bullObj->transform().rotation() * kUp).y);
  }
  // The reading is the cosine of the tilt: 1 is upright, and 0.999 is about 2.6 degrees, enough
  // for rounding but not for a visible lean.
  EXPECT_GT(lowestUp, 0.999f);
  EXPECT_GT(glm::distance(body.position(), start), 10.0f) << "it still runs";
}

// --- lost levels -----------------------------------------------------------------------------

TEST_F(BullLevelTest, ARunnerReachingTheFinishLineFailsTheStreet) {
  EnterBull(Environment::Street);
  Play();
  const float finishZ = gm().finishLine->transform().position().z;
  ASSERT_TRUE(world.RunUntil([] { return gm().isGameOver(); }, 60)) << "nobody reached the finish";
  // Starts far below any z on the street, so the first person read replaces it. The runner nearest
  // the end must be within 2 m of the line, which shows that an arrival ended the level and not
  // something else.
  float furthest = -1e9f;
  for (HumanController* p : People()) furthest = std::max(furthest, p->transform().position().z);
  EXPECT_NEAR(furthest, finishZ, 2.0f);
  EXPECT_EQ(TextOf(gm().failReasonText), "Level Failed");
  EXPECT_FALSE(Shown(gm().bullControlsPanel));
  // The stick must read zero once its panel is gone, or the bull would go on being steered behind
  // the fail screen.
  EXPECT_EQ(SteeringInput::Current().Direction(), Vec3(0));
  world.RunSeconds(1.2f);
  EXPECT_TRUE(Shown(gm().missionFailPanel));
  EXPECT_EQ(store().GetInt("Coins"), 0);
  EXPECT_EQ(store().GetInt("BullStreetLevelsUnlocked"), 0);
}

// Nobody is touched, so the clock alone ends the level. The offer freezes the game first, and the
// fail screen comes after it is declined.
TEST_F(BullLevelTest, IdlingInTheStadiumEndsInTheExtraTimeOfferAndDecliningIsTimesUp) {
  EnterBull(Environment::Stadium);
  const int levelTime = gm().CurrentRecord<StadiumBullLevelInfo>()->levelTime;
  Play();
  world.RunSeconds(static_cast<float>(levelTime) - 1);
  EXPECT_FALSE(Shown(gm().addTimePanel));
  // The search starts 1 s before the limit and may take 3 s, so the offer has to come within about
  // 2 s after time runs out.
  ASSERT_TRUE(world.RunUntil([] { return Shown(gm().addTimePanel); }, 3));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(Shown(gm().gameplayPanel));
  EXPECT_FALSE(Shown(gm().bullControlsPanel));
  EXPECT_EQ(TextOf(gm().timerText), "0 : 00");
  ClickIn(gm().addTimePanel, "CancelButton");
  // One frame is enough for the click to act, and it must act while the time scale is 0: a button
  // waiting on game time would never answer here.
  world.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown(gm().addTimePanel));
  EXPECT_EQ(TextOf(gm().failReasonText), "Time's Up");
  world.RunSeconds(1.2f);
  EXPECT_TRUE(Shown(gm().missionFailPanel));
}

// --- controls --------------------------------------------------------------------------------

TEST_F(BullLevelTest, TheStickDrivesTheBullAndTheAttackButtonCharges) {
  EnterBull(Environment::Stadium);
  Play();
  const Vec3 start = gm().bullObj->transform().position();
  HoldStick(0, 1);
  world.RunSeconds(0.5f);
  EXPECT_NEAR(SteeringInput::Current().Direction().z, 1.0f, 0.02f);
  const Vec3 forward = gm().bullObj->transform().forward();
  // Measured along the bull's own heading, so sliding sideways adds nothing. More than 4 m in half
  // a second is an average above 8 m/s.
  EXPECT_GT(glm::dot(gm().bullObj->transform().position() - start, forward), 4.0f);
  ReleaseStick();

  Click(gm().bullControlsPanel, "AttackButton");
  world.RunFrames(1);
  EXPECT_FALSE(bull().canRun) << "the charge takes control away";
  // The charge has to be over before Space is tried, since the last check looks for control being
  // taken away a second time.
  world.RunSeconds(1.1f);
  EXPECT_TRUE(bull().canRun);

  // Space (and a pad's A) press the same button.
  Input::Get().InjectKey(Key::Space, true);
  // The key is down for one whole frame and up for the next, so the game sees both the press and
  // the release.
  world.RunFrames(1);
  Input::Get().InjectKey(Key::Space, false);
  world.RunFrames(1);
  EXPECT_FALSE(bull().canRun);
}

// --- the fail screen's count -----------------------------------------------------------------

struct FailCountCase {
  int coins;
  int steps;
  int step;
  const char* finalText;
};

class BullFailCountTest : public BullLevelTest,
                          public ::testing::WithParamInterface<FailCountCase> {};

// Records each new text of the count and compares the whole sequence, so a skipped, repeated or
// wrongly sized step fails as surely as a wrong total.
TEST_P(BullFailCountTest, SmallBalancesCountOneByOneLargeOnesInFiftySteps) {
  const FailCountCase& c = GetParam();
  Boot();
  db().AddCoins(c.coins);
  EnterBull(Environment::Street);
  Play();
  gm().MissionFail(FailReason::LevelFailed);
  ASSERT_TRUE(world.RunUntil([] { return Shown(gm().missionFailPanel); }, 2));
  // The panel comes with the count's first step.
  std::vector<std::string> shown{TextOf(gm().coinsTextGameover)};
  for (int frame = 0; frame < 120; ++frame) {
    world.RunFrames(1);
    const std::string text = TextOf(gm().coinsTextGameover);
    // A text is kept when it differs from the one before, so frames in which the count stands
    // still add nothing.
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
  }
  // One more than the steps, because the finished text is written differently from the last step:
  // 30 coins give Coins: 1 to Coins: 30 and then Coins: 030, 31 texts in all. It is an ASSERT
  // because the loop below indexes by the number of steps.
  ASSERT_EQ(shown.size(), static_cast<size_t>(c.steps) + 1);
  for (int i = 0; i < c.steps; ++i) {
    EXPECT_EQ(shown[static_cast<size_t>(i)], "Coins: " + std::to_string((i + 1) * c.step));
  }
  EXPECT_EQ(shown.back(), c.finalText);
}

// 30 coins go up by 1 in 30 steps, and 5000 go up by 100 in 50 steps. Both fit in the 120 frames
// watched above, even at one step a frame.
INSTANTIATE_TEST_SUITE_P(Balances, BullFailCountTest,
                         ::testing::Values(FailCountCase{30, 30, 1, "Coins: 030"},
                                           FailCountCase{5000, 50, 100, "Coins: 5,000"}));

}  // namespace
}  // namespace hs::test
