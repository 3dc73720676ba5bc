#pragma once
// The characters of the bull side as prefabs, registered by name for the level files:
//
//   "Bull0" .. "Bull8"          the player's bulls, in shop order (BullLooks())
//   "AIBull0" .. "AIBull8"      the same bulls as computer bulls of the human side
//   "CivilianMale0" .. "CivilianMale3", "CivilianFemale0" .. "CivilianFemale3"
//                               people at the street's base pace; each also comes as
//                               "...Fast" and "...Faster" (e.g. "CivilianFemale2Faster")
//
// Every prefab carries its behaviour: the bull controller on player bulls, the person
// controller on people. Computer bulls get theirs from SetComputerBullBehaviour, which the
// set-up that owns them installs.
#include <functional>
#include <string>
#include <vector>

#include "content/art/Bulls.h"
#include "content/art/Civilians.h"
#include "engine/core/GameObject.h"

namespace hs::art {

// Registers every prefab above (repeating it is harmless: the same names are replaced).
void RegisterArtPrefabs();

std::string PlayerBullName(int index);    // "Bull<index>"
std::string ComputerBullName(int index);  // "AIBull<index>"
// "CivilianMale<outfit><pace suffix>" or "CivilianFemale..."
std::string CivilianName(Gender gender, int outfit, int pace = 0);
// Every registered name, for tests and tools.
std::vector<std::string> ArtPrefabNames();

// What a computer bull needs beyond its look; called on each one as it is built.
using ComputerBullBehaviour = std::function<void(GameObject& bull, const BullLook& look)>;
void SetComputerBullBehaviour(ComputerBullBehaviour behaviour);

}  // namespace hs::art
