/*
 * Loads level records from JSON files and checks both the values of good files and the faults
 * reported for bad ones. The good data comes from a fixture folder; broken variants are made by
 * changing a parsed fixture in memory and writing it to a temporary folder under the same file
 * name, since the name tells which record type a file holds. Most tests go through FixtureOptions,
 * which turns off the check on the number of levels, and the test of that check uses the default
 * options instead. Prefab names must be registered before a load, which the suite does once for
 * the fixtures' names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/core/LevelLoader.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

using Json = nlohmann::json;

// The folder is given by the build as a macro.
const std::filesystem::path kFixtures = HS_CORE_FIXTURES;

LevelLoader::Options FixtureOptions() {
  LevelLoader::Options options;
  options.checkLevelCount = false;  // the fixtures hold one or two levels each
  return options;
}

// Loads `path` as the record type that `file` holds; the error, if any.
template <class Record>
std::optional<LevelLoadError> ErrorOf(const std::filesystem::path& path) {
  // The record type is chosen at compile time, so the caller must pair the path with the right
  // type, as LoadErrorOf does.
  auto r = LevelLoader::LoadFile<Record>(path, FixtureOptions());
  if (!r.ok()) {
    // Checked for every failing load that comes through here: levels read before the fault must
    // not be handed out.
    EXPECT_TRUE(r.levels.empty()) << "a failed load hands out no levels";
  }
  return r.error;
}

// Maps a file name to the record type it holds. An unlisted name falls through to
// SeesawBullLevelInfo, so a new kind of file needs its own line here.
std::optional<LevelLoadError> LoadErrorOf(const std::string& file,
                                          const std::filesystem::path& path) {
  if (file == "stadium-player.json") return ErrorOf<StadiumPlayerLevelInfo>(path);
  if (file == "street-player.json") return ErrorOf<StreetPlayerLevelInfo>(path);
  if (file == "seesaw-player.json") return ErrorOf<SeesawPlayerLevelInfo>(path);
  if (file == "stadium-bull.json") return ErrorOf<StadiumBullLevelInfo>(path);
  if (file == "street-bull.json") return ErrorOf<LevelInfo>(path);
  return ErrorOf<SeesawBullLevelInfo>(path);
}

class LevelLoaderTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The loader refuses a prefab name that is not registered, so without
  // these two names the fixtures themselves would fail to load; the empty builders are enough
  // because nothing is instantiated.
  static void SetUpTestSuite() {
    for (const char* name : {"FixtureBull", "FixtureCivilian"}) {
      Prefabs::Register(Prefab(name, [](GameObject&) {}));
    }
  }
  // Many tests cause errors on purpose, so the console is kept quiet meanwhile. TearDown sets the
  // level back to Info for the tests that follow.
  void SetUp() override { Log::SetConsoleLevel(LogLevel::Exception); }
  void TearDown() override { Log::SetConsoleLevel(LogLevel::Info); }

  // Returns a fresh document each time, so a test can change it without touching the file.
  static Json ReadFixture(const std::string& file) {
    std::ifstream in(kFixtures / file);
    return Json::parse(in);
  }
  // Writes `json` under `file` in the temporary folder and returns its path.
  std::filesystem::path Write(const std::string& file, const std::string& text) {
    const auto path = dir.path() / file;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path;
  }

  // A new fixture object is made for each test, so no test sees files written by another.
  test::TempDir dir;
};

TEST_F(LevelLoaderTest, TheFixtureFolderLoadsIntoAllSixArrays) {
  const LevelSetResult result = LevelLoader::LoadFolder(kFixtures, FixtureOptions());
  // An assertion and not an expectation, because the levels below are indexed directly.
  ASSERT_TRUE(result.ok()) << result.error->message;
  const LevelSet& s = result.levels;

  ASSERT_EQ(s.Of<StadiumPlayerLevelInfo>().size(), 1u);
  const StadiumPlayerLevelInfo& sp = s.Of<StadiumPlayerLevelInfo>()[0];
  EXPECT_EQ(sp.levelReward, 100);
  EXPECT_EQ(sp.bulls, (std::vector<PrefabName>{"FixtureBull", "FixtureBull"}));
  ASSERT_EQ(sp.checkPointPos.size(), 2u);
  EXPECT_EQ(sp.checkPointPos[1].position, Vec3(10, 0, 20));
  EXPECT_EQ(sp.checkPointPos[1].eulerAngles, Vec3(0, 90, 0));
  EXPECT_EQ(sp.cameraFlyStartPos.position, Vec3(0, 30, -40));
  // The angles are degrees. Turning forward, +z, by 90 about y gives +x, which fixes the sign of
  // the rotation as well as its unit.
  const Vec3 turned = sp.checkPointPos[1].rotation() * kForward;
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f) << "a +90 degree turn about y faces right";

  ASSERT_EQ(s.Of<StreetPlayerLevelInfo>().size(), 1u);
  EXPECT_EQ(s.Of<StreetPlayerLevelInfo>()[0].gifts,
            (std::vector<SceneObjectName>{"StreetGift1", "StreetGift2"}));
  ASSERT_EQ(s.Of<SeesawPlayerLevelInfo>().size(), 1u);
  EXPECT_EQ(s.Of<SeesawPlayerLevelInfo>()[0].levelTime, 45);
  EXPECT_EQ(s.Of<SeesawPlayerLevelInfo>()[0].noOfPlayers, 2);
  EXPECT_EQ(s.Of<SeesawPlayerLevelInfo>()[0].bull, "FixtureBull");

  ASSERT_EQ(s.Of<StadiumBullLevelInfo>().size(), 2u);
  // The second entry is read, here and for other lists, so that a loader repeating the first
  // element would be noticed.
  EXPECT_EQ(s.Of<StadiumBullLevelInfo>()[0].humanPos[1].position, Vec3(-2.5f, 0, 6));

  ASSERT_EQ(s.Of<LevelInfo>().size(), 1u);
  const LevelInfo& sb = s.Of<LevelInfo>()[0];
  EXPECT_EQ(sb.targetKills, 5);
  EXPECT_EQ(sb.pathCounter, (std::vector<int>{0, 3}));
  EXPECT_EQ(sb.targetPaths, (std::vector<SceneObjectName>{"StreetPathA", "StreetPathB"}));
  EXPECT_EQ(sb.humanStartPositions[1].position, Vec3(-1, 0, 14));
  EXPECT_EQ(s.Of<SeesawBullLevelInfo>().at(0).noOfPlayers, 4);

  // Count goes by arena and side and must agree with the size of the matching array above.
  EXPECT_EQ(s.Count(Environment::Stadium, CharacterType::Bull), 2);
  EXPECT_EQ(s.Count(Environment::Street, CharacterType::Bull), 1);
}

// The record a level is played from: the one of its arena and side, or none past the end.
TEST_F(LevelLoaderTest, ALevelFindsTheRecordOfItsArenaAndSide) {
  const LevelSetResult result = LevelLoader::LoadFolder(kFixtures, FixtureOptions());
  ASSERT_TRUE(result.ok()) << result.error->message;
  struct Case {
    Environment environment;
    CharacterType side;
    int level;
    size_t holds;  // the alternative of LevelRecord; 0 is "no level"
  };
  // Shifts a record's index by one, because alternative 0 of LevelRecord stands for no level:
  // record index 0 is held as alternative 1.
  constexpr auto kIndex = [](size_t i) { return i + 1; };
  // The last three cases ask for no level. The stadium bull file has two records, so level 2 is
  // the first past the end; the street player file has one, so level 1 is; and a negative level
  // must not be used as an index.
  const Case cases[] = {
      {Environment::Stadium, CharacterType::Player, 0,
       kIndex(kLevelRecordIndex<StadiumPlayerLevelInfo>)},
      {Environment::Street, CharacterType::Player, 0,
       kIndex(kLevelRecordIndex<StreetPlayerLevelInfo>)},
      {Environment::Seesaw, CharacterType::Player, 0,
       kIndex(kLevelRecordIndex<SeesawPlayerLevelInfo>)},
      {Environment::Stadium, CharacterType::Bull, 1,
       kIndex(kLevelRecordIndex<StadiumBullLevelInfo>)},
      {Environment::Street, CharacterType::Bull, 0, kIndex(kLevelRecordIndex<LevelInfo>)},
      {Environment::Seesaw, CharacterType::Bull, 0, kIndex(kLevelRecordIndex<SeesawBullLevelInfo>)},
      {Environment::Stadium, CharacterType::Bull, 2, 0},
      {Environment::Street, CharacterType::Player, 1, 0},
      {Environment::Seesaw, CharacterType::Bull, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << LevelLoader::FileName(c.environment, c.side) << " level " << c.level);
    // Only the held type is compared here; which record of that type was found is checked below.
    EXPECT_EQ(result.levels.Find(c.environment, c.side, c.level).index(), c.holds);
  }
  const LevelRecord second = result.levels.Find(Environment::Stadium, CharacterType::Bull, 1);
  // std::get throws if another type is held, and the number of humans tells this record from its
  // neighbour.
  EXPECT_EQ(std::get<StadiumBullLevelInfo>(second).humans.size(), 1u) << "level 1, not level 0";
}

// A broken copy of one fixture: `level` is the record changed (copies of level 0 are appended
// when the fixture has fewer), `field` the name the message must carry.
struct BrokenCase {
  const char* file;
  int level;
  // Changes the one record in place; the rest of the document stays as it was in the fixture.
  std::function<void(Json&)> breakIt;
  const char* field;
  // A part of the message, not the whole, so the wording around it may change.
  const char* fault;
};

TEST_F(LevelLoaderTest, ABrokenRecordStopsTheLoadNamingFileLevelAndField) {
  // Each case breaks one rule and leaves the others kept where it can, so the field named shows
  // which check fired. The reward of 5000000000 is above the 32-bit limit of 2147483647; cut to 32
  // bits it would pass as 705032704, so it must be refused and not wrapped.
  const BrokenCase cases[] = {
      {"stadium-bull.json", 1, [](Json& r) { r.erase("levelTime"); }, "levelTime", "missing"},
      {"seesaw-player.json", 0, [](Json& r) { r["levelTime"] = 12.5; }, "levelTime",
       "expected an integer"},
      {"seesaw-bull.json", 3, [](Json& r) { r["noOfPlayers"] = "4"; }, "noOfPlayers",
       "found a string"},
      {"seesaw-bull.json", 0, [](Json& r) { r["levelReward"] = 5000000000LL; }, "levelReward",
       "32-bit"},
      {"street-bull.json", 2,
       [](Json& r) {
         // The second entry is a boolean, which must not be read as the number 1. The field is
         // expected with its index, pathCounter[1], so the message points at the entry and not
         // just the list.
         r["pathCounter"] = {0, true};
       },
       "pathCounter[1]", "expected an integer"},
      {"street-bull.json", 0, [](Json& r) { r["humanStartPositions"].erase(1); },
       "humanStartPositions", "'persons' has 2"},
      {"street-bull.json", 1, [](Json& r) { r["targetPaths"].push_back("StreetPathC"); },
       "targetPaths", "has 3 entries"},
      {"street-bull.json", 0, [](Json& r) { r["pathCounter"] = {0}; }, "pathCounter",
       "'persons' has 2"},
      {"stadium-bull.json", 0, [](Json& r) { r["humans"].push_back("FixtureCivilian"); },
       "humanPos", "'humans' has 3"},
      {"stadium-player.json", 0, [](Json& r) { r["bullInstantiatePos"][1].erase("rotation"); },
       "bullInstantiatePos[1].rotation", "missing"},
      {"stadium-player.json", 0,
       [](Json& r) {
         // Two numbers make an array of the right kind but the wrong length, and the path of the
         // fault goes down into the pose.
         r["cameraEndPos"]["position"] = {1, 2};
       },
       "cameraEndPos.position", "three numbers"},
      {"stadium-player.json", 0, [](Json& r) { r["checkPointPos"] = Json::array(); },
       "checkPointPos", "at least one"},
      {"stadium-player.json", 0,
       [](Json& r) {
         r["playerStartPos"] = Json::array({0, 0, 0});
       },
       "playerStartPos", "expected a pose"},
      {"street-player.json", 0, [](Json& r) { r["gifts"][0] = ""; }, "gifts[0]", "empty"},
      {"street-player.json", 0, [](Json& r) { r["bulls"][0] = 7; }, "bulls[0]",
       "expected a prefab name"},
      {"seesaw-player.json", 0, [](Json& r) { r["bull"] = "NoSuchBull"; }, "bull",
       "not registered"},
      {"seesaw-bull.json", 0, [](Json& r) { r["levelTime"] = 0; }, "levelTime", "at least 1"},
      // Accepted once, unplayable: nobody to knock down, a walk that counts past INT_MAX, a
      // point a float cannot hold, a crowd that costs a second a frame, a ninth rider.
      {"stadium-bull.json", 1,
       [](Json& r) {
         // Both lists are emptied together so that their lengths still agree. With only one
         // emptied, the fault could be the mismatch and not the missing human.
         r["humans"] = r["humanPos"] = Json::array();
       },
       "humans", "at least one"},
      {"street-bull.json", 0, [](Json& r) { r["pathCounter"][1] = 2147483647; }, "pathCounter[1]",
       "at most 999"},
      {"stadium-player.json", 0, [](Json& r) { r["cameraEndPos"]["position"][0] = 1e300; },
       "cameraEndPos.position[0]", "outside"},
      {"stadium-bull.json", 0,
       [](Json& r) {
         // humanPos keeps its old entries, so the lengths disagree too. The fault expected is the
         // limit on humans, which must therefore be reported ahead of the mismatch.
         r["humans"] = Json::array();
         for (int i = 0; i < 3000; ++i) r["humans"].push_back("FixtureCivilian");
       },
       "humans", "at most 100"},
      {"seesaw-bull.json", 0, [](Json& r) { r["noOfPlayers"] = 9; }, "noOfPlayers", "at most 8"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " level " + std::to_string(c.level) + " " + c.field);
    Json doc = ReadFixture(c.file);
    // A reference into doc, so the padding and the change below end up in the dumped text. For
    // level 3 of a file with one record, three copies are added and levels 0 to 2 stay good, which
    // shows that the fault is reported with its own index.
    Json& levels = doc["levels"];
    while (static_cast<int>(levels.size()) <= c.level) levels.push_back(levels[0]);
    c.breakIt(levels[static_cast<size_t>(c.level)]);
    // The file keeps its fixture name because both the record type and the expected error.file
    // depend on it.
    const auto path = Write(c.file, doc.dump(2));

    // Must exist before the load, or the error line would be logged with nobody capturing it.
    LogCapture log;
    const std::optional<LevelLoadError> fault = LoadErrorOf(c.file, path);
    // Stops here when the load wrongly succeeds, since the optional is dereferenced next.
    ASSERT_TRUE(fault.has_value());
    const LevelLoadError& error = *fault;
    EXPECT_EQ(error.file, c.file);
    EXPECT_EQ(error.level, c.level);
    EXPECT_EQ(error.field, c.field);
    // The message alone must carry file, level and field, because it is also the text that goes to
    // the log.
    EXPECT_NE(error.message.find(c.file), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("level " + std::to_string(c.level)), std::string::npos)
        << error.message;
    // The quotes are part of the search, so 'bull' is not satisfied by a longer name that merely
    // contains it.
    EXPECT_NE(error.message.find(std::string("'") + c.field + "'"), std::string::npos)
        << error.message;
    EXPECT_NE(error.message.find(c.fault), std::string::npos) << error.message;
    // The same text must reach the log at error level, so a caller that drops the result still
    // leaves a trace.
    EXPECT_TRUE(log.Contains(LogLevel::Error, error.message));
    // Several cases write the same file name, so each one clears its copy away.
    std::filesystem::remove(path);
  }
}

TEST_F(LevelLoaderTest, FaultsOfTheWholeFileNameTheFile) {
  struct FileCase {
    const char* text;
    const char* field;
    const char* fault;
  };
  // The first text is cut off, the next ones are valid JSON of the wrong shape, and the last is
  // well formed but holds 1e400, which is beyond the range of a double, so reading it must end in
  // an error and not in an infinity.
  const FileCase cases[] = {
      {"{\"levels\": [", "", "not valid JSON"},
      {"[1, 2]", "", "expected an object"},
      {"{\"level\": []}", "levels", "missing"},
      {"{\"levels\": {}}", "levels", "expected an array"},
      {"{\"levels\": [{\"levelTime\": 1e400}]}", "", "cannot be read as JSON"},
  };
  for (const FileCase& c : cases) {
    // Parse takes the text directly; the file name is passed only so that the messages can carry
    // it.
    auto r = LevelLoader::Parse<SeesawBullLevelInfo>(c.text, "seesaw-bull.json", FixtureOptions());
    ASSERT_FALSE(r.ok()) << c.text;
    // Level -1 marks a fault that belongs to no single record. The field is then empty, or levels
    // when that list itself is at fault.
    EXPECT_EQ(r.error->level, -1);
    EXPECT_EQ(r.error->field, c.field);
    EXPECT_NE(r.error->message.find("seesaw-bull.json"), std::string::npos);
    EXPECT_NE(r.error->message.find(c.fault), std::string::npos) << r.error->message;
  }
  auto notObject =
      LevelLoader::Parse<SeesawBullLevelInfo>("{\"levels\": [3]}", "x.json", FixtureOptions());
  ASSERT_FALSE(notObject.ok());
  // A list entry that is not an object is already the fault of one level, so its index is reported
  // and not -1.
  EXPECT_EQ(notObject.error->level, 0);

  // Nothing has been written to the temporary folder yet, so this path does not exist. The default
  // options do no harm, as the load fails before there are levels to count.
  auto missing = LevelLoader::LoadFile<LevelInfo>(dir.path() / "street-bull.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error->message.find("cannot be read"), std::string::npos);

  // A folder under the expected name does exist, so a test for existence alone would let it
  // through; it gets a message of its own.
  std::filesystem::create_directory(dir.path() / "seesaw-bull.json");
  auto folder = LevelLoader::LoadFile<SeesawBullLevelInfo>(dir.path() / "seesaw-bull.json");
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error->message.find("is not a file"), std::string::npos)
      << folder.error->message;
}

// One broken file must not take the other arenas and sides down with it.
TEST_F(LevelLoaderTest, ABrokenFileEmptiesOnlyItsOwnArenaAndSide) {
  // The fixtures are copied first, so that the damage below is done to the copies and the shared
  // folder stays as it is.
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
  }
  // Two kinds of failure at once: this file is cut off in the middle, the next one is gone. The
  // load must go on past both.
  Write("street-bull.json", "{\"levels\": [");
  std::filesystem::remove(dir.path() / "seesaw-player.json");
  const LevelSetResult r = LevelLoader::LoadFolder(dir.path(), FixtureOptions());
  ASSERT_EQ(r.errors.size(), 2u);
  // The order of the errors is part of the contract tested here: the missing player file comes
  // before the broken bull file.
  EXPECT_EQ(r.errors[0].file, "seesaw-player.json");
  EXPECT_EQ(r.errors[1].file, "street-bull.json");
  // One failed file is enough to make the whole result not ok, although levels of the others are
  // present. Callers that can live with a part must look at the counts.
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.levels.Count(Environment::Street, CharacterType::Bull), 0);
  EXPECT_EQ(r.levels.Count(Environment::Seesaw, CharacterType::Player), 0);
  // Unharmed files keep their full number of levels, on the same side as one failed file and in
  // the same arena as another.
  EXPECT_EQ(r.levels.Count(Environment::Stadium, CharacterType::Bull), 2);
  EXPECT_EQ(r.levels.Count(Environment::Street, CharacterType::Player), 1);
}

TEST_F(LevelLoaderTest, TooFewLevelsForTheSelectionIsAFault) {
  // No options are passed, so the level count is checked: the fixture has two records where the
  // selection offers 10.
  auto r = LevelLoader::LoadFile<StadiumBullLevelInfo>(kFixtures / "stadium-bull.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->field, "levels");
  EXPECT_NE(r.error->message.find("offers 10"), std::string::npos) << r.error->message;

  // Copies of the first record fill the list up to the 15 levels the street selection offers,
  // which is just enough to pass.
  Json doc = ReadFixture("street-bull.json");
  while (doc["levels"].size() < 15) doc["levels"].push_back(doc["levels"][0]);
  auto full = LevelLoader::LoadFile<LevelInfo>(Write("street-bull.json", doc.dump()));
  ASSERT_TRUE(full.ok()) << full.error->message;
  EXPECT_EQ(full.levels.size(), 15u);
}

TEST_F(LevelLoaderTest, AnUnknownFieldIsWarnedAboutAndIgnored) {
  Json doc = ReadFixture("seesaw-bull.json");
  // A misspelt name next to the real levelTime, which stays in the record; an extra field alone
  // must not fail the load.
  doc["levels"][0]["levelTimee"] = 30;
  LogCapture log;
  auto r =
      LevelLoader::Parse<SeesawBullLevelInfo>(doc.dump(), "seesaw-bull.json", FixtureOptions());
  ASSERT_TRUE(r.ok());
  // The warning names the level and the field, so a slip in a hand-written file can be found.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "level 0: field 'levelTimee'"));
  // This value comes from the fixture's own levelTime, which the extra field leaves alone.
  EXPECT_EQ(r.levels[0].levelTime, 30);
}

// Needs no files or prefabs, so it stands outside the fixture class. It pins the counts and the
// file names for each pairing of arena and side, which the level count check and LoadFolder build
// on.
TEST(LevelCounts, BothStreetSetUpsHaveFifteenLevelsTheOthersTen) {
  struct Case {
    Environment environment;
    CharacterType side;
    int count;
    const char* file;
  };
  const Case cases[] = {
      {Environment::Stadium, CharacterType::Player, 10, "stadium-player.json"},
      {Environment::Street, CharacterType::Player, 15, "street-player.json"},
      {Environment::Seesaw, CharacterType::Player, 10, "seesaw-player.json"},
      {Environment::Stadium, CharacterType::Bull, 10, "stadium-bull.json"},
      {Environment::Street, CharacterType::Bull, 15, "street-bull.json"},
      {Environment::Seesaw, CharacterType::Bull, 10, "seesaw-bull.json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelCounts::For(c.environment, c.side), c.count) << c.file;
    // Compares the characters, since two equal C strings may lie at different addresses.
    EXPECT_STREQ(LevelLoader::FileName(c.environment, c.side), c.file);
  }
}

}  // namespace
}  // namespace hs
