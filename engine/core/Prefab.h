#pragma once
// Templates of object trees. A Prefab is a named builder: Instantiate creates a root object,
// lets the builder fill it, places it, and only then wakes the whole tree (so a builder sets
// every tunable field before any Awake runs). Level data names prefabs; the registry finds them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs {

class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Prefab() = default;
  Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  bool Valid() const { return static_cast<bool>(build_); }
  void Build(GameObject& root) const {
    if (build_) build_(root);
  }

 private:
  std::string name_;
  Builder build_;
};

// Creates the prefab's tree at a world pose, under `parent` if given. An empty prefab makes an
// empty object and logs an error.
GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

namespace Prefabs {
void Register(Prefab prefab);
// Null for an unknown name.
const Prefab* Find(std::string_view name);
}  // namespace Prefabs

}  // namespace hs
