// The command line: what a wrong one answers (one line, "try --help", exit 2), which flags
// refuse to go together, and what the right ones set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace hs::test {
namespace {

// Parse runs the real option parser on a list of strings and returns its code, what it wrote to
// standard error, and the settings it filled in. The parameterised suite feeds it bad command
// lines and checks the form of the refusal, and the plain test covers good ones. A code of -1
// means the game should go on and start; the other codes seen here are exit codes for the process.
struct Parsed {
  int code = 0;
  std::string errors;
  app::RuntimeSettings settings;
};

Parsed Parse(std::vector<std::string> args) {
  // The program name takes slot 0, as in a real argv. It goes in before the pointers below are
  // taken, because an insert moves the strings and would leave those pointers dangling.
  args.insert(args.begin(), "hornstorm");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  p.code = app::ParseOptions(int(argv.size()), argv.data(), p.settings);
  // Help and version text is dropped, but the capture still has to be ended before the next Parse
  // can begin one.
  testing::internal::GetCapturedStdout();
  p.errors = testing::internal::GetCapturedStderr();
  return p;
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedInOneLineThatPointsAtTheHelp) {
  const Parsed p = Parse(GetParam().args);
  EXPECT_EQ(p.code, app::kExitUsage);
  // This has to stop the test: for an empty string size() - 1 wraps round to npos, which is also
  // what find returns, so the next check would pass.
  ASSERT_FALSE(p.errors.empty());
  // The first newline must be the last character. "ab\n" passes with 2 and 2, while a second line
  // or a missing newline fails.
  EXPECT_EQ(p.errors.find('\n'), p.errors.size() - 1) << p.errors;
  EXPECT_NE(p.errors.find("try --help"), std::string::npos) << p.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadCase{"UnknownOption", {"--bogus"}},
                      BadCase{"StrayArgument", {"stray"}},
                      BadCase{"NotANumber", {"--frames", "many"}},
                      BadCase{"OutOfRange", {"--quality", "9"}},
                      BadCase{"MissingValue", {"--level"}},
                      BadCase{"BadResolution", {"--resolution", "big"}},
                      BadCase{"BadLevel", {"--level", "cow-stadium:0"}},
                      BadCase{"HeadlessFullscreen", {"--headless", "--fullscreen"}},
                      BadCase{"WindowedFullscreen", {"--windowed", "--fullscreen"}},
                      BadCase{"HeadlessScreenshot", {"--headless", "--screenshot", "x.png"}},
                      BadCase{"AutoplayWithoutLevel", {"--autoplay"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpExitsCleanAndGoodOptionsGoOn) {
  EXPECT_EQ(Parse({"--help"}).code, app::kExitOk);
  EXPECT_EQ(Parse({"--version"}).code, app::kExitOk);

  const Parsed plain = Parse({});
  EXPECT_EQ(plain.code, -1);
  EXPECT_FALSE(plain.settings.debugKeys) << "a player's game has no debug keys";

  const Parsed p = Parse({"--debug-keys", "--fullscreen", "--resolution", "800x600"});
  EXPECT_EQ(p.code, -1);
  EXPECT_TRUE(p.settings.debugKeys);
  EXPECT_TRUE(p.settings.window.fullscreen);
  EXPECT_EQ(p.settings.window.width, 800);
  EXPECT_TRUE(p.errors.empty()) << p.errors;
}

}  // namespace
}  // namespace hs::test
