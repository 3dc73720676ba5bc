#pragma once
// The bulls: nine looks that differ in coat, horns and build, each buildable as the player's
// bull or as a computer bull.
//
// A bull's tree (+z is its forward, its origin on the ground between the hooves):
//   <root>          Rigidbody (rotations frozen), Animator (bull rig), minimap marker
//     BodyCollider  capsule along the body
//     Model
//       Body        torso, hump, tail; breathes while idle
//         Flag      a saddle cloth: the flag material the showcase retextures
//       Head        pivot at the neck; dips on "attack"
//         HeadCollider  sphere tagged "Head": only its contacts count as hits
//       LegFL LegFR LegBL LegBR   pivots at the shoulders and hips; swing with "walk"
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs::art {

enum class HornStyle { Classic, Upturned, Longhorn, Short, Forward, Lyre };

struct BullLook {
  std::string name;
  Vec4 coat;
  Vec4 muzzle;
  Vec4 horns;
  Vec4 cloth;  // saddle cloth
  HornStyle hornStyle = HornStyle::Classic;
  float hornScale = 1;
  float length = 1;  // body build, relative to a standard bull
  float girth = 1;
  float legLength = 1;
  float hump = 1;
  bool spotted = false;
  Vec4 spots{1, 1, 1, 1};
  // Handling, read by the bull controller when it is attached.
  float forwardSpeed = 20;
  float rotateSpeed = 100;
};

// The nine bulls, in shop order.
const std::vector<BullLook>& BullLooks();

enum class BullRole { Player, Computer };

// Builds the bull into `root`. A player bull is tagged "Player" and steered through its body;
// a computer bull is tagged "AIBull", walks on a navigation agent and its body is kinematic.
void BuildBull(GameObject& root, const BullLook& look, BullRole role);
// The same bull to look at (the menu's showcase): model, cloth and rig, no body or colliders.
void BuildShowcaseBull(GameObject& root, const BullLook& look);

}  // namespace hs::art
