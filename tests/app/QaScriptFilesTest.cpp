// The QA scripts kept in tests/app/qa, each played by the real game from its own start
// (boot, then home) on a fresh profile with the debug keys on and the ad networks filling
// nothing (as `hornstorm --headless --ads empty --debug-keys --script FILE`). A script checks
// itself with its expect steps; any step that fails stops it with its index and what differed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/QaScript.h"
#include "tests/app/AppTestSupport.h"

namespace hs::test {
namespace {

namespace fs = std::filesystem;

// A wait in real seconds means nothing to a headless run, whose frames race ahead of the
// clock: scripts with one are for a window (the ads' scripts) and are left out here.
bool WaitsInFramesOnly(const fs::path& file) {
  std::ifstream in(file);
  const nlohmann::json steps = nlohmann::json::parse(in, nullptr, false);
  if (!steps.is_array()) return true;  // played anyway, so that the test names the fault
  for (const nlohmann::json& step : steps) {
    if (step.is_object() && step.contains("wait") && step["wait"].is_object() &&
        step["wait"].contains("seconds")) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(HS_SOURCE_ROOT) / "tests/app/qa")) {
    if (entry.path().extension() == ".json" && WaitsInFramesOnly(entry.path())) {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class QaScriptFilesTest : public AppTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(QaScriptFilesTest, PlaysToTheEndOnAFreshProfile) {
  std::ifstream in(fs::path(HS_SOURCE_ROOT) / "tests/app/qa" / (GetParam() + ".json"));
  ASSERT_TRUE(in) << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  // Dumps and screenshots go to @OUT@, here the test's own folder.
  std::string steps = text.str();
  const std::string out = (dir.path() / "out").string();
  fs::create_directories(out);
  for (size_t at = steps.find("@OUT@"); at != std::string::npos; at = steps.find("@OUT@", at)) {
    steps.replace(at, 5, out);
  }
  app::RuntimeSettings s = Settings();
  s.scene.clear();  // the game's own start
  // No ad fills: an ad's screen comes and goes on its own clock, which a script cannot foresee.
  s.ads = "empty";
  s.debugKeys = true;  // the scripts win levels with P
  app::Runtime& run = WithScript(steps, s);
  EXPECT_EQ(run.Run(), app::kExitOk);
  ASSERT_NE(run.script(), nullptr);
  EXPECT_NE(run.script()->status(), app::QaScript::Status::Failed) << run.script()->error();
  // Every step ran; the last may be the one that made the game quit.
  EXPECT_GE(run.script()->currentStep() + 1, run.script()->stepCount());
}

INSTANTIATE_TEST_SUITE_P(Scripts, QaScriptFilesTest, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace hs::test
