/*
 * Checks the quit hooks, the facts and settings of the device, and the rumble handler. Hooks
 * belong to the current world and run once, in the order they were added, whether Quit or
 * RunQuitHooks comes first; Quit also asks that world's loop to stop. The device and haptics tests
 * use no world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

class ApplicationTest : public test::WorldTest {};

TEST_F(ApplicationTest, QuitRunsEachHookOnceInOrderAndStopsTheLoop) {
  std::vector<std::string> ran;
  Application::AddQuitHook([&] { ran.push_back("energy"); });
  // Sits between the two others, so taking it out must leave their order as it was.
  const auto removed = Application::AddQuitHook([&] { ran.push_back("removed"); });
  Application::AddQuitHook([&] { ran.push_back("store"); });
  Application::RemoveQuitHook(removed);

  Application::Quit();
  EXPECT_TRUE(world.quitRequested);
  // Neither a second Quit nor running the hooks directly may repeat them; the exact list below
  // would show it.
  Application::Quit();
  Application::RunQuitHooks();
  EXPECT_EQ(ran, (std::vector<std::string>{"energy", "store"}));

  const uint64_t frames = world.clock.frameCount;
  world.RunFrames(5);
  EXPECT_EQ(world.clock.frameCount, frames) << "a quit world runs no more frames";
}

TEST_F(ApplicationTest, ClosingTheWindowRunsTheHooksWithoutQuitting) {
  int saves = 0;
  Application::AddQuitHook([&] { ++saves; });
  // The hooks are used up here, so the later Quit sets the flag but leaves saves at 1.
  Application::RunQuitHooks();
  EXPECT_FALSE(world.quitRequested);
  Application::Quit();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(world.quitRequested);
}

TEST_F(ApplicationTest, AFailingHookIsLoggedAndTheRestStillRun) {
  Log::SetConsoleLevel(LogLevel::Error);
  LogCapture log;
  bool later = false;
  // Added first, so an exception that escaped would keep the second hook from running.
  Application::AddQuitHook([] { throw std::runtime_error("disk full"); });
  Application::AddQuitHook([&] { later = true; });
  Application::Quit();
  Log::SetConsoleLevel(LogLevel::Info);
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "disk full"));
}

TEST_F(ApplicationTest, HooksBelongToTheirWorld) {
  int outer = 0, inner = 0;
  Application::AddQuitHook([&] { ++outer; });
  {
    // Becomes the current world for this block, so the hook and the Quit go to it and the
    // fixture's world notices nothing.
    World nested;
    Application::AddQuitHook([&] { ++inner; });
    Application::Quit();
    EXPECT_TRUE(nested.quitRequested);
  }
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 0);
  EXPECT_FALSE(world.quitRequested);
}

TEST(DeviceTest, MemoryAgreesWithTheKernelsPageCount) {
  // Both factors become double before the multiplication, so the product cannot overflow a narrow
  // long. For example, 4194304 pages of 4096 bytes make 16384 MB.
  const double pagesMb = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                         static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  const int mb = Application::systemMemorySize();
  EXPECT_GT(mb, 0);
  EXPECT_NEAR(mb, pagesMb, pagesMb * 0.05);
}

TEST(DeviceTest, SettingsAndFactsHaveSaneValues) {
  EXPECT_FALSE(Application::deviceModel().empty());
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxDesktop);
  EXPECT_FALSE(Application::isMobile());

  EXPECT_EQ(Application::targetFrameRate(), -1);
  struct Case {
    int set, read;
  } rates[] = {{60, 60}, {30, 30}, {0, -1}, {-5, -1}};
  // Zero and negative rates read back as -1, the value found before any was set. The last row
  // therefore also leaves the setting as it was at the start.
  for (const Case& c : rates) {
    Application::SetTargetFrameRate(c.set);
    EXPECT_EQ(Application::targetFrameRate(), c.read) << c.set;
  }
  Application::SetScreenSleep(false);
  EXPECT_FALSE(Application::screenSleepAllowed());
  Application::SetScreenSleep(true);
  EXPECT_TRUE(Application::screenSleepAllowed());
}

TEST(HapticsTest, AHeavyImpactReachesTheRegisteredRumbleHandler) {
  std::vector<Haptics::Rumble> felt;
  Haptics::SetRumbleHandler([&](const Haptics::Rumble& r) {
    felt.push_back(r);
    return true;
  });
  EXPECT_TRUE(Haptics::HeavyImpact());
  // An empty handler brings the default back. It also drops the lambda, which refers to the local
  // vector and must not be called once this test has returned.
  Haptics::SetRumbleHandler({});
  ASSERT_EQ(felt.size(), 1u);
  EXPECT_FLOAT_EQ(felt[0].lowFrequency, 1.0f);
  EXPECT_GT(felt[0].milliseconds, 0);
  // Back on the default, with no gamepad connected, a pulse is nothing at all.
  EXPECT_FALSE(Haptics::HeavyImpact());
  EXPECT_EQ(felt.size(), 1u);
}

}  // namespace
}  // namespace hs
