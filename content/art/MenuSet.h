#pragma once
// The home scene's 3D backdrop: a plaza by the harbour with boats cruising the water, a
// turning sign, clouds that face the camera, people strolling between the plaza's wander
// points, the menu bull, and the showcase stage where the bulls and teams stand one at a
// time for the bull and team selection.
//
// Names: "MenuSet" (root), "Plaza", "Harbour", "Boat0".., "BoatPoints", "Sign", "Cloud0"..,
// "MenuWalkers" with "Walker0".., "MenuWanderPoints", "MenuBull", "MenuTarget" (where the
// menu camera looks while no showcase is open), "Showcase" with "ShowcaseBulls" and
// "ShowcaseTeams".
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs::art {

struct MenuSet {
  GameObject* root = nullptr;
  GameObject* menuTarget = nullptr;
  GameObject* bullsRoot = nullptr;  // one child per bull, in shop order, all hidden
  GameObject* teamsRoot = nullptr;  // one child per team, in shop order, all hidden
  std::vector<GameObject*> bulls;
  std::vector<GameObject*> teams;
  std::vector<GameObject*> boats;
  std::vector<GameObject*> walkers;
};

// Where showcase item `i` stands, in world space: the stage runs along +x.
Vec3 ShowcaseSpot(int i);

MenuSet BuildMenuSet();

}  // namespace hs::art
