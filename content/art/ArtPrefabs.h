#pragma once
// The characters of the bull side as prefabs, registered by name for the level files:
//
//   "Bull0" .. "Bull8"          the player's bulls, in shop order (BullLooks())
//   "AIBull0" .. "AIBull8"      the same bulls as computer bulls of the human side, at the
//                               base pace; each also comes as "...Fast" and "...Faster"
//   "Player0" .. "Player7"      the human side's team players, in selection order (TeamLooks())
//   "CelebratingCrowd"          the people who dance round the human winner
//   "CivilianMale0" .. "CivilianMale3", "CivilianFemale0" .. "CivilianFemale3"
//                               people at the street's base pace; each also comes as
//                               "...Fast" and "...Faster" (e.g. "CivilianFemale2Faster")
//
// Every prefab carries its behaviour: the bull controller on player bulls, the chase on
// computer bulls (off until the level releases them), the person controller on people, the
// human player's controller and input reader on team players.
#include <string>
#include <vector>

#include "content/art/Bulls.h"
#include "content/art/Civilians.h"
#include "engine/core/GameObject.h"

namespace hs::art {

// Registers every prefab above (repeating it is harmless: the same names are replaced).
void RegisterArtPrefabs();

std::string PlayerBullName(int index);  // "Bull<index>"
// "AIBull<index><pace suffix>"
std::string ComputerBullName(int index, int pace = 0);
std::string TeamPlayerName(int index);  // "Player<index>"
inline constexpr char kCelebratingCrowd[] = "CelebratingCrowd";

// How fast a computer bull runs: the prefab names end in "", "Fast" or "Faster".
struct ComputerBullPace {
  const char* suffix;
  float speed;  // m/s of its navigation agent
};
const std::vector<ComputerBullPace>& ComputerBullPaces();
// "CivilianMale<outfit><pace suffix>" or "CivilianFemale..."
std::string CivilianName(Gender gender, int outfit, int pace = 0);
// Every registered name, for tests and tools.
std::vector<std::string> ArtPrefabNames();

}  // namespace hs::art
