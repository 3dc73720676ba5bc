/*
 * Checks that a navigation mesh built for a level is stored on disk and reused, and that unusable
 * entries or an unusable folder still leave the level with a mesh. The tests load a walled arena
 * through the NavTest fixture, then load it again after changing nothing, the inputs, the file or
 * the folder. buildCount and cacheHitCount show which route a load took; they add up over the life
 * of one NavMeshSystem, so the expected numbers depend on the loads before them in the same test.
 * Path lengths show that the mesh still leads round the wall.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace hs::test {
namespace {

// The stream buffer iterators copy raw bytes, whitespace included, where formatted reading would
// skip it. A file that can't be opened gives an empty vector.
std::vector<char> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<char>& bytes) {
  // Truncation matters when the new contents are shorter than the old: no tail of the earlier mesh
  // may remain. The stream closes on return, so the bytes are written out before the next load.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BuildWalledArena(Scene&) {
  AddFloor();
  AddWall();
}

TEST_F(NavTest, SameLevelLoadsItsMeshFromTheCache) {
  Load("cached", BuildWalledArena);
  EXPECT_EQ(nav().buildCount(), 1);
  EXPECT_EQ(nav().cacheHitCount(), 0);
  const std::filesystem::path file = nav().cacheFile();
  EXPECT_EQ(file.parent_path(), cache.path());
  EXPECT_TRUE(std::filesystem::exists(file));
  const int polygons = nav().polygonCount();
  const float built = PathLength(nav().FindPath(kStart, kGoal), kStart);
  ASSERT_GT(polygons, 0);
  // The straight line from kStart to kGoal is 16 m and the wall crosses it, so only a path that
  // goes round is longer.
  ASSERT_GT(built, 16.0f);

  world.LoadSceneNow("cached");
  EXPECT_EQ(nav().buildCount(), 1);
  EXPECT_EQ(nav().cacheHitCount(), 1);
  EXPECT_EQ(nav().polygonCount(), polygons);
  EXPECT_FLOAT_EQ(PathLength(nav().FindPath(kStart, kGoal), kStart), built);

  {
    // A later run of the game (a new world) finds the same file.
    World later;
    // This local hides the fixture's nav(). Its counters start at zero, and it needs the fixture's
    // folder before loading because a new system starts with the default one.
    NavMeshSystem& nav = later.GetSystem<NavMeshSystem>();
    nav.SetCacheFolder(cache.path());
    later.LoadSceneNow("cached");
    EXPECT_EQ(nav.buildCount(), 0);
    EXPECT_EQ(nav.cacheHitCount(), 1);
    EXPECT_EQ(nav.cacheFile(), file);
  }
}

TEST_F(NavTest, ChangedInputsAreBuiltAfresh) {
  Load("inputs", BuildWalledArena);
  const std::filesystem::path first = nav().cacheFile();
  const float narrow = PathLength(nav().FindPath(kStart, kGoal), kStart);

  // Other settings: a different entry, and a wider berth round the wall.
  nav().settings.agentRadius = 1.0f;
  world.LoadSceneNow("inputs");
  EXPECT_EQ(nav().buildCount(), 2);
  EXPECT_NE(nav().cacheFile(), first);
  EXPECT_GT(PathLength(nav().FindPath(kStart, kGoal), kStart), narrow);

  // Moved geometry: a different entry too.
  nav().settings.agentRadius = 0.4f;
  // The wall now covers z from -2 to 10 instead of -6 to 6. Rebuild takes in the moved object
  // without a scene load, which would put the wall back at the origin.
  FindGameObject("wall")->transform().SetPosition(Vec3(0, 1.5f, 4));
  EXPECT_TRUE(nav().Rebuild());
  EXPECT_EQ(nav().buildCount(), 3);
  EXPECT_NE(nav().cacheFile(), first);
  EXPECT_EQ(nav().cacheHitCount(), 0);
}

enum class Damage { Truncated, FlippedByte, Empty, Text, ExtraBytes };

// Supplies the test name suffix; GoogleTest needs these to be unique and made of letters and
// digits.
std::string DamageName(Damage d) {
  switch (d) {
    case Damage::Truncated:
      return "Truncated";
    case Damage::FlippedByte:
      return "FlippedByte";
    case Damage::Empty:
      return "Empty";
    case Damage::Text:
      return "Text";
    case Damage::ExtraBytes:
      return "ExtraBytes";
  }
  return "Unknown";
}

class CorruptCache : public NavTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CorruptCache, IsRebuiltWithAWarningAndOverwritten) {
  // Keeps the expected warning off the console, while LogCapture must still receive it.
  Log::SetConsoleLevel(LogLevel::Error);
  Load("corrupt", BuildWalledArena);
  const std::filesystem::path file = nav().cacheFile();
  const int polygons = nav().polygonCount();
  std::vector<char> bytes = ReadAll(file);
  ASSERT_GT(bytes.size(), 64u);
  switch (GetParam()) {
    case Damage::Truncated:
      bytes.resize(bytes.size() / 2);
      break;
    case Damage::FlippedByte:
      // XOR with a nonzero value is certain to change the byte, and the file size stays the same.
      bytes[bytes.size() / 2] ^= 0x5a;
      break;
    case Damage::Empty:
      bytes.clear();
      break;
    case Damage::Text:
      bytes.assign({'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 's', 'h'});
      break;
    case Damage::ExtraBytes:
      // The stored mesh remains whole here; only the surplus at the end marks the file as damaged.
      bytes.insert(bytes.end(), 16, '\0');
      break;
  }
  WriteAll(file, bytes);

  {
    LogCapture log;
    world.LoadSceneNow("corrupt");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unusable"));
  }
  // One build from the first load and one from the damaged file, which must not count as a hit.
  EXPECT_EQ(nav().buildCount(), 2);
  EXPECT_EQ(nav().cacheHitCount(), 0);
  ASSERT_TRUE(nav().hasMesh());
  EXPECT_EQ(nav().polygonCount(), polygons);
  EXPECT_GT(PathLength(nav().FindPath(kStart, kGoal), kStart), 16.0f);

  world.LoadSceneNow("corrupt");
  EXPECT_EQ(nav().buildCount(), 2);
  EXPECT_EQ(nav().cacheHitCount(), 1) << "the damaged file was replaced";
  Log::SetConsoleLevel(LogLevel::Info);
}

INSTANTIATE_TEST_SUITE_P(Damages, CorruptCache,
                         ::testing::Values(Damage::Truncated, Damage::FlippedByte, Damage::Empty,
                                           Damage::Text, Damage::ExtraBytes),
                         [](const auto& info) { return DamageName(info.param); });

TEST_F(NavTest, UnwritableCacheFolderStillGivesAMesh) {
  // A file where the folder should be: nothing can be stored, the level still plays.
  const std::filesystem::path blocked = cache.path() / "blocked";
  WriteAll(blocked, {'x'});
  // Replaces the folder set by the fixture's constructor, and must come before the load that tries
  // to store the mesh.
  nav().SetCacheFolder(blocked);
  LogCapture log;
  Load("unwritable", BuildWalledArena);
  EXPECT_TRUE(nav().hasMesh());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cache"));
  world.LoadSceneNow("unwritable");
  // With nothing stored, the second load has to build again.
  EXPECT_EQ(nav().buildCount(), 2);
}

TEST_F(NavTest, DefaultCacheFolderIsInTheTemporaryFolder) {
  // A separate world is needed because the fixture has already changed the folder of its own.
  World other;
  EXPECT_EQ(other.GetSystem<NavMeshSystem>().cacheFolder(),
            std::filesystem::temp_directory_path() / "hornstorm-navcache");
}

}  // namespace
}  // namespace hs::test
