#include "game/setups/AttackKeys.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

void AttackKeys::Update() {
  // The pad's A counts as Space and as "Attack": one press, one click.
  if (!TouchControls::GetKeyDown(Key::Space) && !TouchControls::GetButtonDown("Attack")) return;
  if (Button* button = gameObject().GetComponent<Button>()) button->Click();
}

}  // namespace hs
