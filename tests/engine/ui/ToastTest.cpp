/*
 * Covers the toast queue: one message shows at a time, the rest wait, and each gets two seconds of
 * unscaled time. The tests fix the frame time at 0.1 s, so 20 frames make up one message, and
 * checking after 19 and 20 frames brackets the moment it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Toast.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hs {
namespace {

using ToastTest = test::UiTest;

TEST_F(ToastTest, MessagesQueueAndEachShowsForTwoSeconds) {
  world.frameTime = 0.1f;
  Toast::Show("Not Enough Cash");
  Toast::Show("Energy Already Full");
  // The first message shows at once, before a frame has run, and is not counted in the queue.
  EXPECT_EQ(Toast::CurrentText(), "Not Enough Cash");
  EXPECT_EQ(Toast::QueueLength(), 1);

  world.RunFrames(19);  // 1.9 s
  EXPECT_EQ(Toast::CurrentText(), "Not Enough Cash");
  world.RunFrames(1);  // 2.0 s
  EXPECT_EQ(Toast::CurrentText(), "Energy Already Full");
  EXPECT_EQ(Toast::QueueLength(), 0);

  world.RunFrames(19);
  EXPECT_TRUE(Toast::IsShowing());
  world.RunFrames(1);
  EXPECT_FALSE(Toast::IsShowing());
  EXPECT_EQ(Toast::CurrentText(), "");
}

TEST_F(ToastTest, ToastsRunOnUnscaledTime) {
  struct Case {
    const char* name;
    float timeScale;
  };
  // If scaled time counted, a scale of 3 would end the toast after 7 frames, 0.5 would keep it for
  // 40, and 0 would never end it.
  for (const Case& c : {Case{"paused", 0}, Case{"slow motion", 0.5f}, Case{"fast", 3}}) {
    SCOPED_TRACE(c.name);
    world.frameTime = 0.1f;
    Time::SetTimeScale(c.timeScale);
    Toast::Show("Video ad not available at this time");
    world.RunFrames(19);
    EXPECT_TRUE(Toast::IsShowing());
    world.RunFrames(1);
    EXPECT_FALSE(Toast::IsShowing());
  }
}

TEST_F(ToastTest, AMessageShownAfterAQuietSpellGetsItsFullTime) {
  world.frameTime = 0.1f;
  Toast::Show("first");
  world.RunFrames(50);  // long after the first one ended, with no one asking
  Toast::Show("second");
  EXPECT_EQ(Toast::QueueLength(), 0);
  // The two seconds start at the second Show, not at the end of the first message.
  world.RunFrames(19);
  EXPECT_EQ(Toast::CurrentText(), "second");
}

TEST_F(ToastTest, TheCurrentMessageIsDrawnOverTheUi) {
  Canvas& canvas = CreateCanvas("canvas", 100);
  RectTransform& full = CreateUiObject("full", CanvasRect(canvas));
  full.StretchToParent();
  full.gameObject().AddComponent<UiImage>();
  world.RunFrames(1);
  const size_t withoutToast = ui().drawList().quads.size();
  ASSERT_EQ(withoutToast, 1u);

  Toast::Show("Reward hase added");
  world.RunFrames(1);
  const DrawList2D& list = ui().drawList();
  // The canvas first, then the toast's box and one quad per visible letter.
  const size_t letters = std::string("Rewardhaseadded").size();
  // Spaces draw nothing, so this is 1 + 1 + 15 = 17 quads.
  EXPECT_EQ(list.quads.size(), withoutToast + 1 + letters);
  EXPECT_EQ(list.quads.front().texture, nullptr);
  EXPECT_NE(list.quads.back().texture, nullptr);
  EXPECT_FALSE(ui().IsPointerOverUi({-10, -10})) << "a toast takes no pointers";
}

}  // namespace
}  // namespace hs
