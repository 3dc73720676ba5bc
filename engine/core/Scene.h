#pragma once
// Scenes: named sets of objects built by registered builder functions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class GameObject;
class Transform;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)), id_(nextId_++) {}
  const std::string& name() const { return name_; }
  // Names this scene for whoever must outlive it: never reused, so an id kept from a scene
  // that is gone matches no scene. Ids start at 1; 0 names none.
  uint64_t id() const { return id_; }
  // Objects in creation order; roots have no parent.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class World;
  friend class GameObject;
  friend GameObject& CreateGameObject(std::string name, Transform* parent);
  std::string name_;
  uint64_t id_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  static inline uint64_t nextId_ = 1;  // scenes are made on the main thread only
};

// How a scene comes to be. `prepare` steps are the long work of an asynchronous load (one runs
// per frame, and progress counts them); `build` creates the objects, after which every object
// built is awoken.
struct SceneDefinition {
  std::function<void(Scene&)> build;
  std::vector<std::function<void()>> prepare;
};

// Progress of LoadSceneAsync: 0..1, done once the new scene is active.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
};

namespace SceneManager {
// Builders are registered once per process, by name.
void Register(const std::string& name, SceneDefinition definition);
void Register(const std::string& name, std::function<void(Scene&)> build);
bool IsRegistered(std::string_view name);
// Switches at the end of the frame; an unknown name logs an error and changes nothing.
bool LoadScene(std::string_view name);
// Runs the prepare steps one per frame, then switches. Null for an unknown name.
std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name);
bool ReloadActiveScene();
const std::string& ActiveSceneName();
}  // namespace SceneManager

}  // namespace hs
