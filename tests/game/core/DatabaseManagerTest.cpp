/*
 * Checks the player profile against a real settings store in a temporary directory. Most profile
 * values go to the global store under fixed key names; the coin and cash balances are also cached
 * in the component, and the current side and arena live only there. Tests therefore look at both
 * the profile's getters and the store, and reopen the store to see what a later program start
 * would find. The last two tests cover the static instance across scene loads and across worlds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/DatabaseManager.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Gives each test an empty store on disk. TearDown swaps in an in-memory store before the
// directory object is destroyed, so a later write, for instance while the world closes, does not
// go to the old files.
class DatabaseManagerTest : public test::WorldTest {
 protected:
  void SetUp() override { SettingsStore::OpenGlobal(dir.path()); }
  void TearDown() override { SettingsStore::SetGlobal(SettingsStore::InMemory()); }

  // Looked up on each call because Reopen replaces the global store; a reference kept across it
  // could be stale.
  static SettingsStore& Store() { return SettingsStore::Global(); }
  // The balances are read from the store at creation, so a test that wants starting values has to
  // store them before calling this.
  DatabaseManager& Create() {
    return CreateGameObject("DatabaseManager").AddComponent<DatabaseManager>();
  }
  // A new connection to the same database file, as the next program start would open.
  void Reopen() { SettingsStore::OpenGlobal(dir.path()); }

  test::TempDir dir;
};

// Brings the coin balance to `value` through the profile's own operations.
void SetCoins(DatabaseManager& d, int value) {
  // Going through zero avoids computing a difference that may not fit in an int. From kMax to kMin
  // + 5, for example, the balance first drops to 0 and then takes the whole value in one step.
  d.SubtractCoins(d.GetCoins());
  d.AddCoins(value);
}
// The same two steps for cash, again passing through zero.
void SetCash(DatabaseManager& d, int value) {
  d.SubtractCash(d.GetCash());
  d.AddCash(value);
}

// One stored integer: the operation that writes it and the one that reads it back.
struct IntKeyCase {
  const char* key;
  // The item entries ignore the number given here, because setting an item or a flag stores 1.
  std::function<void(DatabaseManager&, int)> set;
  std::function<int(const DatabaseManager&)> get;
};

// Lists the integer keys the profile writes, each with its setter and getter. The round-trip test
// also compares the number of stored keys with the size of this list, so a new integer key in the
// profile needs an entry here.
std::vector<IntKeyCase> IntKeys() {
  using D = DatabaseManager;
  return {
      {"CurrentBull", &D::SetCurrentBull, &D::GetCurrentBull},
      {"CurrentTeam", &D::SetCurrentTeam, &D::GetCurrentTeam},
      {"CurrentLevel", &D::SetCurrentLevel, &D::GetCurrentLevel},
      {"PlayerStadiumLevelsUnlocked", &D::SetPlayerStadiumLevelsUnlocked,
       &D::GetPlayerStadiumLevelsUnlocked},
      {"PlayerStreetLevelsUnlocked", &D::SetPlayerStreetLevelsUnlocked,
       &D::GetPlayerStreetLevelsUnlocked},
      {"PlayerSeesawLevelsUnlocked", &D::SetPlayerSeesawLevelsUnlocked,
       &D::GetPlayerSeesawLevelsUnlocked},
      {"BullStadiumLevelsUnlocked", &D::SetBullStadiumLevelsUnlocked,
       &D::GetBullStadiumLevelsUnlocked},
      {"BullStreetLevelsUnlocked", &D::SetBullStreetLevelsUnlocked,
       &D::GetBullStreetLevelsUnlocked},
      {"BullSeesawLevelsUnlocked", &D::SetBullSeesawLevelsUnlocked,
       &D::GetBullSeesawLevelsUnlocked},
      {"Coins", SetCoins, [](const D& d) { return d.GetCoins(); }},
      {"Cash", SetCash, [](const D& d) { return d.GetCash(); }},
      {"Vehicle3", [](D& d, int) { d.SetBull(3); }, [](const D& d) { return d.GetBull(3); }},
      {"Team2", [](D& d, int) { d.SetTeam(2); }, [](const D& d) { return d.GetTeam(2); }},
      {"Flag7", [](D& d, int) { d.SetCurrentFlag(7); },
       [](const D& d) { return d.GetCurrentFlag(7); }},
  };
}

TEST_F(DatabaseManagerTest, AFreshProfileReadsZeroEverywhereAndStoresNothing) {
  DatabaseManager& db = Create();
  // The getters must supply zero themselves, without storing it; the last check of this test finds
  // the store still without keys.
  for (const IntKeyCase& c : IntKeys()) EXPECT_EQ(c.get(db), 0) << c.key;
  EXPECT_EQ(db.coins, 0);
  EXPECT_EQ(db.cash, 0);
  EXPECT_EQ(db.GetBull(0), 0);
  EXPECT_EQ(db.GetTeam(0), 0);
  EXPECT_EQ(db.GetCurrentFlag(0), 0);
  EXPECT_EQ(db.GetCurrentMode(), Environment::Stadium);
  EXPECT_EQ(db.GetCurrentCharacterType(), CharacterType::Player);
  EXPECT_TRUE(Store().Keys().empty()) << "reading defaults writes no key";
}

TEST_F(DatabaseManagerTest, EveryKeyRoundTripsThroughTheStoreUnderItsExactName) {
  DatabaseManager& db = Create();
  // Starts well away from 0 and 1 and goes up by one per key, so the plain integers differ from
  // each other and from the 1 that items store.
  int value = 11;
  for (const IntKeyCase& c : IntKeys()) {
    c.set(db, value);
    const int expected = c.get(db);
    // The fallback of -1 differs from what the getters return here, so a key stored under another
    // name cannot pass as a match. The expected number comes from the getter, since items do not
    // keep the value passed in.
    EXPECT_EQ(Store().GetInt(c.key, -1), expected) << c.key;
    EXPECT_NE(expected, 0) << c.key;
    ++value;
  }
  Reopen();
  for (const IntKeyCase& c : IntKeys()) {
    EXPECT_TRUE(Store().Has(c.key)) << c.key << " survives a new connection";
    // The balance getters answer from the component's cache, so comparing them would say nothing
    // about the reopened store.
    if (std::string(c.key) != "Coins" && std::string(c.key) != "Cash") {
      EXPECT_EQ(c.get(db), Store().GetInt(c.key)) << c.key;
    }
  }
  EXPECT_EQ(Store().Keys().size(), IntKeys().size()) << "no other key was written";
}

TEST_F(DatabaseManagerTest, BalancesLoadAtCreationAndStayMirroredInTheStore) {
  Store().SetInt("Coins", 700);
  Store().SetInt("Cash", 40);
  DatabaseManager& db = Create();
  EXPECT_EQ(db.GetCoins(), 700);
  EXPECT_EQ(db.GetCash(), 40);
  db.AddCoins(100);
  EXPECT_EQ(db.GetCoins(), 800);
  EXPECT_EQ(Store().GetInt("Coins"), 800);
  // 40 - 55 goes below zero and is kept as -15, in the cache and in the store alike.
  db.SubtractCash(55);
  EXPECT_EQ(db.GetCash(), -15) << "callers check the balance; the profile does not";
  EXPECT_EQ(Store().GetInt("Cash"), -15);
  Reopen();
  EXPECT_EQ(Store().GetInt("Coins"), 800);
  EXPECT_EQ(Store().GetInt("Cash"), -15);
}

// Sums that leave the int range must stop at its end instead of wrapping. Subtracting kMin from 0
// is the sharpest case: the true result is one more than kMax, and negating kMin does not fit in
// an int either. The last case lands exactly on kMax and must not be cut short.
TEST_F(DatabaseManagerTest, BalancesSaturateAtThe32BitEnds) {
  struct Case {
    int start;
    std::function<void(DatabaseManager&)> op;
    int expected;
  };
  const Case cases[] = {
      {kMax - 5, [](DatabaseManager& d) { d.AddCoins(100); }, kMax},
      {1, [](DatabaseManager& d) { d.AddCoins(kMax); }, kMax},
      {kMin + 5, [](DatabaseManager& d) { d.AddCoins(-100); }, kMin},
      {kMin + 5, [](DatabaseManager& d) { d.SubtractCoins(100); }, kMin},
      {0, [](DatabaseManager& d) { d.SubtractCoins(kMin); }, kMax},
      {kMax, [](DatabaseManager& d) { d.SubtractCoins(-1); }, kMax},
      {kMax - 1, [](DatabaseManager& d) { d.AddCoins(1); }, kMax},
  };
  DatabaseManager& db = Create();
  for (const Case& c : cases) {
    SetCoins(db, c.start);
    // Confirms the starting balance first, so a fault in SetCoins is not taken for one in the
    // operation under test.
    ASSERT_EQ(db.GetCoins(), c.start);
    c.op(db);
    EXPECT_EQ(db.GetCoins(), c.expected) << "from " << c.start;
    EXPECT_EQ(Store().GetInt("Coins"), c.expected) << "from " << c.start;
  }
  db.AddCash(kMax);
  db.AddCash(kMax);
  EXPECT_EQ(db.GetCash(), kMax);
  // From kMax the three steps give 0, then -kMax, which is kMin + 1, and then a result out of
  // range that stops at kMin.
  db.SubtractCash(kMax);
  db.SubtractCash(kMax);
  db.SubtractCash(kMax);
  EXPECT_EQ(db.GetCash(), kMin);
  EXPECT_EQ(Store().GetInt("Cash"), kMin);
}

TEST_F(DatabaseManagerTest, ItemKeysAppendTheDecimalIndexWithoutSeparator) {
  DatabaseManager& db = Create();
  db.SetBull(1);
  EXPECT_EQ(db.GetBull(1), 1);
  // Vehicle1 is the beginning of Vehicle10, so setting item 1 must not make item 10 read as set.
  EXPECT_EQ(db.GetBull(10), 0);
  db.SetBull(10);
  db.SetTeam(4);
  db.SetCurrentFlag(12);
  for (const char* key : {"Vehicle1", "Vehicle10", "Team4", "Flag12"}) {
    EXPECT_EQ(Store().GetInt(key), 1) << key;
  }
  EXPECT_EQ(db.GetTeam(1), 0);
  EXPECT_EQ(db.GetCurrentFlag(1), 0);
}

TEST_F(DatabaseManagerTest, CountersAreFoundByArenaAndSide) {
  DatabaseManager& db = Create();
  // Each of the six arena and side pairs gets its own number, 1 to 6, so two counters mapped to
  // each other's keys would show up in the named getters below.
  int value = 1;
  for (Environment e : {Environment::Stadium, Environment::Street, Environment::Seesaw}) {
    for (CharacterType s : {CharacterType::Player, CharacterType::Bull}) {
      db.SetLevelsUnlocked(e, s, value);
      EXPECT_EQ(Store().GetInt(DatabaseManager::LevelsUnlockedKey(e, s)), value);
      ++value;
    }
  }
  EXPECT_EQ(db.GetPlayerStadiumLevelsUnlocked(), 1);
  EXPECT_EQ(db.GetBullStadiumLevelsUnlocked(), 2);
  EXPECT_EQ(db.GetPlayerStreetLevelsUnlocked(), 3);
  EXPECT_EQ(db.GetBullStreetLevelsUnlocked(), 4);
  EXPECT_EQ(db.GetPlayerSeesawLevelsUnlocked(), 5);
  EXPECT_EQ(db.GetBullSeesawLevelsUnlocked(), 6);
}

TEST_F(DatabaseManagerTest, GenericValuesReadDefaultsAndRoundTrip) {
  DatabaseManager& db = Create();
  EXPECT_EQ(db.GetGenericInt("IsRated"), 0);
  EXPECT_EQ(db.GetGenericFloat("Sound"), 0.0f);
  EXPECT_EQ(db.GetGenericString("LastSavedTime"), "");
  db.SetGenericInt("IsRated", 1);
  db.SetGenericFloat("Sound", 0.25f);
  db.SetGenericString("LastSavedTime", "2024-05-01 10:00:00");
  // The values are read through a new connection, so they must have reached the database file.
  Reopen();
  EXPECT_EQ(db.GetGenericInt("IsRated"), 1);
  EXPECT_FLOAT_EQ(db.GetGenericFloat("Sound"), 0.25f);
  EXPECT_EQ(db.GetGenericString("LastSavedTime"), "2024-05-01 10:00:00");
}

TEST_F(DatabaseManagerTest, SideAndArenaLiveInMemoryOnly) {
  DatabaseManager& db = Create();
  db.SetCurrentMode(Environment::Seesaw);
  db.SetCurrentCharacterType(CharacterType::Bull);
  EXPECT_EQ(db.GetCurrentMode(), Environment::Seesaw);
  EXPECT_EQ(db.GetCurrentCharacterType(), CharacterType::Bull);
  EXPECT_TRUE(Store().Keys().empty());
}

// Both scenes create a profile object. The first must survive the change of scene with its state,
// and the second must remove its own object without touching the static instance or the rest of
// its scene.
TEST_F(DatabaseManagerTest, TheFirstInstanceIsKeptAcrossALoadAndALaterCopyRemovesItself) {
  SceneManager::Register("db-first", [](Scene&) {
    CreateGameObject("profile").AddComponent<DatabaseManager>();
    CreateGameObject("first scenery");
  });
  SceneManager::Register("db-second", [](Scene&) {
    CreateGameObject("profile copy").AddComponent<DatabaseManager>();
    CreateGameObject("second scenery");
  });
  world.LoadSceneNow("db-first");
  Ref<DatabaseManager> first = DatabaseManager::instance;
  // Stops here if no instance was registered, since the next lines use it.
  ASSERT_TRUE(first);
  first->AddCoins(250);
  first->SetCurrentMode(Environment::Street);
  // Someone else writes the key: a copy that loaded itself would pick this up.
  Store().SetInt("Coins", 9);

  ASSERT_TRUE(SceneManager::LoadScene("db-second"));
  // LoadScene only asks for the change, unlike LoadSceneNow above; the frames let the new scene
  // load and the copy be removed.
  world.RunFrames(2);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "db-second");
  EXPECT_EQ(DatabaseManager::instance, first);
  EXPECT_EQ(FindObjectsOfType<DatabaseManager>().size(), 1u);
  EXPECT_EQ(FindGameObject("profile copy"), nullptr) << "the copy removed its own object";
  EXPECT_NE(FindGameObject("second scenery"), nullptr);
  // The store was set to 9 behind the profile's back, so reading 250 shows that the first instance
  // neither reloaded nor gave way to the copy.
  EXPECT_EQ(first->GetCoins(), 250) << "the cached balance of the first instance stays";
  EXPECT_EQ(first->GetCurrentMode(), Environment::Street);
}

// Uses no fixture because it needs to end one world and start another itself. The inner block
// destroys the first world, and the static instance must then test as false instead of pointing at
// a dead component.
TEST(DatabaseManagerWorlds, AnInstanceFromAnEarlierWorldReadsAsAbsent) {
  {
    World world;
    CreateGameObject("profile").AddComponent<DatabaseManager>();
    world.RunFrames(1);
    EXPECT_TRUE(DatabaseManager::instance);
  }
  EXPECT_FALSE(DatabaseManager::instance);
  World world;
  auto& db = CreateGameObject("profile").AddComponent<DatabaseManager>();
  // No frame has run in the new world yet, so the component must register itself as soon as it is
  // added.
  EXPECT_EQ(DatabaseManager::instance, &db) << "a new program run starts a new instance";
  EXPECT_EQ(db.GetCurrentCharacterType(), CharacterType::Player);
}

}  // namespace
}  // namespace hs
