// A level chosen before the run (the command line's --level): the text it is given as, and
// boot handing over to that level instead of the home page.
#include <gtest/gtest.h>

#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {
namespace {

// One text and what parsing it should give. When ok is false the arena, side and level are only
// fillers, as the test returns before comparing them.
struct ChoiceCase {
  const char* text;
  bool ok;
  Environment arena;
  CharacterType side;
  int level;
};

class LevelChoiceParseTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelChoiceParseTest, ReadsSideArenaAndLevel) {
  const ChoiceCase& c = GetParam();
  std::string error;
  const std::optional<content::LevelChoice> choice = content::ParseLevelChoice(c.text, error);
  // Stops here on a mismatch, because the lines below dereference the choice.
  ASSERT_EQ(choice.has_value(), c.ok) << c.text << ": " << error;
  if (!c.ok) {
    EXPECT_NE(error.find(c.text), std::string::npos) << "the message names the text";
    return;
  }
  EXPECT_EQ(choice->arena, c.arena);
  EXPECT_EQ(choice->side, c.side);
  EXPECT_EQ(choice->level, c.level);
}

constexpr auto S = Environment::Stadium, T = Environment::Street, W = Environment::Seesaw;
constexpr auto B = CharacterType::Bull, P = CharacterType::Player;
// The accepted texts include the last street level, 14, and 15 is refused just past it. The other
// refusals cover a negative, missing or trailing-garbage number, an unknown arena or side, and a
// missing side.
INSTANTIATE_TEST_SUITE_P(
    Texts, LevelChoiceParseTest,
    ::testing::Values(
        ChoiceCase{"bull-stadium:0", true, S, B, 0}, ChoiceCase{"bull-street:14", true, T, B, 14},
        ChoiceCase{"player-seesaw:9", true, W, P, 9},
        ChoiceCase{"bull-stadium:10", false, S, B, 0},  // ten levels: 0..9
        ChoiceCase{"bull-street:15", false, T, B, 0}, ChoiceCase{"bull-stadium:-1", false, S, B, 0},
        ChoiceCase{"bull-stadium:", false, S, B, 0}, ChoiceCase{"bull-stadium:2x", false, S, B, 0},
        ChoiceCase{"bull-moon:1", false, S, B, 0}, ChoiceCase{"cow-stadium:1", false, S, B, 0},
        ChoiceCase{"stadium:1", false, S, B, 0}, ChoiceCase{"", false, S, B, 0}));

class LevelAfterBootTest : public PlayTest {
 protected:
  // The pending choice outlives the test, so it is withdrawn here in case a test ends before a
  // boot has used it.
  ~LevelAfterBootTest() override { content::PlayLevelAfterBoot(std::nullopt); }
};

TEST_F(LevelAfterBootTest, BootOpensTheChosenLevelOnce) {
  content::PlayLevelAfterBoot(content::LevelChoice{Environment::Street, CharacterType::Bull, 3});
  world.LoadSceneNow(content::kBootScene);
  world.RunFrames(2);
  // Asserted because the checks below read the game manager of the gameplay scene.
  ASSERT_EQ(SceneManager::ActiveSceneName(), content::kGameScene);
  EXPECT_EQ(db().currentEnvironment, Environment::Street);
  EXPECT_EQ(db().currentCharacterType, CharacterType::Bull);
  EXPECT_EQ(store().GetInt("CurrentLevel"), 3);
  EXPECT_EQ(gm().currentLevel, 3);

  // Used up: the next boot goes home.
  Boot();
}

TEST_F(LevelAfterBootTest, WithNoEnergyLeftBootGoesHome) {
  // The first boot creates the energy manager, which a later boot leaves in charge, so the zero
  // set next still holds when the second boot looks at the choice.
  Boot();
  energy().energyPoints = 0;
  // Level 1 rather than 0, so that a stored level of 0 afterwards shows the choice was not opened.
  content::PlayLevelAfterBoot(content::LevelChoice{Environment::Stadium, CharacterType::Bull, 1});
  Boot();
  EXPECT_EQ(store().GetInt("CurrentLevel"), 0);
}

}  // namespace
}  // namespace hs::test
