/*
 * Builds object trees from prefabs and keeps named prefabs in a map, where both Instantiate
 * overloads share Make and differ only in whether a pose is passed.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace hs {
namespace {
std::map<std::string, Prefab, std::less<>>& Registry() {
  static std::map<std::string, Prefab, std::less<>> registry;
  return registry;
}

GameObject& Make(const Prefab& prefab, Transform* parent, const Vec3* position,
                 const Quat* rotation) {
  World& world = World::Current();
  world.BeginConstruction();
  GameObject& root = CreateGameObject(prefab.name(), parent);
  if (!prefab.Valid()) Log::Error("Instantiate: prefab '{}' has no builder", prefab.name());
  prefab.Build(root);
  // Set after Build, so it overrides a pose the builder gave the root, and before EndConstruction,
  // so Awake already sees it.
  if (position) root.transform().SetPosition(*position);
  if (rotation) root.transform().SetRotation(*rotation);
  world.EndConstruction();
  return root;
}
}  // namespace

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  return Make(prefab, parent, &position, &rotation);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  return Make(prefab, parent, nullptr, nullptr);
}

void Prefabs::Register(Prefab prefab) {
  // Copied first because the move takes the name; a repeated name replaces the earlier prefab.
  std::string name = prefab.name();
  Registry()[name] = std::move(prefab);
}

const Prefab* Prefabs::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace hs
