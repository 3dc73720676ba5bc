// Where the executable finds its levels: `../share/hornstorm` beside an installed copy, the
// source tree otherwise, and --content-dir over both. Runs a copy of the real executable in a
// made-up install tree, so the source tree it was built from is still there to be wrongly read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace hs::test {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Ran {
  int exitCode = -1;
  std::string out;  // standard output and error together
};

Ran RunGame(const fs::path& exe, std::vector<std::string> args, const fs::path& home) {
  const fs::path log = home / "run.log";
  args.insert(args.begin(), exe.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Caches and saves of the run stay inside the test's folder.
  std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen",
                                  "XDG_DATA_HOME=" + (home / "data").string(),
                                  "XDG_CACHE_HOME=" + (home / "cache").string()};
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("XDG_") && !entry.starts_with("SDL_")) env.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  Ran ran;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  ran.out = text.str();
  return ran;
}

// A copy of the game's levels under `root`, with the first stadium bull level given
// `levelTime` seconds, so a run shows which copy it read.
void WriteLevels(const fs::path& root, int levelTime) {
  const fs::path levels = root / "content" / "levels";
  fs::create_directories(levels);
  fs::copy(fs::path(HS_SOURCE_ROOT) / "content" / "levels", levels,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  json file = json::parse(std::ifstream(levels / "stadium-bull.json"));
  file["levels"][0]["levelTime"] = levelTime;
  std::ofstream(levels / "stadium-bull.json") << file.dump(1);
}

// The seconds of play an idle bot lasted: the level's time, and the second the timer shows 0.
double SecondsPlayed(const Ran& ran) {
  for (std::istringstream lines(ran.out); !lines.eof();) {
    std::string line;
    std::getline(lines, line);
    if (!line.starts_with("{\"level\"")) continue;
    const json result = json::parse(line);
    if (result["failReason"] == "Time's Up") return result["secondsUsed"].get<double>();
  }
  ADD_FAILURE() << "no timed-out result in:\n" << ran.out;
  return -1;
}

class InstalledContentTest : public ::testing::Test {
 protected:
  InstalledContentTest() {
    fs::create_directories(prefix.path() / "bin");
    // A hard link when the folders share a file system, else a copy.
    std::error_code ec;
    fs::create_hard_link(HS_GAME_EXE, exe, ec);
    if (ec) fs::copy_file(HS_GAME_EXE, exe);
    WriteLevels(prefix.path() / "share" / "hornstorm", 2);
  }
  Ran Play(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--autoplay-idle", "--level", "bull-stadium:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(exe, args, prefix.path());
  }
  TempDir prefix;
  const fs::path exe = prefix.path() / "bin" / "hornstorm";
};

TEST_F(InstalledContentTest, AnInstalledCopyReadsTheLevelsBesideIt) {
  EXPECT_NEAR(SecondsPlayed(Play()), 2.0, 1.0) << "the source tree's level 0 lasts 45 s";
}

TEST_F(InstalledContentTest, ContentDirOverridesTheInstalledLevels) {
  TempDir other;
  WriteLevels(other.path(), 6);
  EXPECT_NEAR(SecondsPlayed(Play({"--content-dir", other.str()})), 6.0, 1.0);

  const Ran missing = Play({"--content-dir", (other.path() / "nowhere").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("--content-dir"), std::string::npos) << missing.out;

  const Ran help = RunGame(exe, {"--help"}, prefix.path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--content-dir"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace hs::test
