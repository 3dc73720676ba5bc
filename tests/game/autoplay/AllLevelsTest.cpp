// Every bull level of both arenas, each its own case so ctest spreads them over the cores:
// the bot wins each one through the real controls.
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/ModeSetup.h"
#include "tests/game/autoplay/AutoplayLevelTest.h"

namespace hs::test {
namespace {

struct LevelCase {
  Environment arena;
  int level;
};

std::vector<LevelCase> EveryBullLevel() {
  std::vector<LevelCase> cases;
  for (int i = 0; i < 10; ++i) cases.push_back({Environment::Stadium, i});
  for (int i = 0; i < 15; ++i) cases.push_back({Environment::Street, i});
  return cases;
}

class EveryBullLevelTest : public AutoplayLevelTest,
                           public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EveryBullLevelTest, TheBotWins) {
  const LevelCase& c = GetParam();
  AutoplayBot& bot = Enter(c.arena, c.level);
  ASSERT_EQ(gm().currentLevel, c.level);
  const AutoplayResult& r = PlayOut(bot);
  EXPECT_EQ(r.outcome, AutoplayOutcome::Won) << Describe(r);
  EXPECT_EQ(r.failReason, "");
  EXPECT_EQ(r.knockDowns, *gm().setup()->KnockDownTarget(gm()));
  std::printf("%s level %d: %s\n", ArenaName(c.arena), c.level, Describe(r).c_str());
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryBullLevelTest, ::testing::ValuesIn(EveryBullLevel()),
                         [](const auto& info) {
                           return std::string(ArenaName(info.param.arena)) +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace hs::test
