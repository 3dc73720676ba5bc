/*
 * Checks where the game keeps its data and cache, and that asking for a path also creates the
 * folder. The location comes from XDG_DATA_HOME, then HOME, then the password database, unless an
 * override has been set. Environment variables and the override are both shared by the whole
 * process, so the tests change the former through scoped objects and the fixture clears the
 * latter. Real folders are made only below temporary directories.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "tests/engine/store/StoreTestUtil.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {
namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
class EnvVar {
 public:
  // The old value is copied before anything changes, because setenv may invalidate the pointer
  // that getenv returned. No value means unset, which the tests tell apart from an empty string.
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again instead of being left empty.
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after someone else had changed it.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The home folder from the user database, which doesn't depend on HOME. It is empty when the user
// has no entry.
fs::path PasswordHome() {
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? fs::path(entry->pw_dir) : fs::path{};
}

// An empty path removes the override, so a test that set one can't affect the next, even if it
// failed halfway.
class DataFolderTest : public ::testing::Test {
 protected:
  ~DataFolderTest() override { DataFolder::Set({}); }
};

TEST_F(DataFolderTest, ResolvesFromTheEnvironmentByTheXdgRules) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  };
  const Case cases[] = {
      {"absolute XDG", "/srv/player/data", "/home/ana", "/srv/player/data/hornstorm"},
      {"absolute XDG, trailing slash", "/srv/data/", "/home/ana", "/srv/data/hornstorm"},
      {"relative XDG is ignored", "relative/data", "/home/ana", "/home/ana/.local/share/hornstorm"},
      {"empty XDG", "", "/home/ana", "/home/ana/.local/share/hornstorm"},
      {"unset XDG", std::nullopt, "/home/ana", "/home/ana/.local/share/hornstorm"},
      {"unset XDG, no HOME", std::nullopt, std::nullopt,
       PasswordHome() / ".local" / "share" / "hornstorm"},
      {"unset XDG, relative HOME", std::nullopt, "home/ana",
       PasswordHome() / ".local" / "share" / "hornstorm"},
  };
  for (const Case& c : cases) {
    // Both variables are set or unset for every row, so the environment the tests were started
    // from can't leak into a result.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DataFolder::FromEnvironment(), c.expected) << c.name;
  }
}

TEST_F(DataFolderTest, PathCreatesTheFolderOwnerOnly) {
  test::TempDir dir;
  EnvVar xdg("XDG_DATA_HOME", (dir.path() / "share").string());
  ASSERT_FALSE(fs::exists(dir.path() / "share"));
  const fs::path folder = DataFolder::Path();
  EXPECT_EQ(folder, dir.path() / "share" / "hornstorm");
  ASSERT_TRUE(fs::is_directory(folder));
  // Two levels were missing, and the parent made along the way must be as private as the folder
  // itself: 0700 gives access to the owner alone.
  for (const fs::path& p : {dir.path() / "share", folder}) {
    struct stat info {};
    ASSERT_EQ(stat(p.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << p;
  }
}

TEST_F(DataFolderTest, OverrideWinsAndAnEmptyOneGivesTheEnvironmentBack) {
  test::TempDir dir;
  EnvVar xdg("XDG_DATA_HOME", (dir.path() / "xdg").string());
  DataFolder::Set(dir.path() / "custom" / "place");
  EXPECT_EQ(DataFolder::Path(), dir.path() / "custom" / "place");
  EXPECT_TRUE(fs::is_directory(dir.path() / "custom" / "place"));
  // While the override holds, the environment's folder is not created, though FromEnvironment
  // still reports it.
  EXPECT_FALSE(fs::exists(dir.path() / "xdg"));
  EXPECT_EQ(DataFolder::FromEnvironment(), dir.path() / "xdg" / "hornstorm");

  DataFolder::Set({});
  EXPECT_EQ(DataFolder::Path(), dir.path() / "xdg" / "hornstorm");
}

TEST_F(DataFolderTest, TheCacheFollowsXdgOrSitsInsideAnOverriddenDataFolder) {
  test::TempDir dir;
  EnvVar xdgData("XDG_DATA_HOME", (dir.path() / "data").string());
  {
    EnvVar xdgCache("XDG_CACHE_HOME", (dir.path() / "cache").string());
    EXPECT_EQ(DataFolder::CachePath(), dir.path() / "cache" / "hornstorm");
  }
  {
    // A relative cache path is ignored just like a relative data path, and the cache falls back to
    // .cache under HOME.
    EnvVar xdgCache("XDG_CACHE_HOME", "relative/cache");
    EnvVar home("HOME", (dir.path() / "home").string());
    EXPECT_EQ(DataFolder::CachePath(), dir.path() / "home" / ".cache" / "hornstorm");
  }
  DataFolder::Set(dir.path() / "mine");
  EXPECT_EQ(DataFolder::CachePath(), dir.path() / "mine" / "cache");
  EXPECT_TRUE(fs::is_directory(dir.path() / "mine" / "cache"));
  EXPECT_NE(DataFolder::CachePath(), DataFolder::Path());
}

TEST_F(DataFolderTest, ARelativeOverrideIsTakenAgainstTheCurrentFolderWhenSet) {
  test::TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  // Resolved when set: the working directory changes back before Path is called, yet the result
  // must still lie in the temporary folder. Paths compare by their text, so the "saves/.." part
  // has to be folded away too.
  DataFolder::Set("saves/../data");
  fs::current_path(before);
  EXPECT_EQ(DataFolder::Path(), dir.path() / "data");
  EXPECT_TRUE(fs::is_directory(dir.path() / "data"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedOnce) {
  test::TempDir dir;
  test::WriteFile(dir.path() / "plain", "a file, not a folder");
  // Its parent is a regular file, so creating the folder fails whatever permissions the user has.
  const fs::path folder = dir.path() / "plain" / "hornstorm";
  LogCapture log;
  DataFolder::Set(folder);
  EXPECT_EQ(DataFolder::Path(), folder);
  EXPECT_EQ(DataFolder::Path(), folder);
  // Path was called twice and returned the folder both times, but the failure is logged once, not
  // per call.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, folder.string()));
  EXPECT_FALSE(DataFolder::Ensure(folder));
  EXPECT_TRUE(DataFolder::Ensure(dir.path() / "a" / "b"));
}

}  // namespace
}  // namespace hs
