/*
 * Turns the look tables into named prefabs by pairing a build step with a behaviour step. The
 * order of the two matters, because AttachCivilianBehaviour searches the tree for parts that
 * BuildCivilian has already made. The recipes hold references into the look tables, which are
 * function-local statics that are not changed after they are filled.
 */
#include "content/art/ArtPrefabs.h"

#include "content/art/Behaviours.h"
#include "engine/core/Prefab.h"

namespace hs::art {

std::string PlayerBullName(int index) {
  return "Bull" + std::to_string(index);
}

std::string ComputerBullName(int index) {
  return "AIBull" + std::to_string(index);
}

// An out-of-range pace throws from at(). Gender::Female, outfit 2, pace 2 gives
// "CivilianFemale2Faster".
std::string CivilianName(Gender gender, int outfit, int pace) {
  return std::string(gender == Gender::Male ? "CivilianMale" : "CivilianFemale") +
         std::to_string(outfit) + CivilianPaces().at(size_t(pace)).suffix;
}

// Repeats the loops of RegisterArtPrefabs, so the two must change together. Nine bulls in two
// roles and eight outfits at three paces make 18 + 24 = 42 names.
std::vector<std::string> ArtPrefabNames() {
  std::vector<std::string> names;
  for (int i = 0; i < int(BullLooks().size()); ++i) {
    names.push_back(PlayerBullName(i));
    names.push_back(ComputerBullName(i));
  }
  for (Gender g : {Gender::Male, Gender::Female}) {
    const auto& looks = g == Gender::Male ? MaleLooks() : FemaleLooks();
    for (int outfit = 0; outfit < int(looks.size()); ++outfit) {
      for (int pace = 0; pace < int(CivilianPaces().size()); ++pace) {
        names.push_back(CivilianName(g, outfit, pace));
      }
    }
  }
  return names;
}

void RegisterArtPrefabs() {
  for (int i = 0; i < int(BullLooks().size()); ++i) {
    const BullLook& look = BullLooks()[size_t(i)];
    Prefabs::Register(Prefab(PlayerBullName(i), [&look](GameObject& root) {
      BuildBull(root, look, BullRole::Player);
      AttachBullBehaviour(root, look);
    }));
    Prefabs::Register(Prefab(ComputerBullName(i), [&look](GameObject& root) {
      BuildBull(root, look, BullRole::Computer);
      AttachComputerBullBehaviour(root, look);
    }));
  }
  for (Gender g : {Gender::Male, Gender::Female}) {
    const auto& looks = g == Gender::Male ? MaleLooks() : FemaleLooks();
    for (int outfit = 0; outfit < int(looks.size()); ++outfit) {
      const CivilianLook& look = looks[size_t(outfit)];
      for (int pace = 0; pace < int(CivilianPaces().size()); ++pace) {
        const float speed = CivilianPaces()[size_t(pace)].speed;
        // The speed is captured by value because the local is gone by the time the recipe runs.
        Prefabs::Register(Prefab(CivilianName(g, outfit, pace), [&look, speed](GameObject& root) {
          BuildCivilian(root, look, speed);
          AttachCivilianBehaviour(root, look);
        }));
      }
    }
  }
}

}  // namespace hs::art
