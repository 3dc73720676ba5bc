// The one SDL event pump: every subscriber sees each polled event, and a frame pumps once.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/SdlEvents.h"

namespace hs {
namespace {

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(SdlEventsTest, EventsArePumpedOncePerFrameToEverySubscriber) {
  int first = 0, second = 0;
  const Uint32 type = SDL_RegisterEvents(1);
  const int a = SdlEvents::Subscribe([&](const SDL_Event& e) { first += e.type == type; });
  const int b = SdlEvents::Subscribe([&](const SDL_Event& e) { second += e.type == type; });
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
  SdlEvents::PumpForFrame(1000);
  SDL_PushEvent(&e);
  SdlEvents::PumpForFrame(1000);  // same frame: the second event waits
  EXPECT_EQ(first, 1);
  SdlEvents::Unsubscribe(b);
  SdlEvents::PumpForFrame(1001);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  SdlEvents::Unsubscribe(a);
}

}  // namespace
}  // namespace hs
