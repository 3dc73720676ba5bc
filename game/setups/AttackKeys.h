#pragma once
// The attack button pressed from the keyboard or a gamepad: Space, Ctrl, or the pad's A or X
// press the Button on this object once (nothing while the button is hidden or not
// interactable). The touch controls fold the pad into these keys and buttons.
#include "engine/core/Component.h"

namespace hs {

class AttackKeys : public Component {
 public:
  void Update() override;
};

}  // namespace hs
