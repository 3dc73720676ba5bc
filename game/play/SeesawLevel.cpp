/*
 * Casts the hub's set-up to the seesaw interface, null when it isn't one.
 */
#include "game/play/SeesawLevel.h"

#include "game/play/GameManager.h"
#include "game/play/ModeSetup.h"

namespace hs {

SeesawLevel* SeesawLevel::Of(const GameManager& gm) {
  return dynamic_cast<SeesawLevel*>(gm.setup());
}

}  // namespace hs
