// Whatever the player pays or earns is stored when it happens: the real game, killed with
// SIGKILL right after a level start, and right after a win and an energy point bought with its
// cash, shows exactly that on its next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "tests/support/TestSupport.h"

namespace hs::test {
namespace {

class CrashSafeSaves : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path) << text;
    return path;
  }
  std::vector<std::string> Game(std::vector<std::string> extra) const {
    std::vector<std::string> args{HS_GAME_EXE, "--headless", "--data-dir", data.string(),
                                  "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  static pid_t Launch(std::vector<std::string> args) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      std::freopen("/dev/null", "w", stdout);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }
  // A value as the store on disk holds it now, read through a connection of our own.
  int Stored(const char* key) const { return SettingsStore::Open(data)->GetInt(key, -1); }

  // Runs the game until `happened` reads true from its store, then kills it outright. False
  // when the game ended (or never got there) first.
  bool KillWhen(std::vector<std::string> args, const std::function<bool()>& happened) {
    const pid_t pid = Launch(std::move(args));
    if (pid < 0) return false;
    for (int i = 0; i < 6000; ++i) {  // polls, not a deadline on the game's speed
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return false;
      if (happened()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }

  // The stored values as the next start of the game has them, from its own dump.
  nlohmann::json NextStart() {
    const std::string dump = (dir.path() / "next.json").string();
    const std::string script = Write("next-script.json", R"([{"wait": {"frames": 2}}, {"dump": ")" +
                                                             dump + R"("}, {"quit": true}])");
    const pid_t pid = Launch(Game({"--script", script}));
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false)["settings"];
  }

  TempDir dir;
  std::filesystem::path data = dir.path() / "data";
};

TEST_F(CrashSafeSaves, AKilledGameKeepsWhatWasPaidAndEarned) {
  {
    auto store = SettingsStore::Open(data);
    store->SetInt("EnergyPoints", 2);
  }
  const std::string idle = Write("idle.json", R"([{"wait": {"seconds": 120}}])");

  // A level start costs its point at once; the kill gives it back to nobody.
  ASSERT_TRUE(KillWhen(Game({"--level", "bull-stadium:0", "--script", idle}),
                       [&] { return Stored("IsInGame") == 1; }));
  nlohmann::json next = NextStart();
  EXPECT_EQ(next["EnergyPoints"], 1);

  // The last point spent on a level that is won, then one point bought back with the prize.
  const std::string winAndBuy = Write("win.json", R"([
    {"wait": {"frames": 10}}, {"press": "P"}, {"wait": {"frames": 600}},
    {"click": "RestartButton"}, {"wait": {"frames": 5}}, {"click": "EnergyWithCashButton"},
    {"wait": {"seconds": 120}}])");
  // No ad fill: the end screen's banner would stand over the energy offer's buttons.
  ASSERT_TRUE(KillWhen(Game({"--level", "bull-stadium:0", "--debug-keys", "--ads", "empty",
                             "--script", winAndBuy}),
                       [&] { return Stored("Cash") == 2000 - 100; }));
  next = NextStart();
  EXPECT_EQ(next["EnergyPoints"], 1) << "1 - the level + the point bought";
  EXPECT_EQ(next["Coins"], 2000);
  EXPECT_EQ(next["Cash"], 1900);
  EXPECT_EQ(next["BullStadiumLevelsUnlocked"], 1);
  EXPECT_TRUE(next.contains("LastSavedTime")) << "below full, the refill counts from then";
}

}  // namespace
}  // namespace hs::test
