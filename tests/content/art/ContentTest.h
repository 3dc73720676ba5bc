#pragma once
// Shared pieces of the content tests: the level folder, tree searches that see hidden objects,
// and worlds with the arenas loaded as the gameplay scene would have them.
#include <filesystem>
#include <string>
#include <vector>

#include "content/art/Arenas.h"
#include "content/art/ArtPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

inline std::filesystem::path LevelFolder() {
  return std::filesystem::path(HS_SOURCE_ROOT) / "content" / "levels";
}

// Depth first under `root`, hidden objects included.
inline GameObject* FindInTree(Transform& root, const std::string& name) {
  if (root.gameObject().name() == name) return &root.gameObject();
  for (Transform* child : root.children()) {
    if (GameObject* found = FindInTree(*child, name)) return found;
  }
  return nullptr;
}

inline std::vector<GameObject*> Descendants(Transform& root) {
  std::vector<GameObject*> out{&root.gameObject()};
  for (Transform* child : root.children()) {
    for (GameObject* o : Descendants(*child)) out.push_back(o);
  }
  return out;
}

// A world whose scene holds both arenas, as "m_game" does; the navigation mesh is built when
// the scene loads, into a cache folder of the test's own.
class ArenaTest : public WorldTest {
 protected:
  ArenaTest() {
    art::RegisterArtPrefabs();
    nav().SetCacheFolder(cache.path());
  }
  NavMeshSystem& nav() { return world.GetSystem<NavMeshSystem>(); }

  void LoadArenas(bool stadium = true, bool street = true) {
    const std::string name =
        std::string("content-arenas-") + (stadium ? "s" : "") + (street ? "t" : "");
    SceneManager::Register(name, [this, stadium, street](Scene&) {
      if (stadium) this->stadium = art::BuildStadiumArena();
      if (street) this->street = art::BuildStreetArena();
    });
    world.LoadSceneNow(name);
  }

  TempDir cache;
  art::StadiumArena stadium;
  art::StreetArena street;
};

}  // namespace hs::test
