#pragma once
// Small arenas for the navigation tests: a 30 x 30 m floor with its top at y = 0, and a wall
// across the straight line from (-8, 0, 0) to (8, 0, 0).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

inline const Vec3 kStart{-8, 0, 0};
inline const Vec3 kGoal{8, 0, 0};

inline GameObject& AddBox(const std::string& name, Vec3 position, Vec3 size, bool walkable,
                          float yawDegrees = 0) {
  GameObject& o = CreateGameObject(name);
  o.transform().SetPosition(position);
  o.transform().SetEulerAngles(Vec3(0, yawDegrees, 0));
  o.AddComponent<NavMeshSource>(size, walkable);
  return o;
}

inline void AddFloor() {
  AddBox("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), true);
}

// A 2 m thick, 12 m long, 3 m tall wall centred on the origin (taller than an agent, so only
// a filled volume keeps the floor under it off the mesh).
inline void AddWall(float yawDegrees = 0) {
  AddBox("wall", Vec3(0, 1.5f, 0), Vec3(2, 3, 12), false, yawDegrees);
}

inline NavAgent& AddAgent(const std::string& name, Vec3 position) {
  GameObject& o = CreateGameObject(name);
  o.transform().SetPosition(position);
  return o.AddComponent<NavAgent>();
}

inline NavAgent& FindAgent(const std::string& name) {
  GameObject* o = FindGameObject(name);
  EXPECT_NE(o, nullptr) << name;
  return *o->GetComponent<NavAgent>();
}

inline float FlatDistance(Vec3 a, Vec3 b) {
  return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

// Every test keeps its meshes in a folder of its own.
class NavTest : public WorldTest {
 protected:
  NavTest() { nav().SetCacheFolder(cache.path()); }
  NavMeshSystem& nav() { return world.GetSystem<NavMeshSystem>(); }

  // Registers `build` under `name` and loads it.
  void Load(const std::string& name, std::function<void(Scene&)> build) {
    SceneManager::Register(name, std::move(build));
    world.LoadSceneNow(name);
  }

  // An open floor with one agent, "walker", at kStart.
  NavAgent& LoadWalker(const std::string& name) {
    Load(name, [](Scene&) {
      AddFloor();
      AddAgent("walker", kStart);
    });
    return FindAgent("walker");
  }

  // Runs until the agent stands within 10 cm of `goal`; false if it is not there in time.
  bool RunUntilAt(NavAgent& agent, Vec3 goal, float seconds) {
    return world.RunUntil([&] { return FlatDistance(agent.transform().position(), goal) < 0.1f; },
                          seconds);
  }

  TempDir cache;
};

inline float PathLength(const std::vector<Vec3>& corners, Vec3 from) {
  float d = 0;
  for (const Vec3& c : corners) {
    d += glm::distance(from, c);
    from = c;
  }
  return d;
}

}  // namespace hs::test
