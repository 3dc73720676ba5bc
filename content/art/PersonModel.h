#pragma once
// The low-poly person every human of the game is built from: the bull's civilians, the human
// player's teams and the celebrating crowd.
//
//   Model       Animator (person rig)
//     Body      torso and hips, with a limb collider
//     Head      sphere collider tagged "Head"
//     ArmL ArmR LegL LegR   pivots at shoulders and hips, each with a capsule collider
//
// Every limb collider starts off, on the "Ragdoll" layer, with no body of its own: when the
// character's controller switches them on they join its body, which then lands on them.
// `dress` adds clothes to each part's model before it is built (a team's jersey and number).
#include <functional>

#include "content/art/Civilians.h"
#include "content/art/Model.h"
#include "engine/anim/Animator.h"

namespace hs::art {

enum class PersonPart { Body, Head, Arm, Leg };
using PersonDress = std::function<void(PersonPart part, Model& model, float height, bool left)>;

struct PersonParts {
  GameObject* model = nullptr;
  GameObject* body = nullptr;
  GameObject* head = nullptr;
  Animator* animator = nullptr;
};

// Builds the person under `root`, standing on its origin facing +z.
PersonParts BuildPersonModel(GameObject& root, const CivilianLook& look,
                             const PersonDress& dress = {});

}  // namespace hs::art
