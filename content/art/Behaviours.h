#pragma once
// The one place where the game's behaviours meet the art: the prefab and arena builders call
// these on the objects they have built, before anything wakes.
#include "content/art/Bulls.h"
#include "content/art/Civilians.h"
#include "content/art/PersonModel.h"
#include "engine/core/GameObject.h"

namespace hs::art {

// The player's bull controller with the look's handling.
void AttachBullBehaviour(GameObject& bull, const BullLook& look);
// The chase of a computer bull, off until the level releases it.
void AttachComputerBullBehaviour(GameObject& bull, const BullLook& look);
// The human player's controller and input reader, tuned for the team players.
void AttachHumanPlayerBehaviour(GameObject& player, Gender gender, const PersonParts& parts);
// The person's controller, pointed at its model and look-ahead origin.
void AttachCivilianBehaviour(GameObject& person, const CivilianLook& look);
// The scene's wander-point list, filled with the children of `points` in order.
void AttachWanderPoints(GameObject& points);

}  // namespace hs::art
