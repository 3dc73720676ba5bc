/*
 * Records in a coroutine's RoutineState what it is waiting for, so that the World can tell when to
 * resume it. Timed waits store a deadline, frame and physics waits store the current counter, and
 * joins store a handle. The join functions return false when there is nothing left to wait for,
 * and the coroutine then carries on without suspending.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/internal/WorldInternals.h"

namespace hs {

// Rethrows to learn the exception's type, then logs it. As nothing leaves this function, the
// coroutine goes on to its final suspend point and the exception does not reach the code that
// resumed it.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception("routine on '{}' ended by an exception: {}",
                   state.owner ? state.owner->gameObject().name() : "?", e.what());
  } catch (...) {
    Log::Exception("routine ended by an unknown exception");
  }
}

namespace detail {
void Suspend(RoutineState& s, const WaitSeconds& w) {
  s.wait = WaitKind::Seconds;
  // An absolute deadline on scaled time: 0.5 seconds awaited at time 12 gives 12.5, which is never
  // reached while the clock stands still.
  s.resumeAt = s.world->clock.time + w.seconds;
}
void Suspend(RoutineState& s, const WaitRealSeconds& w) {
  s.wait = WaitKind::RealSeconds;
  s.resumeAt = s.world->clock.unscaledTime + w.seconds;
}
void Suspend(RoutineState& s, const WaitFrame&) {
  s.wait = WaitKind::Frame;
  // Holds the frame in which the wait began, so a later frame is recognised by a different count.
  s.waitTicket = s.world->clock.frameCount;
}
void Suspend(RoutineState& s, const WaitPhysicsStep&) {
  s.wait = WaitKind::PhysicsStep;
  s.waitTicket = s.world->clock.stepCount;
}
void Suspend(RoutineState& s, const WaitEndOfFrame&) { s.wait = WaitKind::EndOfFrame; }

bool SuspendOnChild(RoutineState& s, Routine::Handle child) {
  s.wait = WaitKind::Join;
  // The child's handle is known only once started; join on it before it can finish.
  s.joinTarget = {};
  World& w = *s.world;
  // Linked before the start, because the child may run to its end inside StartRoutine.
  child.promise().state.awaitingParent = &s;
  // Started through the world so that it gets a slot; a child that ends at once leaves the
  // parent running.
  const RoutineHandle h = WorldInternals::StartRoutine(w, *s.owner, child);
  if (!WorldInternals::IsRoutineRunning(w, h)) {
    s.wait = WaitKind::Ready;
    return false;
  }
  s.joinTarget = h;
  // Only a child started here is owned and stopped with its parent; SuspendOnJoin leaves this
  // unset, so a joined routine stays independent.
  s.ownedChild = h;
  return true;
}

bool SuspendOnJoin(RoutineState& s, RoutineHandle target) {
  if (!WorldInternals::IsRoutineRunning(*s.world, target)) return false;
  s.wait = WaitKind::Join;
  s.joinTarget = target;
  return true;
}

bool ChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  // Needed even when the coroutine does not suspend, since await_resume reads through this pointer
  // either way.
  state = &h.promise().state;
  if (!child.Valid()) return false;
  // Release gives up the frame, so the awaiter's Routine does not destroy it when the co_await
  // expression ends.
  return SuspendOnChild(*state, child.Release());
}

bool JoinAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  state = &h.promise().state;
  return SuspendOnJoin(*state, target);
}
}  // namespace detail

}  // namespace hs
