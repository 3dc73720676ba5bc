#pragma once
// The people the bull chases: men and women in a few outfits, each at three running speeds.
//
// A person's tree (+z is its forward, its origin at its feet):
//   <root>        tag "Human"; Rigidbody (rotations frozen), capsule collider, NavAgent,
//                 minimap marker (off until the level enables it)
//     Model       Animator (person rig); the dying pose and the fall move this object
//       Body      torso and hips
//       Head      sphere collider tagged "Head"
//       ArmL ArmR LegL LegR   pivots at shoulders and hips
//     RaycastPos  chest high, a little ahead, facing forward: the look-ahead ray's origin
// Every limb and the head has a collider that starts off and no body of its own: when the
// person's controller lets them go they join the person's body, which lands on them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/Enums.h"

namespace hs::art {

struct CivilianLook {
  Gender gender = Gender::Male;
  Vec4 skin, hair, top, bottom, shoes;
  bool longHair = false;
  bool skirt = false;
  bool cap = false;
  float height = 1;  // relative to 1.75 m
};

// How fast a person runs down the street: the prefab names end in "", "Fast" or "Faster".
struct CivilianPace {
  const char* suffix;
  float speed;  // m/s of the navigation agent
};
const std::vector<CivilianPace>& CivilianPaces();

const std::vector<CivilianLook>& MaleLooks();
const std::vector<CivilianLook>& FemaleLooks();

void BuildCivilian(GameObject& root, const CivilianLook& look, float speed);

}  // namespace hs::art
