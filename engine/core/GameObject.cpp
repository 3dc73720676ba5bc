/*
 * Keeps each object's cached active state, and the waking and enabling of its components, in step
 * with the object tree. Attach handles a newly added component, while SetActive and
 * OnParentChanged both end in RefreshActive, which recomputes the state and passes a change down
 * to the children. Hooks run in the middle of these steps and may alter the same object, so state
 * is stored before a hook runs and tested again after it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/internal/WorldInternals.h"

namespace hs {

GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), transform_(*this), scene_(&scene) {}

GameObject::~GameObject() {
  // Components go first, newest first, while the transform they may read still exists.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("SetLayer: layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
  transform_.Touch();  // physics re-reads the collision filter on change
}

// An out-of-range layer is refused separately on each object, so a tree of five logs five
// warnings.
void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
  Component& c = *owned;
  // Both back pointers are set before any hook can run, because Awake may already use gameObject()
  // and transform().
  c.gameObject_ = this;
  c.transform_ = &transform_;
  components_.push_back(std::move(owned));
  World& world = World::Current();
  // While a tree is being built the component is only noted, so its Awake does not run before its
  // siblings and fields are set up.
  if (WorldInternals::InConstruction(world)) {
    WorldInternals::NoteConstructed(world, c);
    return;
  }
  if (!activeInHierarchy_ || destroying_) return;
  // Set before the call, so that if Awake toggles the object's active state, RefreshActive does
  // not call Awake a second time.
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled the component, deactivated the object or destroyed either, so every
  // condition is tested afresh.
  if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_ && !destroying_ && !c.destroyed_) {
    WorldInternals::OnComponentEnabled(world, c);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  // Children depend on this object only through this value, so when it is unchanged the whole
  // subtree can be skipped. For example, SetActive(true) under an inactive parent stops here.
  if (now == activeInHierarchy_) return;
  // Stored before the hooks and the recursion, since both read it.
  activeInHierarchy_ = now;
  World& world = World::Current();
  const bool construction = WorldInternals::InConstruction(world);
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (now) {
      if (construction || destroying_) continue;
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_)
        WorldInternals::OnComponentEnabled(world, c);
    } else {
      if (c.enabledCalled_) WorldInternals::OnComponentDisabled(world, c);
      // Done even for a disabled component, because disabling alone leaves its routines running.
      WorldInternals::StopRoutinesOf(world, c);
    }
  }
  // Iterates over a copy, as hooks run by the recursion may reparent or add children.
  const std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids) child->gameObject().RefreshActive();
}

void GameObject::OnParentChanged() {
  // An object lives in its parent's scene, as a kept parent takes its new children along.
  Transform* p = transform_.parent();
  if (p && &p->gameObject().scene() != scene_) {
    // The move comes before RefreshActive, so hooks run there already see the new scene. An object
    // that loses its parent stays in its current scene.
    WorldInternals::MoveToScene(World::Current(), *this, p->gameObject().scene());
  }
  RefreshActive();
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
  World& world = World::Current();
  Scene& scene = parent ? parent->gameObject().scene() : world.activeScene();
  auto owned = std::make_unique<GameObject>(std::move(name), scene);
  GameObject& o = *owned;
  scene.objects_.push_back(std::move(owned));
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  }
  // Set directly instead of through RefreshActive: a new object has no components or children to
  // notify.
  o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  return o;
}

void Destroy(GameObject& object, float delay) {
  WorldInternals::QueueDestroy(World::Current(), object, delay);
}
void Destroy(Component& component) {
  WorldInternals::QueueDestroy(World::Current(), component);
}

void DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) {
    Log::Warning("DontDestroyOnLoad: '{}' is not a root object; keeping its root '{}'",
                 object.name(), root.name());
  }
  World& world = World::Current();
  WorldInternals::MoveToScene(world, root, world.keptScene());
}

}  // namespace hs
