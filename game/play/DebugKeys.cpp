/*
 * Polls the keys in a fixed order and returns at the first hit, so one call reports one key.
 */
#include "game/play/DebugKeys.h"

#include "kits/touchcontrols/TouchControls.h"

namespace hs {

DebugKey DebugKeyDown() {
  if (TouchControls::GetKeyDown(Key::P)) return DebugKey::Complete;
  if (TouchControls::GetKeyDown(Key::O)) return DebugKey::Fail;
  if (TouchControls::GetKeyDown(Key::N)) return DebugKey::Play;
  return DebugKey::None;
}

}  // namespace hs
