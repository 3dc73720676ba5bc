// The sound cache: what a start-up reads must be exactly what synthesis makes, and anything
// wrong with the file means building again, never playing what it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/audio/GameSounds.h"
#include "content/audio/SoundCache.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
// bytes are written out before the caller reads them back.
void Put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void ExpectSameSamples(const GameSounds& a, const GameSounds& b) {
  const auto x = a.All(), y = b.All();
  ASSERT_EQ(x.size(), y.size());
  // Clips are paired by position, so the order of All() counts too. Samples are compared inside
  // EXPECT_TRUE so that a failure prints the clip's name and not two long lists of numbers.
  for (size_t k = 0; k < x.size(); ++k) {
    EXPECT_EQ(x[k]->name(), y[k]->name());
    EXPECT_EQ(x[k]->channels(), y[k]->channels());
    EXPECT_TRUE(x[k]->samples() == y[k]->samples()) << x[k]->name();
  }
}

// Each test gets a folder of its own, while the reference sounds are the shared set. The file path
// is derived from dir, which must therefore stay declared before it.
class SoundCacheTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const fs::path file = soundcache::FileIn(dir.path());
  const GameSounds& fresh = GameSounds::Get();
};

TEST_F(SoundCacheTest, AFirstStartWritesTheCacheAndTheNextReadsTheSameSamples) {
  LogCapture log;
  ExpectSameSamples(GameSounds::LoadOrBuild(dir.path()), fresh);
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "a missing cache is a first run, not a fault";
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path(), file) << "no temporary file is left behind";

  // Reads the file directly. A second LoadOrBuild could fall back on synthesis and return the
  // right samples even from an unreadable cache.
  const auto read = soundcache::Read(file);
  ASSERT_TRUE(read);
  const std::optional<GameSounds> cached = GameSounds::FromClips(*read);
  ASSERT_TRUE(cached);
  ExpectSameSamples(*cached, fresh);
}

TEST_F(SoundCacheTest, ADamagedOrForeignCacheIsNeverReadAndIsRebuilt) {
  ASSERT_TRUE(soundcache::Write(file, fresh.All()));
  const std::string good = Bytes(file);
  std::string flipped = good;
  // XOR with 0x40 changes a single bit and leaves the length alone, so the size of the file cannot
  // give the damage away.
  flipped[good.size() / 2] ^= 0x40;  // inside the music's samples
  std::string otherVersion = good;
  // Toggling the lowest bit is sure to give another value: 1 becomes 0, 2 becomes 3.
  otherVersion[8] ^= 1;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The last case begins with a complete, valid cache, so extra bytes at the end must be enough
  // for a refusal.
  const Case cases[] = {{"empty", ""},
                        {"truncated", good.substr(0, good.size() - 100)},
                        {"one flipped sample bit", flipped},
                        {"another version", otherVersion},
                        {"not ours", std::string(4096, 'x')},
                        {"grown", good + "tail"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(file, c.bytes);
    // A new capture per case, so a warning from an earlier case cannot satisfy this one.
    LogCapture log;
    EXPECT_FALSE(soundcache::Read(file));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sound cache")) << "one line says why";
  }

  // A well-formed cache of other clips (a catalogue with a sound added) is not ours either.
  ASSERT_TRUE(soundcache::Write(file, {fresh.click, fresh.cheer}));
  LogCapture log;
  ExpectSameSamples(GameSounds::LoadOrBuild(dir.path()), fresh);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "other clips"));
  // Equality with the first file also requires writing to be repeatable: the same clips must give
  // the same bytes.
  EXPECT_EQ(Bytes(file), good) << "the rebuilt cache is written back whole";
}

TEST_F(SoundCacheTest, AnUnwritableFolderCostsOnlyTheCache) {
  LogCapture log;
  // Several levels are missing, so the file cannot be created there, yet the caller must still get
  // the complete set of sounds.
  const fs::path missing = dir.path() / "no" / "such" / "folder";
  ExpectSameSamples(GameSounds::LoadOrBuild(missing), fresh);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot write the sound cache"));
}

}  // namespace
}  // namespace hs
