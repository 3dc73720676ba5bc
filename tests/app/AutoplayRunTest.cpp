// The executable's autoplay: the bot plays a bull level inside a real Runtime, the result is
// one JSON line, and the exit code says whether the level was won.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "game/services/EnergyRefill.h"
#include "tests/app/AppTestSupport.h"

namespace hs::test {
namespace {

// Plays levels to their end inside a real Runtime and, in a second suite, parses command lines
// without making a runtime. In the first, Level builds settings with a bot, Run plays them and
// keeps what went to stdout, and the test compares that JSON line with the runtime's own result,
// so the runtime stays alive after Run returns. Both suites are tables: a new case is a new row.
class AutoplayRunTest : public AppTest {
 protected:
  app::RuntimeSettings Level(const char* level, bool idle) {
    app::RuntimeSettings s = Settings();
    s.scene.clear();  // the game's own start: boot, which hands over to the level
    std::string error;
    s.level = content::ParseLevelChoice(level, error);
    AutoplaySettings bot;
    bot.idle = idle;
    s.autoplay = bot;
    return s;
  }
  int Run(app::RuntimeSettings s) {
    runtime = std::make_unique<app::Runtime>(std::move(s));
    // Capture starts after construction, so text printed by the constructor is not counted against
    // the one-line rule.
    testing::internal::CaptureStdout();
    const int code = runtime->Run();
    printed = testing::internal::GetCapturedStdout();
    return code;
  }
  std::string printed;
};

struct RunCase {
  const char* level;
  bool idle;
  int exitCode;
  const char* outcome;
  const char* failReason;
};

class AutoplayRunCaseTest : public AutoplayRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(AutoplayRunCaseTest, PrintsOneJsonLineAndExitsByTheOutcome) {
  const RunCase& c = GetParam();
  EXPECT_EQ(Run(Level(c.level, c.idle)), c.exitCode);
  ASSERT_TRUE(runtime->autoplayResult().has_value());
  ASSERT_FALSE(printed.empty());
  // The first newline must also be the last character, which rejects both a second line and a
  // missing newline at the end.
  EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
  const nlohmann::json line = nlohmann::json::parse(printed, nullptr, false);
  ASSERT_FALSE(line.is_discarded()) << printed;
  EXPECT_EQ(line["level"], c.level);
  EXPECT_EQ(line["outcome"], c.outcome);
  EXPECT_EQ(line["failReason"], c.failReason);
  EXPECT_EQ(line["knockDowns"], runtime->autoplayResult()->knockDowns);
  // A result reported without playing the level would show next to no time used.
  EXPECT_GT(line["secondsUsed"].get<double>(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AutoplayRunCaseTest,
    ::testing::Values(RunCase{"bull-street:0", false, app::kExitOk, "won", ""},
                      RunCase{"bull-stadium:0", false, app::kExitOk, "won", ""},
                      RunCase{"bull-street:0", true, app::kExitFailed, "lost", "Level Failed"},
                      // Lost when the bot joined before the level and so moved ahead of it.
                      RunCase{"bull-street:11", false, app::kExitOk, "won", ""},
                      RunCase{"player-street:0", false, app::kExitOk, "won", ""},
                      RunCase{"player-stadium:0", true, app::kExitFailed, "lost", "Level Failed"},
                      RunCase{"bull-seesaw:1", false, app::kExitOk, "won", ""},
                      RunCase{"player-seesaw:2", true, app::kExitFailed, "lost", "Level Failed"}),
    [](const auto& info) {
      std::string name = std::string(info.param.level) + (info.param.idle ? "Idle" : "");
      for (char& ch : name) {
        if (ch == '-' || ch == ':') ch = '_';
      }
      return name;
    });

// Boot goes home for want of energy: the bot waits for the level as long as it would itself,
// then says so, and the run ends.
TEST_F(AutoplayRunTest, ALevelThatNeverComesEndsTheRunAsTimedOut) {
  {
    std::unique_ptr<SettingsStore> store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store);
    store->SetInt("EnergyPoints", 0);
    store->SetString("LastSavedTime", EnergyRefill::FormatLocalTime(std::time(nullptr)));
  }
  EXPECT_EQ(Run(Level("bull-stadium:0", false)), app::kExitFailed);
  ASSERT_TRUE(runtime->autoplayResult().has_value());
  EXPECT_EQ(runtime->autoplayResult()->outcome, AutoplayOutcome::TimedOut);
  EXPECT_EQ(runtime->autoplayResult()->failReason, "no level with an instruction panel appeared");
}

// The command line: autoplay needs a level (any arena, either side), and keeps the profile in
// memory unless a data folder is named.
struct OptionCase {
  std::vector<std::string> args;
  int code;  // -1: go on
  bool autoplay;
  bool idle;
  bool acceptExtraTime;
  bool storeOnDisk;
};

class AutoplayOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(AutoplayOptionTest, ParsesTheAutoplayFlags) {
  const OptionCase& c = GetParam();
  std::vector<std::string> args{"hornstorm"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so `args` must not grow or change after this
  // loop.
  for (std::string& a : args) argv.push_back(a.data());
  app::RuntimeSettings s;
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::ParseOptions(int(argv.size()), argv.data(), s), c.code);
  testing::internal::GetCapturedStderr();
  // Refused command lines end here, and the settings they leave behind are not compared.
  if (c.code != -1) return;
  ASSERT_EQ(s.autoplay.has_value(), c.autoplay);
  if (!c.autoplay) return;
  EXPECT_EQ(s.autoplay->idle, c.idle);
  EXPECT_EQ(s.autoplay->acceptExtraTime, c.acceptExtraTime);
  EXPECT_EQ(s.openSettingsStore, c.storeOnDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, AutoplayOptionTest,
    ::testing::Values(
        OptionCase{{"--autoplay", "--level", "bull-street:2"}, -1, true, false, false, false},
        OptionCase{{"--autoplay-idle", "--level", "bull-stadium:0"}, -1, true, true, false, false},
        OptionCase{{"--autoplay", "--autoplay-extra-time", "--level", "bull-stadium:1",
                    "--data-dir", "/tmp/x"},
                   -1, true, false, true, true},
        OptionCase{{"--autoplay"}, 2, false, false, false, false},
        OptionCase{{"--autoplay", "--level", "player-street:0"}, -1, true, false, false, false},
        OptionCase{{"--autoplay-idle", "--level", "player-stadium:3"}, -1, true, true, false, false},
        OptionCase{{"--autoplay", "--level", "player-seesaw:0"}, -1, true, false, false, false},
        OptionCase{{"--autoplay-idle", "--level", "bull-seesaw:4"}, -1, true, true, false, false},
        OptionCase{{"--level", "bull-street:0"}, -1, false, false, false, true}));

}  // namespace
}  // namespace hs::test
