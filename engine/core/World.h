#pragma once
// The World runs the frame. The newest living World is current (tests make one each).
//
// A frame, in order:
//   1. systems' EarlyFrame (input polling)
//   2. start pass, then for each physics step due on scaled time (at most maxStepsPerFrame):
//      start pass, FixedUpdate, systems' PhysicsStep (Bullet, contact and trigger events),
//      routines waiting for the physics step
//   3. start pass, Update
//   4. routines waiting a frame, seconds or on another routine; due delayed calls
//   5. systems' AfterUpdate (navigation), then LateUpdate
//   6. systems' Render
//   7. routines waiting for the end of the frame
//   8. destruction of everything Destroy'd, then a requested scene load
// The headless runner is this loop with a fixed frame time and no window.
#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace hs {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void EarlyFrame() {}
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void AfterUpdate(float /*dt*/) {}
  virtual void Render() {}
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  // Called while an object is still whole, just before its components are torn down.
  virtual void OnObjectDestroying(GameObject& /*object*/) {}
};

namespace world_internal {
// The enabled components of one class (see EnabledObjectsOfType).
struct TypeRegistryBase {
  virtual ~TypeRegistryBase() = default;
  virtual void Enabled(Component& c) = 0;
  virtual void Disabled(Component& c) = 0;
};
template <class T>
struct TypeRegistry final : TypeRegistryBase {
  std::vector<T*> items;
  void Enabled(Component& c) override {
    if (T* t = ComponentCast<T>(&c)) items.push_back(t);
  }
  void Disabled(Component& c) override {
    if (T* t = ComponentCast<T>(&c)) {
      auto it = std::find(items.begin(), items.end(), t);
      if (it != items.end()) items.erase(it);
    }
  }
};
size_t NextRegistrySlot();
template <class T>
size_t RegistrySlot() {
  static const size_t slot = NextRegistrySlot();
  return slot;
}
}  // namespace world_internal

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();

  // One frame of `dt` unscaled seconds.
  void Step(float dt);
  // Headless running with the fixed frame time.
  void RunFrames(int frames);
  void RunSeconds(float unscaledSeconds);
  // Runs frames until `done` holds (checked after each frame); false on time-out.
  bool RunUntil(const std::function<bool()>& done, float timeoutSeconds);
  float frameTime = 1.0f / 60.0f;
  int maxStepsPerFrame = 8;

  // Systems are created on first use and live as long as the world.
  template <class T>
  T& GetSystem() {
    if (T* found = FindSystem<T>()) return *found;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    systemIndex_[typeid(T)] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Every enabled component of class T (or derived from it) on an active object, in the
  // order they were enabled; see EnabledObjectsOfType.
  template <class T>
  const std::vector<T*>& EnabledOfType() {
    const size_t slot = world_internal::RegistrySlot<T>();
    if (slot >= registries_.size()) registries_.resize(slot + 1);
    std::unique_ptr<world_internal::TypeRegistryBase>& r = registries_[slot];
    if (!r) {
      // The one search, when the class is first asked for; from then on enabling and
      // disabling keep it.
      auto made = std::make_unique<world_internal::TypeRegistry<T>>();
      ForEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
          if (c->enabledCalled_ && !c->destroyed_) made->Enabled(*c);
        }
      });
      r = std::move(made);
      activeRegistries_.push_back(r.get());
    }
    return static_cast<world_internal::TypeRegistry<T>&>(*r).items;
  }

  Scene& activeScene() { return *active_; }
  Scene& keptScene() { return kept_; }
  template <class F>
  void ForEachObject(F&& f, bool includeInactive = false) {
    for (Scene* s : {active_.get(), &kept_}) {
      for (size_t i = 0; i < s->objects_.size(); ++i) {
        GameObject* o = s->objects_[i].get();
        if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        f(*o);
      }
    }
  }

  // State of the clock (see Time.h for the reading side).
  struct Clock {
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    double accumulator = 0;
    uint64_t frameCount = 0, stepCount = 0;
    bool inFixedStep = false;
  } clock;

  bool quitRequested = false;

  // Scene switching (SceneManager forwards here).
  bool RequestLoad(std::string_view name, std::shared_ptr<AsyncOperation> op);
  void LoadSceneNow(const std::string& name);  // immediate; for boot and tests

  // Builds objects as a prefab does: components added until the outermost EndConstruction
  // wake and are enabled together there, after the builder has wired their fields.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

 private:
  // The bookkeeping of objects, components, routines and delayed calls; reached only through
  // engine/core/internal/WorldInternals.h.
  friend class WorldInternals;
  void OnComponentEnabled(Component& c);
  void OnComponentDisabled(Component& c);
  void QueueStart(Component& c);
  void QueueDestroy(GameObject& o, float delay);
  void QueueDestroy(Component& c);
  bool InConstruction() const { return constructionDepth_ > 0; }
  void NoteConstructed(Component& c) { constructed_.push_back(c); }
  void MoveToScene(GameObject& root, Scene& scene);

  RoutineHandle StartRoutine(Component& owner, Routine::Handle h);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  RoutineState* FindRoutine(RoutineHandle h) const;

  struct Invocation {
    Ref<Component> owner;
    std::string name;
    double due;
    float repeat;
    std::function<void()> fn;
    bool cancelled = false;
  };

  // By index: a system's hook may create another system (the list grows, never shrinks).
  template <class F>
  void ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
  }
  void StartPass();
  void RunList(int list);
  void ResumeRoutines(WaitKind kind);
  void Resume(RoutineState& s);
  void FinishRoutine(RoutineState& s);
  void RunInvocations();
  void FlushDestroyed();
  void DestroyNow(GameObject& o);
  void CompactLists();
  void SwitchScene();

  std::unique_ptr<Scene> active_;
  Scene kept_{"DontDestroyOnLoad"};
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemIndex_;

  std::vector<std::unique_ptr<world_internal::TypeRegistryBase>> registries_;  // by slot
  std::vector<world_internal::TypeRegistryBase*> activeRegistries_;
  std::vector<Component*> lists_[3];  // fixed, update, late
  bool listDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  int constructionDepth_ = 0;
  std::vector<Ref<Component>> constructed_;

  struct RoutineSlot {
    Routine::Handle handle;
    uint32_t generation = 1;
  };
  std::vector<RoutineSlot> routineSlots_{RoutineSlot{}};
  std::vector<uint32_t> freeRoutineSlots_;
  std::vector<RoutineState*> routines_;
  bool routinesDirty_ = false;

  std::vector<Invocation> invocations_;

  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  size_t pendingPrepared_ = 0;
};

// Finding things in the open scenes (the active one and the kept one).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::Current().ForEachObject(
      [&](GameObject& o) {
        if (!found) found = o.GetComponent<T>();
      },
      includeInactive);
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World::Current().ForEachObject(
      [&](GameObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}
// Every enabled component of class T on an active object, without a search: kept up to date
// as components are enabled and disabled (a registry per class, made on first use), so
// per-frame code reads it for free. In the order they were enabled; one on an object that was
// Destroy'd this frame stays until the end of the frame, as the object does. Enabling or
// disabling a T while walking the list changes it: copy it first for that.
template <class T>
const std::vector<T*>& EnabledObjectsOfType() {
  return World::Current().EnabledOfType<T>();
}
GameObject* FindWithTag(Tag tag);
std::vector<GameObject*> FindGameObjectsWithTag(Tag tag);
GameObject* FindGameObject(std::string_view name);  // active objects only

}  // namespace hs
