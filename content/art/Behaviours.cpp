/*
 * Adds the game's controllers to characters and wander points that are already built, and fills in
 * the references and speeds they work with. Parts are either handed in or looked up on the object,
 * so each call must come after the model or the children exist.
 */
#include "content/art/Behaviours.h"

#include "content/art/ArtPrefabs.h"
#include "content/art/Teams.h"
#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "game/actors/AIBullController.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/actors/HumanPlayer.h"
#include "game/actors/WaypointsManager.h"

namespace hs::art {
void AttachBullBehaviour(GameObject& bull, const BullLook& look) {
  auto& control = bull.AddComponent<CharacterControl>();
  control.forwardSpeed = look.forwardSpeed;
  control.rotateSpeed = look.rotateSpeed;
  // Brakes a charge to a halt within its ten frames from full speed.
  control.stopSpeed = look.forwardSpeed / 10;
  // The gallop plays all along; the controller turns it up with the bull's speed.
  GameObject& feet = CreateGameObject("Footsteps", &bull.transform());
  auto& footsteps = feet.AddComponent<AudioSource>();
  footsteps.SetClip(GameSounds::Get().hoofbeats);
  footsteps.SetLoop(true);
  // Looping but silent at first; the controller gets this source below so that it can raise the
  // volume.
  footsteps.SetVolume(0);
  control.footstepAudioSource = footsteps;
}

void AttachComputerBullBehaviour(GameObject& bull, const BullLook&) {
  auto& control = bull.AddComponent<AIBullController>();
  control.animator = bull.GetComponent<Animator>();
  // Added switched off, so a freshly built bull does not chase until something enables the
  // component.
  control.SetEnabled(false);
}

// The animator and body come from the caller's parts, so nothing is searched for here.
void AttachHumanPlayerBehaviour(GameObject& player, Gender gender, const PersonParts& parts) {
  auto& control = player.AddComponent<HumanPlayer>();
  control.gender = gender;
  control.animator = parts.animator;
  control.rootObj = parts.body;
  control.runningSpeed = kTeamRunSpeed;
  control.sprintSpeed = kTeamSprintSpeed;
  player.AddComponent<HumanPlayerInput>();
}

void AttachCivilianBehaviour(GameObject& person, const CivilianLook& look) {
  auto& control = person.AddComponent<HumanController>();
  control.gender = look.gender;
  // A model without this child leaves raycastPos at its default.
  if (Transform* ray = person.transform().Find("RaycastPos"))
    control.raycastPos = &ray->gameObject();
  control.animator = person.GetComponentInChildren<Animator>(true);
}

void AttachWanderPoints(GameObject& points) {
  auto& manager = points.AddComponent<WaypointsManager>();
  // Child order becomes waypoint order, and children added after this call are not in the list.
  for (Transform* child : points.transform().children()) {
    manager.waypoints.emplace_back(&child->gameObject());
  }
}

}  // namespace hs::art
