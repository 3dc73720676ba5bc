/*
 * Runs the game loop: each Step advances the clock, runs fixed steps from an accumulator, then
 * Update, routines, delayed calls, LateUpdate, rendering, queued destruction and last any pending
 * scene switch. Callbacks may add, disable or destroy things midway, so the component and routine
 * walks go by index over vectors whose dead entries are nulled and squeezed out near the end of
 * the frame. Enabling a component lists it per phase and queues its Start; destroying it undoes
 * that and stops its routines. SceneManager, the find functions and Time act on the newest living
 * World.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hs {
namespace {
// Worlds nest (a test may make one inside another); the newest living one is current.
std::vector<World*>& Worlds() {
  static std::vector<World*> worlds;
  return worlds;
}
// Slack for rounding in summed times, so a step or timer due exactly now is not put off by a
// frame.
constexpr double kTimeEpsilon = 1e-6;
// These index lists_ and listIndex_, and must match the order of the skips array in
// OnComponentEnabled.
constexpr int kFixed = 0, kUpdate = 1, kLate = 2;

// Built on first use, so registration works even during static initialisation; std::less<> allows
// lookup by string_view without making a string.
std::map<std::string, SceneDefinition, std::less<>>& SceneRegistry() {
  static std::map<std::string, SceneDefinition, std::less<>> registry;
  return registry;
}
}  // namespace

size_t world_internal::NextRegistrySlot() {
  static size_t last = 0;
  return last++;
}

// Starts with an unnamed scene, so active_ points at something before any load.
World::World() : active_(std::make_unique<Scene>("")) { Worlds().push_back(this); }

World::~World() {
  // Objects go first, while the systems still exist to be told. The world leaves Worlds() last, so
  // callbacks that ask for the current World during teardown can still find it.
  for (Scene* s : {active_.get(), &kept_}) {
    for (GameObject* root : s->RootObjects()) QueueDestroy(*root, 0);
  }
  FlushDestroyed();
  // Leftover coroutine frames are destroyed directly, because FinishRoutine could resume others
  // that wait on them.
  for (RoutineState* s : routines_) {
    if (s) routineSlots_[s->self.index].handle.destroy();
  }
  routines_.clear();
  while (!systems_.empty()) systems_.pop_back();
  std::erase(Worlds(), this);
}

World& World::Current() {
  if (Worlds().empty()) {
    Log::Error("No World exists; creating one so the call can proceed");
    // The constructor adds the new World to Worlds(), so later calls find it there and do not log
    // again.
    static World* fallback = new World();  // lives to the end, like a world left open
    return *fallback;
  }
  return *Worlds().back();
}

World* World::TryCurrent() { return Worlds().empty() ? nullptr : Worlds().back(); }

// --- the frame ---------------------------------------------------------------------------

void World::Step(float dt) {
  Clock& c = clock;
  ++c.frameCount;
  c.unscaledDeltaTime = dt;
  c.deltaTime = dt * c.timeScale;
  c.unscaledTime += dt;
  c.time += c.deltaTime;

  ForEachSystem([](WorldSystem& s) { s.EarlyFrame(); });

  StartPass();
  // With a fixed step of 0.02 and a scaled frame of 0.05, two steps run and 0.01 stays in the
  // accumulator for the next frame.
  c.accumulator += c.deltaTime;
  int steps = 0;
  while (c.fixedDeltaTime > 0 && c.accumulator + kTimeEpsilon >= c.fixedDeltaTime &&
         steps < maxStepsPerFrame) {
    c.accumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    // Repeated in each step, so a component enabled by the previous step gets its Start before its
    // first FixedUpdate; RunList passes over those not started.
    StartPass();
    RunList(kFixed);
    ForEachSystem([&](WorldSystem& s) { s.PhysicsStep(c.fixedDeltaTime); });
    // Counted before the resume below, since a waiting routine is due only once stepCount has
    // passed its ticket.
    ++c.stepCount;
    c.inFixedStep = false;
    ResumeRoutines(WaitKind::PhysicsStep);
    ++steps;
  }
  // A long stall must not snowball into ever more steps on the following frames.
  if (steps == maxStepsPerFrame) c.accumulator = std::min(c.accumulator, double(c.fixedDeltaTime));

  StartPass();
  RunList(kUpdate);
  ResumeRoutines(WaitKind::Frame);
  RunInvocations();
  ForEachSystem([&](WorldSystem& s) { s.AfterUpdate(c.deltaTime); });
  RunList(kLate);
  ForEachSystem([](WorldSystem& s) { s.Render(); });
  ResumeRoutines(WaitKind::EndOfFrame);
  // Destruction leaves holes, so compaction follows it. The scene switches last, when no list is
  // being walked.
  FlushDestroyed();
  CompactLists();
  SwitchScene();
}

void World::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested; ++i) Step(frameTime);
}

void World::RunSeconds(float unscaledSeconds) {
  // The added half rounds to the nearest frame: 49.9999 frames from float division becomes 50, not
  // 49.
  RunFrames(static_cast<int>(unscaledSeconds / frameTime + 0.5f));
}

bool World::RunUntil(const std::function<bool()>& done, float timeoutSeconds) {
  const double end = clock.unscaledTime + timeoutSeconds;
  while (clock.unscaledTime < end && !quitRequested) {
    // The condition is tested after each frame, never before the first. The test after the loop
    // answers for a timeout, a quit or a timeout of zero, where no frame runs.
    Step(frameTime);
    if (done()) return true;
  }
  return done();
}

// --- lifecycle lists -----------------------------------------------------------------------

void World::OnComponentEnabled(Component& c) {
  c.enabledCalled_ = true;
  const uint8_t skips[3] = {Component::kSkipFixed, Component::kSkipUpdate, Component::kSkipLate};
  for (int l = 0; l < 3; ++l) {
    // An index of 0 or more means already listed, which prevents a double entry and a second call
    // per frame.
    if ((c.skip_ & skips[l]) || c.listIndex_[l] >= 0) continue;
    c.listIndex_[l] = static_cast<int>(lists_[l].size());
    lists_[l].push_back(&c);
  }
  for (world_internal::TypeRegistryBase* r : activeRegistries_) r->Enabled(c);
  if (!c.started_) QueueStart(c);
  // Called last, when the lists, registries and Start queue all know the component, so code run
  // from here sees it fully enlisted.
  c.OnEnable();
}

void World::OnComponentDisabled(Component& c) {
  c.enabledCalled_ = false;
  for (int l = 0; l < 3; ++l) {
    if (c.listIndex_[l] < 0) continue;
    // Nulled, not erased: RunList may be walking this list, and erasing would shift the other
    // components' stored indices.
    lists_[l][c.listIndex_[l]] = nullptr;
    c.listIndex_[l] = -1;
    listDirty_[l] = true;
  }
  for (world_internal::TypeRegistryBase* r : activeRegistries_) r->Disabled(c);
  c.OnDisable();
}

void World::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  startQueue_.push_back(c);
}

void World::StartPass() {
  if (startQueue_.empty()) return;
  std::vector<Ref<Component>> batch;
  // Swapped out first, so a Start that enables more components fills a new queue for the next pass
  // and does not disturb this walk.
  batch.swap(startQueue_);
  for (auto& ref : batch) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    // A component disabled before its turn is dropped here, but startQueued_ is already clear and
    // started_ still false, so enabling it again queues it anew.
    if (c->started_ || !c->enabledCalled_ || c->gameObject().IsDestroying()) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::RunList(int list) {
  auto& items = lists_[list];
  const uint8_t skip = list == kFixed    ? Component::kSkipFixed
                       : list == kUpdate ? Component::kSkipUpdate
                                         : Component::kSkipLate;
  // The count is fixed up front: components added during the pass sit past n and wait for the next
  // one. Indexing also survives a reallocation.
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c || !c->started_ || c->gameObject_->destroying_) continue;
    switch (list) {
      case kFixed: c->FixedUpdate(); break;
      case kUpdate: c->Update(); break;
      default: c->LateUpdate(); break;
    }
    // A component whose skip flag is set by now leaves the list, and OnComponentEnabled will not
    // list it again while the flag stays. The items[i] test spares one that was disabled and
    // enabled during its own call, as its new place is elsewhere.
    if ((c->skip_ & skip) && items[i] == c) {
      items[i] = nullptr;
      c->listIndex_[list] = -1;
      listDirty_[list] = true;
    }
  }
}

void World::CompactLists() {
  for (int l = 0; l < 3; ++l) {
    if (!listDirty_[l]) continue;
    auto& items = lists_[l];
    std::erase(items, nullptr);
    // Erasing moves entries, so stored indices are rewritten: in {a, null, b}, b goes from 2 to 1.
    // A stale index would make OnComponentDisabled null someone else's slot.
    for (size_t i = 0; i < items.size(); ++i) items[i]->listIndex_[l] = static_cast<int>(i);
    listDirty_[l] = false;
  }
  if (routinesDirty_) {
    std::erase(routines_, nullptr);
    routinesDirty_ = false;
  }
}

void World::EndConstruction() {
  // Only the outermost of nested constructions goes on to wake the batch, so each call needs its
  // matching BeginConstruction.
  if (--constructionDepth_ > 0) return;
  std::vector<Ref<Component>> batch;
  batch.swap(constructed_);
  for (auto& ref : batch) {
    Component* c = ref.Get();
    if (!c || c->destroyed_) continue;
    GameObject& o = c->gameObject();
    if (!o.activeInHierarchy() || o.IsDestroying()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Tested again, because Awake may have switched the component or its object off, destroyed it,
    // or already had it enabled.
    if (c->enabled_ && !c->enabledCalled_ && o.activeInHierarchy() && !o.IsDestroying()) {
      OnComponentEnabled(*c);
    }
  }
}

void World::MoveToScene(GameObject& root, Scene& scene) {
  if (&root.scene() == &scene) return;
  Scene& from = root.scene();
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  // The subtree was gathered beforehand, and only ownership changes hands here: each object keeps
  // its address, so hierarchy links and other pointers to it still hold.
  for (GameObject* o : tree) {
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [&](const auto& p) { return p.get() == o; });
    if (it == from.objects_.end()) continue;
    scene.objects_.push_back(std::move(*it));
    from.objects_.erase(it);
    o->scene_ = &scene;
  }
}

// --- destruction ---------------------------------------------------------------------------

void World::QueueDestroy(GameObject& o, float delay) {
  if (o.destroying_) return;
  // A delayed object is not marked destroying_, so it runs as usual until due, and an immediate
  // destroy can still overtake the delay. The delay counts scaled time.
  if (delay > 0) {
    delayedDestroys_.push_back({o, clock.time + delay});
    return;
  }
  o.destroying_ = true;
  destroyQueue_.push_back(o);
}

void World::QueueDestroy(Component& c) {
  if (c.destroyed_) return;
  // The same component may be queued twice; FlushDestroyed checks each entry again before acting.
  componentDestroyQueue_.push_back(c);
}

void World::DestroyNow(GameObject& root) {
  // Children first, so a parent's OnDestroy sees its children already gone.
  const std::vector<Transform*> kids = root.transform().children();
  // Walks a copy, because each child erases itself from the parent's live list in
  // DetachFromParent.
  for (Transform* k : kids) DestroyNow(k->gameObject());
  root.destroying_ = true;
  // Systems hear of it while the object still has its components and its place in the hierarchy.
  ForEachSystem([&](WorldSystem& s) { s.OnObjectDestroying(root); });
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (c.enabledCalled_) OnComponentDisabled(c);
    StopRoutinesOf(c);
    // OnDestroy goes only to components that had their Awake. The flag is set before the call, so
    // a QueueDestroy made from inside it is ignored.
    if (c.awoken_ && !c.destroyed_) {
      c.destroyed_ = true;
      c.OnDestroy();
    }
    c.destroyed_ = true;
  }
  root.transform().DetachFromParent();
  Scene& scene = root.scene();
  auto it = std::find_if(scene.objects_.begin(), scene.objects_.end(),
                         [&](const auto& p) { return p.get() == &root; });
  if (it != scene.objects_.end()) {
    // Taken out of the list before being freed, so the destructor, run at the end of this block,
    // finds objects_ already consistent.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    scene.objects_.erase(it);
  }
}

void World::FlushDestroyed() {
  for (auto& d : delayedDestroys_) {
    if (d.object && clock.time + kTimeEpsilon >= d.due) {
      // A delay of 0 goes to destroyQueue_, so delayedDestroys_ does not grow under this loop.
      QueueDestroy(*d.object, 0);
      d.object.Reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Each queue is swapped out before its walk, since OnDestroy may add to it; additions are
    // handled in the next round.
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c || c->destroyed_) continue;
      if (c->enabledCalled_) OnComponentDisabled(*c);
      StopRoutinesOf(*c);
      const bool awoken = c->awoken_;
      c->destroyed_ = true;
      if (awoken) c->OnDestroy();
      auto& list = c->gameObject().components_;
      std::erase_if(list, [&](const auto& p) { return p.get() == c; });
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects) {
      // An object queued together with its parent may already be gone with it, in which case the
      // reference gives null.
      if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.owner; });
}

// --- routines ------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine::Handle h) {
  // The call takes over the coroutine: on refusal the frame is destroyed here and an empty handle
  // returned.
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().IsDestroying()) {
    Log::Warning("StartRoutine: '{}' is inactive; the routine was not started",
                 owner.gameObject().name());
    h.destroy();
    return {};
  }
  uint32_t index;
  if (!freeRoutineSlots_.empty()) {
    index = freeRoutineSlots_.back();
    freeRoutineSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(routineSlots_.size());
    routineSlots_.push_back({});
  }
  routineSlots_[index].handle = h;
  RoutineState& s = h.promise().state;
  s.owner = &owner;
  s.world = this;
  s.self = {index, routineSlots_[index].generation};
  s.wait = WaitKind::Ready;
  routines_.push_back(&s);
  // Copied out first, because Resume runs the routine up to its first wait and may finish it,
  // which frees s. The returned handle may thus already be stale.
  const RoutineHandle handle = s.self;
  Resume(s);
  return handle;
}

RoutineState* World::FindRoutine(RoutineHandle h) const {
  if (h.index == 0 || h.index >= routineSlots_.size()) return nullptr;
  const RoutineSlot& slot = routineSlots_[h.index];
  // Slots are reused, and the generation tells their tenants apart: once the routine of handle {3,
  // 5} ends, slot 3 holds generation 6 and the old handle finds nothing.
  if (slot.generation != h.generation || !slot.handle) return nullptr;
  return &slot.handle.promise().state;
}

bool World::IsRoutineRunning(RoutineHandle h) const { return FindRoutine(h) != nullptr; }

void World::StopRoutine(RoutineHandle h) {
  RoutineState* s = FindRoutine(h);
  if (!s) return;
  // A coroutine cannot be destroyed while it executes, as when it stops itself, so the request is
  // noted and Resume finishes it once control returns.
  if (s->running) {
    s->stopRequested = true;
  } else {
    FinishRoutine(*s);
  }
}

void World::StopRoutinesOf(const Component& owner) {
  // The size is read afresh each time, since finishing one routine can resume others that start
  // more.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* s = routines_[i];
    if (s && s->owner == &owner) StopRoutine(s->self);
  }
}

void World::Resume(RoutineState& s) {
  // Copied, because the routine may start others and make routineSlots_ reallocate while it runs.
  Routine::Handle h = routineSlots_[s.self.index].handle;
  s.running = true;
  h.resume();
  s.running = false;
  // FinishRoutine frees the frame that holds s, so callers must not touch s after Resume.
  if (h.done() || s.stopRequested) FinishRoutine(s);
}

void World::FinishRoutine(RoutineState& s) {
  // s lives inside the coroutine frame, so whatever is needed after h.destroy() is copied out
  // beforehand: the handle, the value and the parent.
  const RoutineHandle self = s.self;
  s.finishing = true;
  // A routine stopped midway takes the child it owns with it. finishing is already set, so the
  // child's own end does not resume this one.
  if (RoutineState* child = FindRoutine(s.ownedChild); child && child != &s) {
    StopRoutine(s.ownedChild);
  }
  std::any value = std::move(s.lastValue);
  Routine::Handle h = routineSlots_[self.index].handle;
  auto it = std::find(routines_.begin(), routines_.end(), &s);
  if (it != routines_.end()) *it = nullptr;
  routinesDirty_ = true;
  routineSlots_[self.index].handle = {};
  // Raised before the slot is offered again, so handles to the ended routine go stale and cannot
  // reach the next tenant.
  ++routineSlots_[self.index].generation;
  freeRoutineSlots_.push_back(self.index);
  RoutineState* parent = s.awaitingParent;
  h.destroy();

  // Wake whoever waited for this routine, in the same pass.
  if (parent && !parent->finishing) {
    // The wait is settled before resuming. A parent that is running now cannot be resumed, so it
    // stays Ready for a later ResumeRoutines pass.
    parent->joinedValue = value;
    parent->wait = WaitKind::Ready;
    parent->joinTarget = {};
    if (!parent->running) Resume(*parent);
  }
  // Several routines may have joined by handle, and each gets its own copy of the value. The
  // comparison uses the saved handle, as the slot has already moved on.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState* w = routines_[i];
    if (!w || w->finishing || w->wait != WaitKind::Join || w->joinTarget != self) continue;
    w->joinedValue = value;
    w->wait = WaitKind::Ready;
    if (!w->running) Resume(*w);
  }
}

void World::ResumeRoutines(WaitKind kind) {
  // Routines started during this pass sit past n and are not resumed by this walk.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i];
    if (!s || s->running) continue;
    bool due = false;
    switch (kind) {
      case WaitKind::PhysicsStep:
        due = s->wait == WaitKind::PhysicsStep && s->waitTicket < clock.stepCount;
        break;
      case WaitKind::Frame:
        // The ticket stops a wait from ending in the frame it belongs to: ticket 12 is not due at
        // frameCount 12 but is at 13. Seconds follows the scaled clock, RealSeconds the unscaled
        // one.
        due = (s->wait == WaitKind::Frame && s->waitTicket < clock.frameCount) ||
              (s->wait == WaitKind::Seconds && clock.time + kTimeEpsilon >= s->resumeAt) ||
              (s->wait == WaitKind::RealSeconds &&
               clock.unscaledTime + kTimeEpsilon >= s->resumeAt);
        break;
      // No ticket is needed: a wait begun during Update ends this same frame, while one begun anew
      // in this pass has had its turn in the walk.
      case WaitKind::EndOfFrame: due = s->wait == WaitKind::EndOfFrame; break;
      default: break;
    }
    // Picks up, in a pass of any kind, a waiter that FinishRoutine marked Ready but could not
    // resume because it was running.
    if (s->wait == WaitKind::Ready) due = true;
    if (due) Resume(*s);
  }
}

// --- delayed calls -------------------------------------------------------------------------

void World::RunInvocations() {
  const size_t n = invocations_.size();
  for (size_t i = 0; i < n; ++i) {
    Invocation& inv = invocations_[i];
    if (inv.cancelled || !inv.owner) continue;
    if (clock.time + kTimeEpsilon < inv.due) continue;
    if (inv.owner->gameObject().IsDestroying()) continue;
    // A negative repeat means a single call. State is settled before the call, since inv may
    // dangle once the list grows.
    if (inv.repeat < 0) {
      inv.cancelled = true;
    } else {
      // Counts from the old due time, so late frames cause no drift: due at 2.0 with repeat 0.5,
      // called at 2.01, it is next due at 2.5. The floor keeps due moving for a repeat of 0.
      inv.due += std::max(inv.repeat, 1e-4f);
    }
    const std::function<void()> fn = inv.fn;  // the call may grow the list
    fn();
  }
  std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.owner; });
}

// --- scenes --------------------------------------------------------------------------------

bool World::RequestLoad(std::string_view name, std::shared_ptr<AsyncOperation> op) {
  if (!SceneRegistry().count(name)) {
    Log::Error("LoadScene: no scene is named '{}'; staying in '{}'", name, active_->name());
    return false;
  }
  // A later request replaces one still pending and restarts the count of prepare steps.
  pendingScene_ = std::string(name);
  pendingOp_ = std::move(op);
  pendingPrepared_ = 0;
  return true;
}

void World::SwitchScene() {
  if (pendingScene_.empty()) return;
  const auto it = SceneRegistry().find(pendingScene_);
  // Only asynchronous loads have an operation, so a plain LoadScene goes straight to the switch.
  // With three steps, progress reads 0.3, 0.6 and 0.9 on successive frames, and the fourth frame
  // switches and sets 1.
  if (pendingOp_ && pendingPrepared_ < it->second.prepare.size()) {
    it->second.prepare[pendingPrepared_++]();
    pendingOp_->progress =
        0.9f * static_cast<float>(pendingPrepared_) / static_cast<float>(it->second.prepare.size());
    return;
  }
  // The pending fields are emptied before loading, so a load requested by the builder or an Awake
  // is kept for the next frame.
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto op = std::move(pendingOp_);
  LoadSceneNow(name);
  if (op) {
    op->progress = 1;
    op->isDone = true;
  }
}

void World::LoadSceneNow(const std::string& name) {
  const auto it = SceneRegistry().find(name);
  if (it == SceneRegistry().end()) {
    Log::Error("LoadScene: no scene is named '{}'", name);
    return;
  }
  // Only the active scene is emptied; objects in kept_ live on. The flush must come before active_
  // is replaced, so OnDestroy still runs with the old scene in place.
  for (GameObject* root : active_->RootObjects()) QueueDestroy(*root, 0);
  FlushDestroyed();
  active_ = std::make_unique<Scene>(name);
  BeginConstruction();
  if (it->second.build) it->second.build(*active_);
  EndConstruction();
  ForEachSystem([&](WorldSystem& s) { s.OnSceneLoaded(*active_); });
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (!o->transform().parent()) roots.push_back(o.get());
  }
  return roots;
}

void SceneManager::Register(const std::string& name, SceneDefinition definition) {
  // Registering a name again replaces its definition.
  SceneRegistry()[name] = std::move(definition);
}

void SceneManager::Register(const std::string& name, std::function<void(Scene&)> build) {
  Register(name, SceneDefinition{std::move(build), {}});
}

bool SceneManager::IsRegistered(std::string_view name) { return SceneRegistry().count(name) > 0; }

bool SceneManager::LoadScene(std::string_view name) {
  return World::Current().RequestLoad(name, nullptr);
}

std::shared_ptr<const AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  // The World keeps the same operation and updates it as the load proceeds; the caller gets a
  // read-only view.
  if (!World::Current().RequestLoad(name, op)) return nullptr;
  return op;
}

bool SceneManager::ReloadActiveScene() {
  // RequestLoad copies the name, so it outlives the scene it is read from.
  return LoadScene(World::Current().activeScene().name());
}

const std::string& SceneManager::ActiveSceneName() { return World::Current().activeScene().name(); }

// --- finding -------------------------------------------------------------------------------

GameObject* FindWithTag(Tag tag) {
  GameObject* found = nullptr;
  World::Current().ForEachObject([&](GameObject& o) {
    // Keeps the first match; the walk still visits the remaining objects.
    if (!found && o.CompareTag(tag)) found = &o;
  });
  return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(Tag tag) {
  std::vector<GameObject*> out;
  World::Current().ForEachObject([&](GameObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
  });
  return out;
}

GameObject* FindGameObject(std::string_view name) {
  GameObject* found = nullptr;
  World::Current().ForEachObject([&](GameObject& o) {
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

// --- time ----------------------------------------------------------------------------------

namespace Time {
float deltaTime() {
  const auto& c = World::Current().clock;
  // The time scale changes how many steps run, not their length: at scale 0.5 a step of 0.02 still
  // reads 0.02, only half as often.
  return c.inFixedStep ? c.fixedDeltaTime * (c.timeScale > 0 ? 1.0f : 0.0f) : c.deltaTime;
}
float unscaledDeltaTime() { return World::Current().clock.unscaledDeltaTime; }
double time() {
  const auto& c = World::Current().clock;
  return c.inFixedStep ? c.fixedTime : c.time;
}
double unscaledTime() { return World::Current().clock.unscaledTime; }
float fixedDeltaTime() { return World::Current().clock.fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) {
  if (seconds <= 0) {
    Log::Warning("SetFixedDeltaTime: {} is not positive; kept {}", seconds, fixedDeltaTime());
    return;
  }
  World::Current().clock.fixedDeltaTime = seconds;
}
float timeScale() { return World::Current().clock.timeScale; }
void SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN is refused along with negative values.
  if (!(scale >= 0)) {
    Log::Warning("SetTimeScale: {} is not a valid scale; using 0", scale);
    scale = 0;
  }
  World::Current().clock.timeScale = scale;
}
uint64_t frameCount() { return World::Current().clock.frameCount; }
bool inFixedStep() { return World::Current().clock.inFixedStep; }
}  // namespace Time

}  // namespace hs
