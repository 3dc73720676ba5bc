#pragma once
// Internal to engine/core: the World's bookkeeping that GameObject, Component, Routine and
// Prefab call (enabling, start and destroy queues, routines, delayed calls). Game code, kits
// and the other engine modules never include this header; the core's own tests may.
#include <vector>

#include "engine/core/World.h"

namespace hs {

class WorldInternals {
 public:
  using Invocation = World::Invocation;

  static void OnComponentEnabled(World& w, Component& c) { w.OnComponentEnabled(c); }
  static void OnComponentDisabled(World& w, Component& c) { w.OnComponentDisabled(c); }
  static void QueueDestroy(World& w, GameObject& o, float delay) { w.QueueDestroy(o, delay); }
  static void QueueDestroy(World& w, Component& c) { w.QueueDestroy(c); }
  static bool InConstruction(const World& w) { return w.InConstruction(); }
  static void NoteConstructed(World& w, Component& c) { w.NoteConstructed(c); }
  static void MoveToScene(World& w, GameObject& root, Scene& scene) { w.MoveToScene(root, scene); }

  static RoutineHandle StartRoutine(World& w, Component& owner, Routine::Handle h) {
    return w.StartRoutine(owner, h);
  }
  static void StopRoutine(World& w, RoutineHandle h) { w.StopRoutine(h); }
  static void StopRoutinesOf(World& w, const Component& owner) { w.StopRoutinesOf(owner); }
  static bool IsRoutineRunning(const World& w, RoutineHandle h) { return w.IsRoutineRunning(h); }
  static RoutineState* FindRoutine(const World& w, RoutineHandle h) { return w.FindRoutine(h); }

  static std::vector<Invocation>& Invocations(World& w) { return w.invocations_; }
};

}  // namespace hs
