/*
 * Connects a component to the current World, which holds the routines and delayed calls while the
 * component keeps only its flags. SetEnabled stores the wanted state and reports a change only
 * when the component is able to act on it. Delayed calls share one list across components, so
 * cancelling or querying scans that list and filters by owner.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace hs {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The wish is already stored, so a component not yet awake or on an inactive object gets it
  // applied when GameObject later awakens or activates it.
  if (!awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
  World& world = World::Current();
  // enabledCalled_ keeps the enable and disable reports paired. An object being destroyed can
  // still be disabled, but not enabled again.
  if (enabled && !enabledCalled_ && !gameObject_->IsDestroying()) {
    world.OnComponentEnabled(*this);
  } else if (!enabled && enabledCalled_) {
    world.OnComponentDisabled(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.Valid()) return {};
  return World::Current().StartRoutine(*this, routine.Release());
}

void Component::StopRoutine(RoutineHandle handle) {
  RoutineState* s = World::Current().FindRoutine(handle);
  // A stale handle, or one owned by another component, is ignored.
  if (s && s->owner == this) World::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() { World::Current().StopRoutinesOf(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return World::Current().IsRoutineRunning(handle);
}

void Component::InvokeImpl(std::string_view name, float seconds, float repeat,
                           std::function<void()> fn) {
  World& w = World::Current();
  // A negative delay counts as zero: at time 10, a delay of -2 is due at 10.
  w.invocations().push_back(World::Invocation{Ref<Component>(this), std::string(name),
                                              w.clock.time + std::max(0.0f, seconds), repeat,
                                              std::move(fn)});
}

void Component::CancelInvoke(std::string_view name) {
  for (auto& inv : World::Current().invocations()) {
    // Flagging leaves the list's size and order alone, so iterators into it stay valid.
    if (inv.owner.Get() == this && inv.name == name) inv.cancelled = true;
  }
}

void Component::CancelInvoke() {
  for (auto& inv : World::Current().invocations()) {
    if (inv.owner.Get() == this) inv.cancelled = true;
  }
}

bool Component::IsInvoking(std::string_view name) const {
  const auto& list = World::Current().invocations();
  return std::any_of(list.begin(), list.end(), [&](const World::Invocation& inv) {
    return !inv.cancelled && inv.owner.Get() == this && inv.name == name;
  });
}

bool Component::IsInvoking() const {
  const auto& list = World::Current().invocations();
  return std::any_of(list.begin(), list.end(), [&](const World::Invocation& inv) {
    return !inv.cancelled && inv.owner.Get() == this;
  });
}

}  // namespace hs
