// The ad networks' fill on the command line: the four modes, or one for each network, are
// taken and stored for later runs; anything else is refused before the game starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/app/AppTestSupport.h"

namespace hs::test {
namespace {

int Parse(std::vector<std::string> args, app::RuntimeSettings& s) {
  args.insert(args.begin(), "hornstorm");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  const int code = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), s);
  testing::internal::GetCapturedStderr();
  return code;
}

TEST(AdsOption, TakesTheFourFillsOrOnePerNetworkAndRefusesTheRest) {
  const struct {
    const char* value;
    bool taken;
  } cases[] = {{"fill", true},       {"empty", true},      {"fail", true},
               {"skip", true},       {"SKIP", true},       {"empty,fill", true},
               {"fill,skip", true},  {"full", false},      {"fill,", false},
               {"", false},          {"fill,empty,fail", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    app::RuntimeSettings s;
    EXPECT_EQ(Parse({"--ads", c.value}, s), c.taken ? -1 : 2);
    if (c.taken) {
      EXPECT_EQ(s.ads, c.value);
    }
  }
}

class AdsOptionRunTest : public AppTest {};

TEST_F(AdsOptionRunTest, TheChosenFillIsStoredForTheNextRun) {
  app::RuntimeSettings s = Settings();
  s.ads = "empty,fill";
  ASSERT_EQ(WithScript(R"([{"quit": true}])", s).Run(), app::kExitOk);
  runtime.reset();
  EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("AdsFill"), "empty,fill");
  // A run without the option keeps what was stored.
  ASSERT_EQ(WithScript(R"([{"quit": true}])").Run(), app::kExitOk);
  runtime.reset();
  EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("AdsFill"), "empty,fill");
}

}  // namespace
}  // namespace hs::test
