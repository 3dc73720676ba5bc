/*
 * Checks how coroutines owned by components start, wait, hand back values and end, and how delayed
 * calls by name run beside them. StartRoutine runs a body at once up to its first wait, and the
 * world resumes it from there while it runs frames. Host's routines leave their traces in ticks,
 * invoked and log, which the tests read after stepping the world by frames or seconds. Routines
 * are ended by handle, all together, through a parent, or by their object being deactivated or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/internal/WorldInternals.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// Awaited by several routines at the same time, so it can carry only the length of the wait, not
// anyone's progress through it.
const WaitSeconds kOneSecond{1.0f};

struct Host : Component {
  int ticks = 0;
  int invoked = 0;
  std::vector<std::string> log;
  void Ping() { ++invoked; }

  Routine CountSeconds(int n) {
    for (int i = 0; i < n; ++i) {
      co_await kOneSecond;
      ++ticks;
    }
  }
  Routine Produce() {
    co_yield 1;
    co_await StaticWaits::frame;
    co_yield std::string("done");
  }
  Routine Consume() {
    std::any v = co_await Produce();
    // An any_cast to the wrong type throws, so the early int 1 from Produce coming through here
    // would fail the test.
    log.push_back(std::any_cast<std::string>(v));
    std::any instant = co_await Instant();
    log.push_back(std::to_string(std::any_cast<int>(instant)));
  }
  // Finishes without a single wait, so the awaiting routine has to get its value from a child that
  // is already done.
  Routine Instant() {
    co_yield 42;
    co_return;
  }
  Routine Phases() {
    log.push_back("start");
    co_await StaticWaits::physicsStep;
    log.push_back("step@" + std::to_string(Time::frameCount()));
    co_await StaticWaits::frame;
    log.push_back("frame@" + std::to_string(Time::frameCount()));
    co_await StaticWaits::endOfFrame;
    log.push_back("end@" + std::to_string(Time::frameCount()));
  }
};

class RoutineTest : public test::WorldTest {
 protected:
  Host& MakeHost() { return CreateGameObject("host").AddComponent<Host>(); }
};

// A one-second wait takes one second of scaled time: one at scale 1, two at 0.5, never at 0.
TEST_F(RoutineTest, WaitSecondsFollowsTheTimeScale) {
  struct Case {
    float scale;
    float realSeconds;
    int expectedTicks;
  };
  // At scale 0.5, 3.05 real seconds are 1.525 scaled ones, one tick, and 4.05 are 2.025, two
  // ticks. The spare 0.05 keeps a frame's rounding from deciding the count.
  for (const Case& c : {Case{1.0f, 3.05f, 3}, Case{0.5f, 3.05f, 1}, Case{0.5f, 4.05f, 2},
                        Case{0.0f, 10.0f, 0}}) {
    // A world per case, so each host starts on a fresh clock; h is created in w, not in the
    // fixture's world.
    World w;
    Host& h = CreateGameObject("h").AddComponent<Host>();
    Time::SetTimeScale(c.scale);
    h.StartRoutine(h.CountSeconds(10));
    w.RunSeconds(c.realSeconds);
    EXPECT_EQ(h.ticks, c.expectedTicks) << "scale " << c.scale << " after " << c.realSeconds;
  }
}

TEST_F(RoutineTest, AwaitingARoutineYieldsItsLastValue) {
  Host& h = MakeHost();
  h.StartRoutine(h.Consume());
  // Still empty because Produce is waiting for its frame, and Consume with it.
  EXPECT_TRUE(h.log.empty());
  world.RunFrames(2);
  EXPECT_EQ(h.log, (std::vector<std::string>{"done", "42"}));
}

TEST_F(RoutineTest, JoiningAStartedRoutineByHandle) {
  Host& h = MakeHost();
  RoutineHandle counting = h.StartRoutine(h.CountSeconds(2));
  struct Waiter : Component {
    bool finished = false;
    Routine Wait(RoutineHandle target) {
      co_await target;
      finished = true;
    }
  };
  auto& w = CreateGameObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Wait(counting));
  // 1.5 s falls inside the second of the two waits, 2.1 s is past it. Joining does not run the
  // target again: ticks ends at 2.
  world.RunSeconds(1.5f);
  EXPECT_FALSE(w.finished);
  world.RunSeconds(0.6f);
  EXPECT_TRUE(w.finished);
  EXPECT_EQ(h.ticks, 2);
}

TEST_F(RoutineTest, ResumesAtTheDocumentedPlacesInTheFrame) {
  // The trace needs a physics step within the first frame, so the frame length is set here.
  world.frameTime = 0.02f;
  Host& h = MakeHost();
  h.StartRoutine(h.Phases());
  EXPECT_EQ(h.log, (std::vector<std::string>{"start"}));
  world.RunFrames(2);
  // A frame wait begun during frame 1's physics step ends in frame 2, while an end-of-frame wait
  // begun in frame 2 still ends in that same frame.
  EXPECT_EQ(h.log, (std::vector<std::string>{"start", "step@1", "frame@2", "end@2"}));
}

TEST_F(RoutineTest, StoppedByHandleByStopAllByDestroyAndByDeactivation) {
  Host& a = MakeHost();
  RoutineHandle r1 = a.StartRoutine(a.CountSeconds(100));
  a.StartRoutine(a.CountSeconds(100));
  world.RunSeconds(1.01f);
  // One tick from each of the two routines; after r1 stops, the next second adds just one.
  EXPECT_EQ(a.ticks, 2);
  a.StopRoutine(r1);
  EXPECT_FALSE(a.IsRoutineRunning(r1));
  world.RunSeconds(1.0f);
  EXPECT_EQ(a.ticks, 3);
  a.StopAllRoutines();
  world.RunSeconds(2.0f);
  EXPECT_EQ(a.ticks, 3);

  Host& b = MakeHost();
  RoutineHandle rb = b.StartRoutine(b.CountSeconds(100));
  b.gameObject().SetActive(false);
  EXPECT_FALSE(b.IsRoutineRunning(rb));
  b.gameObject().SetActive(true);
  world.RunSeconds(2.0f);
  EXPECT_EQ(b.ticks, 0) << "deactivation ends routines; activation does not bring them back";

  Host& c = MakeHost();
  RoutineHandle rc = c.StartRoutine(c.CountSeconds(100));
  Destroy(c.gameObject());
  world.RunFrames(1);
  // Asked of the world, because c has been destroyed by now and can't be called.
  EXPECT_FALSE(WorldInternals::IsRoutineRunning(world, rc));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
  struct Nest : Component {
    int childTicks = 0;
    Routine Child() {
      for (;;) {
        co_await kOneSecond;
        ++childTicks;
      }
    }
    Routine Parent() { co_await Child(); }
  };
  auto& n = CreateGameObject("n").AddComponent<Nest>();
  RoutineHandle parent = n.StartRoutine(n.Parent());
  world.RunSeconds(1.01f);
  EXPECT_EQ(n.childTicks, 1);
  // The test holds no handle to the child. Left running, its endless loop would add three more
  // ticks.
  n.StopRoutine(parent);
  world.RunSeconds(3.0f);
  EXPECT_EQ(n.childTicks, 1);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
  Host& h = MakeHost();
  h.gameObject().SetActive(false);
  LogCapture capture;
  RoutineHandle r = h.StartRoutine(h.CountSeconds(1));
  EXPECT_FALSE(h.IsRoutineRunning(r));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, DelayedCallsByName) {
  Host& h = MakeHost();
  h.Invoke("Ping", 1.0f, &Host::Ping);
  // Both names call the same method, so cancelling one must go by name and leave the other
  // pending.
  h.Invoke("Other", 1.0f, &Host::Ping);
  EXPECT_TRUE(h.IsInvoking("Ping"));
  h.CancelInvoke("Other");
  EXPECT_FALSE(h.IsInvoking("Other"));
  world.RunSeconds(0.9f);
  EXPECT_EQ(h.invoked, 0);
  Time::SetTimeScale(0);
  world.RunSeconds(5.0f);
  EXPECT_EQ(h.invoked, 0) << "delayed calls wait on scaled time";
  Time::SetTimeScale(1);
  world.RunSeconds(0.2f);
  EXPECT_EQ(h.invoked, 1);
  EXPECT_FALSE(h.IsInvoking("Ping"));

  h.InvokeRepeating("Ping", 0.5f, 0.5f, &Host::Ping);
  // Calls fall at 0.5, 1.0 and 1.5 s, three on top of the earlier one.
  world.RunSeconds(1.55f);
  EXPECT_EQ(h.invoked, 4);
  h.CancelInvoke();
  world.RunSeconds(1.0f);
  EXPECT_EQ(h.invoked, 4);

  h.Invoke("Ping", 0.5f, &Host::Ping);
  Destroy(h.gameObject());
  world.RunSeconds(1.0f);
  // The queue itself is inspected, since h no longer exists to be counted on.
  EXPECT_TRUE(WorldInternals::Invocations(world).empty())
      << "a destroyed owner's calls are dropped";
}

}  // namespace
}  // namespace hs
