/*
 * Composes the names of the character prefabs and registers a builder under each one. A name is a
 * look's index in its table plus, for computer bulls and civilians, the suffix of a pace. Listing
 * and registration go through the same naming functions but loop separately, so a new kind of
 * prefab has to be added to both. Builders for bulls and civilians make the model first and then
 * attach its behaviour, which looks up parts of that model.
 */
#include "content/art/ArtPrefabs.h"

#include "content/art/Behaviours.h"
#include "content/art/Teams.h"
#include "engine/core/Prefab.h"
#include "engine/nav/NavAgent.h"

namespace hs::art {

std::string PlayerBullName(int index) {
  return "Bull" + std::to_string(index);
}

// Index 3 at pace 1 gives "AIBull3Fast". A pace outside the table, negative ones included, makes
// at() throw; the index is not checked.
std::string ComputerBullName(int index, int pace) {
  return "AIBull" + std::to_string(index) + ComputerBullPaces().at(size_t(pace)).suffix;
}

std::string TeamPlayerName(int index) {
  return "Player" + std::to_string(index);
}

// Position in the table is the pace number. The empty suffix has to stay first, because the
// default pace 0 must give the plain name.
const std::vector<ComputerBullPace>& ComputerBullPaces() {
  // The base pace is slower than a team player runs; "Faster" only a sprint outruns.
  static const std::vector<ComputerBullPace> paces = {{"", 5.0f}, {"Fast", 5.8f}, {"Faster", 6.8f}};
  return paces;
}

std::string CivilianName(Gender gender, int outfit, int pace) {
  return std::string(gender == Gender::Male ? "CivilianMale" : "CivilianFemale") +
         std::to_string(outfit) + CivilianPaces().at(size_t(pace)).suffix;
}

// Each bull look yields one player name and one per pace, so nine looks and three paces give 36
// names.
std::vector<std::string> ArtPrefabNames() {
  std::vector<std::string> names;
  for (int i = 0; i < int(BullLooks().size()); ++i) {
    names.push_back(PlayerBullName(i));
    for (int pace = 0; pace < int(ComputerBullPaces().size()); ++pace) {
      names.push_back(ComputerBullName(i, pace));
    }
  }
  for (int i = 0; i < int(TeamLooks().size()); ++i) names.push_back(TeamPlayerName(i));
  names.push_back(kCelebratingCrowd);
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
    // The builder holds a reference to the table entry, not a copy, so the look tables must
    // outlive the registered prefabs. The pace speeds below are captured by value.
    Prefabs::Register(Prefab(PlayerBullName(i), [&look](GameObject& root) {
      BuildBull(root, look, BullRole::Player);
      AttachBullBehaviour(root, look);
    }));
    for (int pace = 0; pace < int(ComputerBullPaces().size()); ++pace) {
      const float speed = ComputerBullPaces()[size_t(pace)].speed;
      Prefabs::Register(Prefab(ComputerBullName(i, pace), [&look, speed](GameObject& root) {
        BuildBull(root, look, BullRole::Computer);
        // Has to follow BuildBull, since the agent is looked up on the finished root; without one
        // the pace is silently not applied.
        if (auto* agent = root.GetComponent<NavAgent>()) agent->speed = speed;
        AttachComputerBullBehaviour(root, look);
      }));
    }
  }
  for (int i = 0; i < int(TeamLooks().size()); ++i) {
    const TeamLook& look = TeamLooks()[size_t(i)];
    Prefabs::Register(
        Prefab(TeamPlayerName(i), [&look](GameObject& root) { BuildTeamPlayer(root, look); }));
  }
  Prefabs::Register(
      Prefab(kCelebratingCrowd, [](GameObject& root) { BuildCelebratingCrowd(root); }));
  for (Gender g : {Gender::Male, Gender::Female}) {
    const auto& looks = g == Gender::Male ? MaleLooks() : FemaleLooks();
    for (int outfit = 0; outfit < int(looks.size()); ++outfit) {
      const CivilianLook& look = looks[size_t(outfit)];
      for (int pace = 0; pace < int(CivilianPaces().size()); ++pace) {
        const float speed = CivilianPaces()[size_t(pace)].speed;
        Prefabs::Register(Prefab(CivilianName(g, outfit, pace), [&look, speed](GameObject& root) {
          BuildCivilian(root, look, speed);
          AttachCivilianBehaviour(root, look);
        }));
      }
    }
  }
}

}  // namespace hs::art
