/*
 * Passes a component's requests on to the current World. Enable changes become OnEnable or
 * OnDisable notifications, routines go to the World's routine functions, and delayed calls become
 * entries in one list shared by all components. Since that list is shared, cancelling and querying
 * match entries by owner first, then by name where one is given.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/internal/WorldInternals.h"

namespace hs {

// Increments before returning, so the first key is 1 and 0 stays free to mean "class unknown" in
// typeKey_.
uint32_t component_cast_internal::NextTypeKey() {
  static uint32_t last = 0;
  return ++last;
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is already stored, so a component that is not awake or sits on an inactive object
  // needs no call here: GameObject reads enabled_ when it wakes or reactivates it.
  if (!awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
  World& world = World::Current();
  if (enabled && !enabledCalled_ && !gameObject_->IsDestroying()) {
    WorldInternals::OnComponentEnabled(world, *this);
  } else if (!enabled && enabledCalled_) {
    WorldInternals::OnComponentDisabled(world, *this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.Valid()) return {};
  return WorldInternals::StartRoutine(World::Current(), *this, routine.Release());
}

void Component::StopRoutine(RoutineHandle handle) {
  RoutineState* s = WorldInternals::FindRoutine(World::Current(), handle);
  // A handle to another component's routine is ignored; IsRoutineRunning has no such owner check.
  if (s && s->owner == this) WorldInternals::StopRoutine(World::Current(), handle);
}

void Component::StopAllRoutines() {
  WorldInternals::StopRoutinesOf(World::Current(), *this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return WorldInternals::IsRoutineRunning(World::Current(), handle);
}

void Component::InvokeImpl(std::string_view name, float seconds, float repeat,
                           std::function<void()> fn) {
  World& w = World::Current();
  // A negative delay counts as zero: at time 10, a delay of -2 gives 10 and 1.5 gives 11.5. Names
  // need not be unique, as each call adds its own entry.
  WorldInternals::Invocations(w).push_back(
      WorldInternals::Invocation{Ref<Component>(this), std::string(name),
                                 w.clock.time + std::max(0.0f, seconds), repeat, std::move(fn)});
}

void Component::CancelInvoke(std::string_view name) {
  for (auto& inv : WorldInternals::Invocations(World::Current())) {
    // Marks every entry of that name, duplicates included, and leaves the list's size and order
    // alone.
    if (inv.owner.Get() == this && inv.name == name) inv.cancelled = true;
  }
}

void Component::CancelInvoke() {
  for (auto& inv : WorldInternals::Invocations(World::Current())) {
    if (inv.owner.Get() == this) inv.cancelled = true;
  }
}

bool Component::IsInvoking(std::string_view name) const {
  const auto& list = WorldInternals::Invocations(World::Current());
  return std::any_of(list.begin(), list.end(), [&](const WorldInternals::Invocation& inv) {
    // Cancelled entries can still be in the list, so they must be skipped.
    return !inv.cancelled && inv.owner.Get() == this && inv.name == name;
  });
}

bool Component::IsInvoking() const {
  const auto& list = WorldInternals::Invocations(World::Current());
  return std::any_of(list.begin(), list.end(), [&](const WorldInternals::Invocation& inv) {
    return !inv.cancelled && inv.owner.Get() == this;
  });
}

}  // namespace hs
