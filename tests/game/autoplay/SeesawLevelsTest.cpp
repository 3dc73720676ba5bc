// Every seesaw level of both sides, each its own case so ctest spreads them over the cores:
// the bot wins each one through the player's own controls (the bull's stick and attack
// button, or the hold-to-tilt plank controls), and a bot that only presses play loses it.
#include <vector>

#include "game/core/DatabaseManager.h"
#include "game/core/LevelRecords.h"
#include "game/play/GameManager.h"
#include "game/play/ModeSetup.h"
#include "tests/game/autoplay/AutoplayLevelTest.h"

namespace hs::test {
namespace {

struct SeesawCase {
  CharacterType side;
  int level;
};

std::vector<SeesawCase> EverySeesawLevel() {
  std::vector<SeesawCase> cases;
  for (const CharacterType side : {CharacterType::Bull, CharacterType::Player}) {
    for (int i = 0; i < LevelCounts::kOther; ++i) cases.push_back({side, i});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SeesawCase>& info) {
  return std::string(info.param.side == CharacterType::Bull ? "Bull" : "Human") +
         std::to_string(info.param.level);
}

class EverySeesawLevelTest : public AutoplayLevelTest,
                             public ::testing::WithParamInterface<SeesawCase> {
 protected:
  bool bullSide() const { return GetParam().side == CharacterType::Bull; }
};

// A win also opens the next level: the level's unlock counter goes up by one (the first
// level's counter is set to it, so every level is the furthest one unlocked).
TEST_P(EverySeesawLevelTest, TheBotWinsAndTheNextLevelOpens) {
  const SeesawCase& c = GetParam();
  AutoplayBot& bot = Enter(Environment::Seesaw, c.level, {}, c.side);
  ASSERT_EQ(gm().currentLevel, c.level);
  DatabaseManager& db = *DatabaseManager::instance;
  db.SetLevelsUnlocked(Environment::Seesaw, c.side, c.level);
  const AutoplayResult& r = PlayOut(bot);
  EXPECT_EQ(r.outcome, AutoplayOutcome::Won) << Describe(r);
  EXPECT_EQ(r.failReason, "");
  const std::optional<int> target = gm().setup()->KnockDownTarget(gm());
  EXPECT_EQ(target.has_value(), bullSide()) << "only the bull side counts strikes";
  if (bullSide()) {
    EXPECT_EQ(r.knockDowns, gm().CurrentRecord<SeesawBullLevelInfo>()->noOfPlayers);
  } else {
    EXPECT_EQ(r.knockDowns, 0) << "nobody struck";
    EXPECT_GE(r.secondsUsed, gm().CurrentRecord<SeesawPlayerLevelInfo>()->levelTime)
        << "survived the whole clock";
  }
  EXPECT_EQ(db.GetLevelsUnlocked(Environment::Seesaw, c.side),
            std::min(c.level + 1, LevelCounts::kOther));
  std::printf("seesaw %s level %d: %s\n", bullSide() ? "bull" : "human", c.level,
              Describe(r).c_str());
}

// Pressing play and nothing else: on the bull side the clock runs out (the extra time
// declined) with riders still up; on the human side the bull strikes a rider (the tutorial's
// pause is answered with a tap, which lifts its rider by a degree and no more).
TEST_P(EverySeesawLevelTest, DoingNothingLoses) {
  const SeesawCase& c = GetParam();
  AutoplaySettings idle;
  idle.idle = true;
  AutoplayBot& bot = Enter(Environment::Seesaw, c.level, idle, c.side);
  const AutoplayResult& r = PlayOut(bot);
  EXPECT_EQ(r.outcome, AutoplayOutcome::Lost) << Describe(r);
  if (bullSide()) {
    EXPECT_EQ(r.failReason, "Time's Up");
    EXPECT_LT(r.knockDowns, gm().CurrentRecord<SeesawBullLevelInfo>()->noOfPlayers);
  } else {
    EXPECT_EQ(r.failReason, "Level Failed");
    EXPECT_LT(r.secondsUsed, gm().CurrentRecord<SeesawPlayerLevelInfo>()->levelTime)
        << "struck before the clock ran out";
  }
  EXPECT_EQ(gm().maxLevels, 0) << "not completed";
}

INSTANTIATE_TEST_SUITE_P(Levels, EverySeesawLevelTest, ::testing::ValuesIn(EverySeesawLevel()),
                         CaseName);

}  // namespace
}  // namespace hs::test
