#pragma once
// The reference level built from the game's own components, stepped by World::Step.
#include <filesystem>

#include "bench/physnav/Level.h"
#include "engine/core/World.h"

namespace physnav {

class OursLevel {
 public:
  // Builds the level and its navigation mesh (kept in `navCache`).
  OursLevel(const Level& level, const std::filesystem::path& navCache);
  void Step() { world_.Step(kStep); }

  int triggerEnters() const { return triggerEnters_; }
  int agentsOnMesh() const;
  // Crates more than half a metre from where they came to rest after the warm-up.
  int cratesMoved() const;
  void MarkCratesSettled();
  int cratesAsleep() const;

 private:
  hs::World world_;
  int triggerEnters_ = 0;
  std::vector<hs::GameObject*> agents_;
  std::vector<hs::GameObject*> crates_;
  std::vector<Vec3> settled_;
};

}  // namespace physnav
