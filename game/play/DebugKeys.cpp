#include "game/play/DebugKeys.h"

#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {
bool gEnabled = false;
}  // namespace

void SetDebugKeysEnabled(bool enabled) {
  gEnabled = enabled;
}

bool DebugKeysEnabled() {
  return gEnabled;
}

DebugKey DebugKeyDown() {
  // Read even while off: the reading keeps the key layer following the keyboard from the
  // first frame, so a press just after the keys are turned on is not missed.
  DebugKey key = DebugKey::None;
  if (TouchControls::GetKeyDown(Key::P))
    key = DebugKey::Complete;
  else if (TouchControls::GetKeyDown(Key::O))
    key = DebugKey::Fail;
  else if (TouchControls::GetKeyDown(Key::N))
    key = DebugKey::Play;
  return gEnabled ? key : DebugKey::None;
}

}  // namespace hs
