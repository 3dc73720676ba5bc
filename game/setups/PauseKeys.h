#pragma once
// Pausing a level from the desktop: Esc (or a pad's Start) opens the pause panel while the
// level is being played and closes it again; the window losing focus opens it too, so a
// level never runs on behind another program. Only the hub's own pause panel is closed this
// way; the energy offer or an ad over it keeps its own buttons.
#include "engine/core/Component.h"

namespace hs {

class GameManager;

class PauseKeys : public Component {
 public:
  void Update() override;
  // Whether the hub's level is in play, so that a pause can stop it: played or celebrated,
  // with the HUD up.
  static bool InPlay(const GameManager& gm);

 private:
  bool hadFocus_ = true;
};

}  // namespace hs
